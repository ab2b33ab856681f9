/*
 * Creates the XML 1.0 chunk readers and writers, for files and for existing XML nodes, and hands
 * them out mostly as the general chunk interfaces. The file functions set root to null first and
 * fill it just when the new object reports itself valid. Save failures go to one handler shared by
 * the whole process.
 */
#include "core/chunks/ChunkFile.h"

#include <windows.h>

#include "core/chunks/XML10ChunkReader.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/xml/XmlFile.h"
#include "core/tpath.h"
#include "../res/ChunkStrings.h"

namespace {

ChunkSaveFailureHandler g_saveFailureHandler = nullptr;

} // namespace

bool CreateChunkFile(const tstring& path, CXML10ChunkWriterRoot*& root, tstring* error)
{
    root = nullptr;
    if (!tpath(path).CreateParentFolder()) {
        // Read before the message is built, since formatting may change the last error.
        const DWORD errorCode = GetLastError();
        if (error) *error = FormatResourceString(IDS_CHUNK_CANNOT_CREATE_FOLDER, path.c_str(), SystemErrorText(errorCode).c_str());
        return false;
    }
    auto* writer = new CXML10ChunkWriterRoot(path);
    if (!writer->IsValid()) {
        writer->Release();
        if (error) *error = FormatResourceString(IDS_XML_CANNOT_SAVE, path.c_str(), SystemErrorText(ERROR_OUTOFMEMORY).c_str());
        return false;
    }
    root = writer;
    return true;
}

bool CreateChunkFile(const tstring& path, IChunkWriter*& root)
{
    // A reference to an interface pointer cannot bind to a pointer of the concrete type, so a
    // separate variable is needed. After a failure it is null, and so is root.
    CXML10ChunkWriterRoot* writer = nullptr;
    const bool created = CreateChunkFile(path, writer, nullptr);
    root = writer;
    return created;
}

bool OpenChunkFile(const tstring& path, IChunkReader*& root, tstring* error)
{
    root = nullptr;
    auto* reader = new CXML10ChunkReaderRoot(path);
    if (!reader->IsValid()) {
        // The message is fetched before Release, after which the reader must not be used.
        if (error) *error = reader->GetLoadError();
        reader->Release();
        return false;
    }
    root = reader;
    return true;
}

IChunkWriter* CreateNodeChunkWriter(xmlNodePtr element)
{
    return new CXML10ChunkWriterChild(nullptr, element);
}

IChunkReader* CreateNodeChunkReader(xmlNodePtr element)
{
    return new CXML10ChunkReaderChild(nullptr, element);
}

void SetChunkSaveFailureHandler(ChunkSaveFailureHandler handler)
{
    g_saveFailureHandler = handler;
}

void ReportChunkSaveFailure(const tstring& message)
{
    if (g_saveFailureHandler) {
        g_saveFailureHandler(message);
        return;
    }
    // With no handler set, the message goes to the debugger output.
    OutputDebugStringW((message + L"\n").c_str());
}
