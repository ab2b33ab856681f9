#pragma once
// Counting samples into the bins of an even-width band axis: straight over
// the sample buffer, with the bin borders (not the samples) carried into
// the samples' unit.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "display/bands/ManagedBandAxis.h"

class IUnit;
struct IFloatDataArray;

// An IUnit as the band axes' unit conversion; none converts nothing.
class CUnitConversion : public IUnitConversion {
public:
    explicit CUnitConversion(IUnit* unit) : m_unit(unit) {}
    double ToSI(double value) const override;
    double FromSI(double value) const override;
    bool IsSameUnit(const IUnitConversion* other) const override;
    IUnit* GetUnit() const { return m_unit; }

private:
    IUnit* m_unit; // not owned
};

// A float array's sample buffer while it is read; handed back on leaving.
class BufferScope {
public:
    explicit BufferScope(IFloatDataArray* data);
    ~BufferScope();
    BufferScope(const BufferScope&) = delete;
    BufferScope& operator=(const BufferScope&) = delete;

    float* values = nullptr;
    BYTE* valid = nullptr;
    uint32_t count = 0;

private:
    IFloatDataArray* m_data;
};

// The samples' first and last index inside a time window, clamped to the
// array; last < first when the window holds none.
struct SampleSpan {
    int first = 0;
    int last = -1;
    int Count() const { return last >= first ? last - first + 1 : 0; }
};
SampleSpan SpanOfWindow(IFloatDataArray* data, double start, double end);

// Adds to bins (sized to the indexer's axis beforehand) every valid sample
// of [first, last]; with a gate, only samples whose gate value at their time
// exists and is above 0.
void CountSamplesIntoBins(const float* values, const BYTE* valid, SampleSpan span, const CBandIndexer& indexer,
                          IFloatDataArray* data, IFloatDataArray* gate, std::vector<int>& bins);
