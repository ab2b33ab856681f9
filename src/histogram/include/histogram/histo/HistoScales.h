#pragma once
// The arithmetic of the histogram's axes: the rounded value-scale maximum,
// the value ticks over the plot's height, the bin labels and their
// automatic step. Pure functions of their inputs.
#include <utility>
#include <vector>

// The decimals that labels of these values need when printed with "%.6f"
// less their trailing zeros: 0 to 6.
int LabelDecimals(const std::vector<double>& values);

// The rounded maximum for a unit mode (0 samples, 1 percent, 2 seconds) and
// the peaks in each unit: steps of 1 between 10 and 12, 5 up to 25, 10
// above, in units of a power of ten.
double HistoNiceScale(int unitMode, double peakCount, double peakPercent, double peakTime);

struct HistoValueTicks {
    std::vector<int> minor;                      // offsets up from the plot bottom
    std::vector<std::pair<int, double>> major;   // offset and value; last (height, maximum)
    int decimals = 0;
};
HistoValueTicks CalcHistoValueTicks(int height, double maximum);

struct HistoBinAxisShape {
    double lowest = 0;  // L
    double highest = 0; // H
    int regularBands = 0;
    bool centred = false;
    bool belowBand = false;
    bool aboveBand = false;
};
// (position in bins from the first drawn bin, value) of each label.
std::vector<std::pair<double, double>> LayoutHistoBinLabels(const HistoBinAxisShape& axis, int step);
// One label per 48 pixels of the regular bins, rounded to 5, 10 or a
// multiple of 10; 0 when the plot is too narrow for any.
int AutoHistoBinLabelStep(const HistoBinAxisShape& axis, int plotWidth);
