#pragma once
// The figures the float formulas take from one channel over one range, each
// worked out at most once however many formulas ask: the array's statistics
// (average and extremes), the values at the two ends, and one scan of the
// samples, a block at a time where they lie, for the absolute maximum and
// the standard deviation.
#include <cstdint>
#include <optional>

#include "data/IDataArray.h"
#include "data/InstructionSet.h"

class CChannelRangeFigures {
public:
    // What the scan works out; the rest is worked out when first asked for.
    static constexpr unsigned kScanAbsMax = 1;
    static constexpr unsigned kScanStdDev = 2;

    // Start no later than end; the array outlives the figures.
    CChannelRangeFigures(IFloatDataArray* data, double start, double end, unsigned scans);

    IFloatDataArray* GetData() const { return m_data; }
    double GetStart() const { return m_start; }
    double GetEnd() const { return m_end; }
    // Null when the array gives none.
    const FloatArrayStatistics* GetStatistics();
    // The value at the start time; false when there is none.
    bool GetStartValue(float& value);
    // The value at the end time, else, when the end lies after the last
    // sample, that sample when valid.
    bool GetEndValue(float& value);
    // The largest magnitude of the valid samples and the time of the first
    // sample that has it.
    bool GetAbsMax(float& value, double& time);
    // The sample standard deviation of the valid samples.
    bool GetStdDev(float& value);
    // Works out the scans of up to kMaxTogether sets of figures (the same
    // channel over neighbouring ranges, say) in one loop where it can, each
    // as it would alone; in vector lanes where the set given is AVX2 and the
    // processor has it.
    static constexpr size_t kMaxTogether = 16;
    static void ScanTogether(CChannelRangeFigures* const* figures, size_t count,
                             dataarray::InstructionSet set = dataarray::BestInstructionSet());

private:
    struct Scan {
        bool hasAbsMax = false;
        float absMax = 0.0f;
        uint32_t absMaxIndex = 0;
        bool hasStdDev = false;
        float stdDev = 0.0f;
    };
    struct ScanPlan {
        int64_t first = 0;
        int64_t last = 0;
        bool absMax = false;
        bool stdDev = false;
        bool scanAbsMax = false;   // over a run rather than the one sample
    };
    struct ScanTotals {
        float largest;
        int64_t chosen;
        int n;
    };
    bool GetLastSampleBefore(double time, float& value) const;
    const Scan& GetScan();
    ScanPlan PlanScan() const;
    void Finish(const ScanPlan& plan, const ScanTotals& totals, double squares);

    IFloatDataArray* m_data;   // not owned
    double m_start;
    double m_end;
    unsigned m_scans;
    std::optional<std::optional<FloatArrayStatistics>> m_statistics;
    std::optional<std::optional<float>> m_startValue;
    std::optional<std::optional<float>> m_endValue;
    std::optional<Scan> m_scan;
};
