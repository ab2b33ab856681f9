#pragma once
// Recursive filters: y[n] = sum A[j] x[n-j] + sum B[k] y[n-k] (B[0] unused),
// the single-pole RC designs and the cascaded two-pole Chebyshev design.
//
// Invalid input samples stay invalid in the output, and the recursion starts
// afresh after them: an output sample whose window reaches back over a gap
// (or over the start of the data) takes its own input value, as the first
// samples of the data do.

#include <vector>

#include "mathlang/filters/SampleSpan.h"

struct IirCoefficients {
    std::vector<double> a;  // feed-forward, a[0] for the current input
    std::vector<double> b;  // feedback, b[k] for the output k samples back
    int Memory() const;
};

// Forward pass, then (backwardToo) a backward pass over its own output.
// False when a sum was not a number; later samples are then invalid.
bool RunIirFilter(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter, bool backwardToo);
// The recursion run once from the last sample to the first.
bool RunIirFilterBackward(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter);

IirCoefficients RcLowPass(double cutoff, double rate);
IirCoefficients RcHighPass(double cutoff, double rate);

enum ChebyshevKind : int {
    kChebyshevLowPass = 0,
    kChebyshevHighPass = 1,
};

struct ChebyshevStage {
    double a0, a1, a2, b1, b2;
};

// fc is the cutoff as a fraction of the rate; ripple in percent (0 or less
// is Butterworth); poles 2, 4 or 6.
ChebyshevStage ChebyshevPolePair(double fc, int kind, double ripple, int poles, int pair);
IirCoefficients DesignChebyshevFilter(double fc, int kind, double ripple, int poles);

// Orders the filters accept, and the pass plans they stand for.
bool IsRcFilterOrder(int order);
bool IsChebyshevFilterOrder(int order);
// RC pass code of an order: 1..3 forward passes, -1 backward (0), -2 both (-1).
int RcPassCode(int order);
// Applies an RC filter with a pass code; scratch is a buffer of in.count
// samples used between repeated passes.
void RunRcFilter(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter, int passCode,
                 SampleSpan& scratch);

// A cutoff the designs can honour: above 0 and below half the rate.
bool IsCutoffInRange(double cutoff, double rate);
// A ripple the design can honour: below 100 percent.
bool IsRippleInRange(double ripple);
