#pragma once
// The power spectrum of one span of samples: window, zero padding to
// P·2^k points, forward transform, mean square per bin, and the centred
// moving average that smooths it.

#include <cstddef>
#include <functional>
#include <vector>

#include "histogram/fft/aflibFFT.h"

struct FFTPoint {
    float frequency; // Hz
    float power;
};

enum FFTWindowType { kFFTNoWindow = 0, kFFTHanning = 1, kFFTHamming = 2 };

// The transform size for n samples: the smallest P·2^k at least n; 0 when
// it would not fit the transform's point count.
unsigned FFTPointCount(unsigned minPoints, size_t samples);

// The window's values over count samples (symmetric; all 1 for no window).
void MakeFFTWindow(int type, double* values, size_t count);

struct FFTSamples {
    const float* values = nullptr;
    const unsigned char* valid = nullptr; // null: every sample valid
    size_t count = 0;
    double rate = 0; // samples per second
    std::function<float(float)> convert; // to the display unit; empty: none
};

// The spectrum of the samples, N/2 + 1 points of ascending frequency; empty
// when the transform cannot run (too few points, no memory). The hook hears
// aflibFFT::CountSteps(N) steps. Into the caller's vector, whose storage is
// reused, or a new one.
void ComputePowerSpectrum(const FFTSamples& samples, unsigned minPoints, int windowType,
                          aflibFFT::IProgress* progress, std::vector<FFTPoint>& spectrum);
std::vector<FFTPoint> ComputePowerSpectrum(const FFTSamples& samples, unsigned minPoints, int windowType,
                                           aflibFFT::IProgress* progress);

// Replaces each power whose W = rint(factor·N/2) window (made odd) fits by
// the window's mean; the W div 2 points at each end become 0.
void SmoothSpectrum(std::vector<FFTPoint>& spectrum, float factor);
