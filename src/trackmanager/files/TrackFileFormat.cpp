/*
 * Carries whole track files between disk and a byte string and leaves the format itself to
 * ImportBytes and Write. An import reads everything before parsing, and an export builds all its
 * bytes before the file is touched.
 */
#include "trackmanager/TrackFileFormat.h"

#include "core/SafeFile.h"
#include "core/files/ReplacingFile.h"

bool CTrackExporter::WriteWhole(const wchar_t* path, const void* bytes, size_t size)
{
    m_error.clear();
    CReplacingFile file;
    // The chain stops at the first step that fails, and GetError then supplies the text.
    if (file.Create(path ? path : L"", CReplacingFile::Folders::MustExist) && file.Write(bytes, size) && file.Commit())
        return true;
    m_error = SystemErrorText(file.GetError());
    return false;
}

bool CTrackImporter::Import(const wchar_t* path)
{
    std::string bytes;
    return m_track && ReadTrackFile(path, bytes) && ImportBytes(bytes);
}

bool CTrackExporter::Export(const wchar_t* path)
{
    std::string bytes;
    return Export(path, bytes);
}

bool CTrackExporter::Export(const wchar_t* path, std::string& bytes)
{
    m_error.clear();
    return m_track && Write(bytes) && WriteWhole(path, bytes.data(), bytes.size());
}

bool ReadTrackFile(const wchar_t* path, std::string& bytes)
{
    constexpr unsigned long long kBelow4GiB = 0xFFFFFFFFull;
    unsigned long error = 0;
    if (!path || !ReadFileWhole(path, bytes, error, kBelow4GiB)) return false;
    // An empty file counts as unreadable.
    return !bytes.empty();
}
