#pragma once
// Whole-file reading and writing with wide paths. Writing never leaves a
// half-written file in place of a good one.

#include <cstddef>
#include <string>

#include "core/tstring.h"

// The step of WriteFileSafely that failed.
enum class SafeWriteStep {
    Open,      // the temporary file could not be made, or the target is read-only
    Write,     // the bytes could not all be written to the temporary file
    Replace,   // the temporary file could not replace the target
};

// Writes the bytes to a temporary file in the target's folder and replaces
// the target with it only once all of it is on disk. A read-only target is
// refused. False with the system's error code (and, when asked, the step
// that failed) on failure.
bool WriteFileSafely(const tstring& path, const void* bytes, size_t size, unsigned long& errorCode,
                     SafeWriteStep* failedStep = nullptr);

// Reads the whole file. A file larger than maxSize is refused with
// ERROR_FILE_TOO_LARGE. False with the system's error code on failure.
bool ReadFileWhole(const tstring& path, std::string& bytes, unsigned long& errorCode, unsigned long long maxSize);

// The system's text for an error code, without the trailing line break.
tstring SystemErrorText(unsigned long errorCode);
