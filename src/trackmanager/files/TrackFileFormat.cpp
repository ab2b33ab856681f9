#include "trackmanager/TrackFileFormat.h"

#include "core/SafeFile.h"
#include "core/files/ReplacingFile.h"

bool CTrackExporter::WriteWhole(const wchar_t* path, const void* bytes, size_t size)
{
    m_error.clear();
    CReplacingFile file;
    if (file.Create(path ? path : L"", CReplacingFile::Folders::MustExist) && file.Write(bytes, size) && file.Commit())
        return true;
    m_error = SystemErrorText(file.GetError());
    return false;
}

bool ReadTrackFile(const wchar_t* path, std::string& bytes)
{
    constexpr unsigned long long kBelow4GiB = 0xFFFFFFFFull;
    unsigned long error = 0;
    if (!path || !ReadFileWhole(path, bytes, error, kBelow4GiB)) return false;
    return !bytes.empty();
}
