#pragma once
// Moving a log file together with its side file (".ldx"), so that the two
// never end up under different names: when the side file cannot follow, the
// log file is moved back.

#include "core/tstring.h"

enum class LogRenameResult {
    kRenamed,     // the log (and its side file, when there was one) bear the new name
    kFailed,      // nothing moved: both keep the old name
    kSeparated,   // the side file could not follow and the log could not go back
};

// The side file of a log: its path with the extension ".ldx".
tstring GetLogSideFilePath(const tstring& logPath);

// Existing files are never replaced.
LogRenameResult MoveLogFile(const tstring& oldPath, const tstring& newPath);
