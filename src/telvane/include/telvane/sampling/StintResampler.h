#pragma once
// Turns a stint's raw samples, taken at uneven times, into records at the
// stint's fixed interval, with the lap distance and damper velocities of
// each output record.

#include "telvane/sampling/Stint.h"

// One output record between two raw samples: floats interpolated, integer
// and byte fields from the nearer sample, the rest from the later one.
void InterpolateSample(const uint8_t* earlier, const uint8_t* later, float fraction, uint8_t* output);

// Fills the stint's resampled and derived records from its raw samples.
void ResampleStint(Stint& stint);
