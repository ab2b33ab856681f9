#include "dataselect/openfile/LogFileRename.h"

#include <windows.h>

#include "core/files/MovePath.h"

tstring GetLogSideFilePath(const tstring& logPath)
{
    const size_t name = logPath.find_last_of(L"\\/:");
    const size_t dot = logPath.find_last_of(L'.');
    const bool hasExtension = dot != tstring::npos && (name == tstring::npos || dot > name);
    return tstring(logPath.substr(0, hasExtension ? dot : logPath.size())) + L".ldx";
}

LogRenameResult MoveLogFile(const tstring& oldPath, const tstring& newPath)
{
    if (lstrcmpiW(oldPath.c_str(), newPath.c_str()) == 0) return LogRenameResult::kRenamed;
    const tstring oldSide = GetLogSideFilePath(oldPath);
    const bool hasSide = GetFileAttributesW(oldSide.c_str()) != INVALID_FILE_ATTRIBUTES;
    // A side file left under the new name would be read as this log's own.
    if (!hasSide && GetFileAttributesW(GetLogSideFilePath(newPath).c_str()) != INVALID_FILE_ATTRIBUTES)
        return LogRenameResult::kFailed;
    if (!MovePath(oldPath, newPath)) return LogRenameResult::kFailed;
    if (!hasSide || MovePath(oldSide, GetLogSideFilePath(newPath))) return LogRenameResult::kRenamed;
    return MovePath(newPath, oldPath) ? LogRenameResult::kFailed : LogRenameResult::kSeparated;
}
