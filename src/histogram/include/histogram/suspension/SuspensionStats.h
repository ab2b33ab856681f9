#pragma once
// How a damper moves over a range: for each direction the average velocity
// and the shares of high-speed (at or beyond the boundary) and low-speed
// movement.
#include <windows.h>

#include "histogram/histo/HistoCounting.h"

struct IFloatDataArray;

struct SuspensionStats {
    float negativeAverage = 0;   // of the samples below 0 (negative)
    float negativeHigh = 0;      // % of samples <= -boundary
    float negativeLow = 0;       // % of samples in (-boundary, 0)
    float positiveAverage = 0;   // of the samples >= 0
    float positiveHigh = 0;      // % of samples >= boundary
    float positiveLow = 0;       // % of samples in [0, boundary)
};

// The statistics of the valid samples of [first, last] (with a gate, those
// whose gate value at their time exists and is above 0) against a boundary
// in the samples' unit. The shares are of every index of the span, invalid
// and gated-out ones included; an empty span gives zeros.
SuspensionStats ComputeSuspensionStats(const float* values, const BYTE* valid, SampleSpan span, float boundary,
                                       IFloatDataArray* data = nullptr, IFloatDataArray* gate = nullptr);
// The same of an array's samples, read a block at a time where they lie
// (data is the reader's array, for the gate's sample times).
SuspensionStats ComputeSuspensionStats(CSampleBlockReader<float>& reader, SampleSpan span, float boundary,
                                       IFloatDataArray* data = nullptr, IFloatDataArray* gate = nullptr);

// Whether a bin of the velocity axis lies in high-speed movement: its centre
// beyond the boundary by more than a hundredth of its width.
bool IsHighSpeedBin(float low, float high, float boundary);
// A colour lightened as high-speed bins are drawn: two thirds of the way
// to white in lightness, hue and saturation kept.
COLORREF LightenedBinColour(COLORREF colour);
