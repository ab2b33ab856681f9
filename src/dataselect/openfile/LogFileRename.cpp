#include "dataselect/openfile/LogFileRename.h"

#include <windows.h>

#include "core/files/MovePath.h"
#include "core/tpath.h"

namespace {

// The name the file system keeps for the file, in the case it was given;
// empty when there is no such file.
tstring NameOnDisk(const tstring& path)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return tstring();
    FindClose(search);
    return found.cFileName;
}

bool HasNameOf(const tstring& path)
{
    return NameOnDisk(path) == tpath(path).GetFileName();
}

// A name beside the file that nothing bears yet.
tstring FreeNameBeside(const tstring& path)
{
    for (unsigned n = 1; n < 1000; ++n) {
        const tstring candidate = path + FormatString(L".%u.renaming", n);
        if (!tpath(candidate).Exists()) return candidate;
    }
    return tstring();
}

// Gives a file a name that differs from its own in case only. A file system
// may take such a move as a move onto the file itself and change nothing, so
// the move is checked and, when the name did not change, made through a free
// name beside the file.
bool MoveToOtherCase(const tstring& from, const tstring& to)
{
    if (HasNameOf(to)) return true;
    if (MovePath(from, to) && HasNameOf(to)) return true;
    const tstring step = FreeNameBeside(from);
    if (step.empty() || !MovePath(from, step)) return false;
    if (MovePath(step, to) && HasNameOf(to)) return true;
    MovePath(step, from);
    return false;
}

} // namespace

tstring GetLogSideFilePath(const tstring& logPath)
{
    const size_t name = logPath.find_last_of(L"\\/:");
    const size_t dot = logPath.find_last_of(L'.');
    const bool hasExtension = dot != tstring::npos && (name == tstring::npos || dot > name);
    return tstring(logPath.substr(0, hasExtension ? dot : logPath.size())) + L".ldx";
}

LogRenameResult MoveLogFile(const tstring& oldPath, const tstring& newPath)
{
    if (oldPath == newPath) return LogRenameResult::kRenamed;
    // Paths that differ in case only name the same files: the move changes
    // the case of their names.
    const bool caseOnly = lstrcmpiW(oldPath.c_str(), newPath.c_str()) == 0;
    const auto move = [caseOnly](const tstring& from, const tstring& to) {
        return caseOnly ? MoveToOtherCase(from, to) : MovePath(from, to);
    };
    const tstring oldSide = GetLogSideFilePath(oldPath);
    const tstring newSide = GetLogSideFilePath(newPath);
    const bool hasSide = tpath(oldSide).Exists();
    // A side file left under the new name would be read as this log's own.
    if (!hasSide && tpath(newSide).Exists()) return LogRenameResult::kFailed;
    if (!move(oldPath, newPath)) return LogRenameResult::kFailed;
    if (!hasSide || move(oldSide, newSide)) return LogRenameResult::kRenamed;
    return move(newPath, oldPath) ? LogRenameResult::kFailed : LogRenameResult::kSeparated;
}
