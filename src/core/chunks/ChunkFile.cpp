#include "core/ChunkFile.h"

#include <windows.h>

#include "core/XML10ChunkReader.h"
#include "core/XML10ChunkWriter.h"
#include "core/XmlFile.h"
#include "../res/ChunkStrings.h"

namespace {

ChunkSaveFailureHandler g_saveFailureHandler = nullptr;

bool IsFolder(const tstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and every missing folder above it. Each step works on
// a shorter text, so the recursion ends at the root (or the share).
bool CreateFolderChain(const tstring& folder, DWORD& errorCode)
{
    if (IsFolder(folder)) return true;
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash != tstring::npos && slash > 0) {
        const tstring parent(folder, 0, slash);
        if (parent.back() != L':' && !CreateFolderChain(parent, errorCode)) return false;
    }
    if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    if (IsFolder(folder)) return true;
    errorCode = error;
    return false;
}

bool CreateFolderOfFile(const tstring& path, DWORD& errorCode)
{
    errorCode = ERROR_SUCCESS;
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    tstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(path.c_str(), length, full.data(), nullptr) == 0) {
        errorCode = GetLastError();
        return false;
    }
    full.resize(wcslen(full.c_str()));
    const size_t slash = full.find_last_of(L"\\/");
    if (slash == tstring::npos || slash == 0 || full[slash - 1] == L':') return true;
    return CreateFolderChain(tstring(full, 0, slash), errorCode);
}

} // namespace

bool CreateChunkFile(const tstring& path, CXML10ChunkWriterRoot*& root, tstring* error)
{
    root = nullptr;
    DWORD errorCode = ERROR_SUCCESS;
    if (!CreateFolderOfFile(path, errorCode)) {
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
    OutputDebugStringW((message + L"\n").c_str());
}
