#pragma once
// A view of a Real array's raw buffers: 32-bit values, one valid-flag byte
// per sample (0 is invalid) and the sample period. Kernels read and write
// through it without per-sample interface calls.

#include <windows.h>
#include <cstdint>

struct IFloatDataArray;

struct SampleSpan {
    float* values = nullptr;  // not owned
    BYTE* flags = nullptr;    // not owned
    uint32_t count = 0;
    double period = 0.0;      // seconds

    double Rate() const { return period > 0.0 ? 1.0 / period : 0.0; }
};

// The buffers of an array; SetModified is the caller's to call.
SampleSpan GetSampleSpan(IFloatDataArray* array);
// Tells the arrays what was done: 0 on one only read, 3 on one written.
void MarkRead(IFloatDataArray* array);
void MarkWritten(IFloatDataArray* array);
