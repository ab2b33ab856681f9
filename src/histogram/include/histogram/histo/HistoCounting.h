#pragma once
// Counting samples into the bins of an even-width band axis: the window's
// samples read a block at a time where they lie, with the bin borders (not
// the samples) carried into the samples' unit.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "data/SampleBlockReader.h"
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

// The samples' first and last index inside a time window, clamped to the
// array; last < first when the window holds none.
struct SampleSpan {
    int first = 0;
    int last = -1;
    int Count() const { return last >= first ? last - first + 1 : 0; }
};
SampleSpan SpanOfWindow(IFloatDataArray* data, double start, double end);

// Hands each valid sample of the span to visit(index, value), in order.
template <class Visit>
void ForEachValidSample(CSampleBlockReader<float>& reader, SampleSpan span, Visit&& visit)
{
    if (span.Count() == 0) return;
    ForEachSampleBlock(reader, static_cast<uint32_t>(span.first), static_cast<uint32_t>(span.last) + 1,
                       [&](const CSampleBlockReader<float>::Block& block, uint32_t first) {
                           for (uint32_t j = 0; j < block.count; ++j)
                               if (block.allValid || block.flags[j]) visit(first + j, block.values[j]);
                       });
}

// Adds to bins (sized to the indexer's axis beforehand) every valid sample
// of the span; with a gate, only samples whose gate value at their time
// exists and is above 0.
void CountSamplesIntoBins(IFloatDataArray* data, SampleSpan span, const CBandIndexer& indexer, IFloatDataArray* gate,
                          std::vector<int>& bins);
