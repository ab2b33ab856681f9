#pragma once
// The code of the last failed file write of the plug-in; a success does not
// clear it.

enum WriteErrorCode {
    kWriteOpenFailed = 1,
    kWriteFailed = 2,
    kWriteNoData = 3,
    kWriteBadInterval = 4,
    kWriteBadRate = 5,
    kWriteSettingsFailed = 7,
};

extern int lastWriteError;
