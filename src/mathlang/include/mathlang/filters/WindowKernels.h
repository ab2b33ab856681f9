#pragma once
// Derivative, moving average, running integral and sample copy over Real
// arrays. Used by the maths functions and directly by built-in profiles and
// displays that create both arrays themselves.

#include "mathlang/filters/SampleSpan.h"

// The odd window length for a time interval (seconds) at a rate (Hz).
int PointsForTimeInterval(float interval, float rate);

// Least-squares slope over windows of n samples (n below 2 counts as 2), in
// units per second. An output sample whose window leaves the input or holds
// an invalid sample is left untouched.
void DerivativeOverPoints(const SampleSpan& in, SampleSpan& out, int n);
void SmoothOverPoints(const SampleSpan& in, SampleSpan& out, int n);
void IntegrateOverTime(const SampleSpan& in, SampleSpan& out);
// Copies out.count values and flags; out must not be longer than in.
void CopySamples(const SampleSpan& from, SampleSpan& to);

void DerivativeOverPoints(IFloatDataArray* in, IFloatDataArray* out, int n);
void DerivativeOverTime(IFloatDataArray* in, IFloatDataArray* out, float interval);
void SmoothOverPoints(IFloatDataArray* in, IFloatDataArray* out, int n);
void IntegrateOverTime(IFloatDataArray* in, IFloatDataArray* out);
void CopySamples(IFloatDataArray* from, IFloatDataArray* to);
