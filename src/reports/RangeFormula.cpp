#include "reports/RangeFormula.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/units/Units.h"
#include "data/IDataArray.h"

using namespace reports;

CRangeFormula::CRangeFormula(int kind, const char* key, unsigned longNameId, unsigned shortNameId, bool hasTime,
                             int noteMarker)
    : m_kind(kind), m_key(key), m_longName(LoadResourceString(longNameId)),
      m_shortName(LoadResourceString(shortNameId)), m_hasTime(hasTime), m_noteMarker(noteMarker)
{
}

bool CRangeFloatFormula::Compute(IFloatDataArray* data, IUnit* target, double start, double end, float& value,
                                 double& time, bool& hasTime)
{
    if (!data || !Reduce(data, start, end, value, time, hasTime)) return false;
    IUnit* own = data->GetUnit();
    // An absolute conversion for every kind, differences and spreads included.
    if (target && own && own != target) value = target->FromSI(own->ToSI(value));
    return true;
}

bool CRangeFloatFormula::ComputeOrdered(IFloatDataArray* data, IUnit* target, double start, double end,
                                        float& value, double& time, bool& hasTime)
{
    time = 0.0;
    hasTime = false;
    return start <= end ? Compute(data, target, start, end, value, time, hasTime)
                        : Compute(data, target, end, start, value, time, hasTime);
}

namespace {

// The samples a scan covers: from the start's index (at least 0) to the
// end's index, which is pulled back to the last sample only when it lies
// beyond the sample count.
struct ScanBounds {
    int first;
    int last;
};

ScanBounds BoundsOf(IFloatDataArray* data, double start, double end)
{
    ScanBounds bounds{data->GetSampleIndex(start), data->GetSampleIndex(end)};
    if (bounds.first < 0) bounds.first = 0;
    const int count = static_cast<int>(data->GetCount());
    if (bounds.last > count) bounds.last = count - 1;
    return bounds;
}

// Direct access to an array's samples for one scan; hands the buffer back
// unchanged.
class CSampleBuffer {
public:
    explicit CSampleBuffer(IFloatDataArray* data) : m_data(data) { data->GetBuffer(&values, &flags, &count); }
    ~CSampleBuffer() { m_data->SetModified(values, 0); }
    CSampleBuffer(const CSampleBuffer&) = delete;
    CSampleBuffer& operator=(const CSampleBuffer&) = delete;

    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;

private:
    IFloatDataArray* m_data;
};

class CStatisticsFormula : public CRangeFloatFormula {
protected:
    using CRangeFloatFormula::CRangeFloatFormula;
    bool Statistics(IFloatDataArray* data, double start, double end, FloatArrayStatistics& statistics)
    {
        return data->GetStatistics(start, end, &statistics);
    }
};

class CRangeFloatFormulaAvg : public CStatisticsFormula {
public:
    CRangeFloatFormulaAvg() : CStatisticsFormula(kFloat, kFormulaAvg, 8600, 8601, false, 5) {}

protected:
    bool Reduce(IFloatDataArray* data, double start, double end, float& value, double&, bool&) override
    {
        FloatArrayStatistics statistics;
        if (!Statistics(data, start, end, statistics)) return false;
        value = statistics.mean;
        return true;
    }
};

// The smallest or the largest value with the time of its sample.
class CRangeFloatFormulaExtreme : public CStatisticsFormula {
protected:
    CRangeFloatFormulaExtreme(const char* key, unsigned longNameId, unsigned shortNameId, int noteMarker, bool minimum)
        : CStatisticsFormula(kFloat, key, longNameId, shortNameId, true, noteMarker), m_minimum(minimum)
    {
    }
    bool Reduce(IFloatDataArray* data, double start, double end, float& value, double& time, bool& hasTime) override
    {
        FloatArrayStatistics statistics;
        if (!Statistics(data, start, end, statistics)) return false;
        value = m_minimum ? statistics.minimum : statistics.maximum;
        time = m_minimum ? statistics.minimumTime : statistics.maximumTime;
        hasTime = true;
        return true;
    }

private:
    bool m_minimum;
};

class CRangeFloatFormulaMin : public CRangeFloatFormulaExtreme {
public:
    CRangeFloatFormulaMin() : CRangeFloatFormulaExtreme(kFormulaMin, 8602, 8603, 1, true) {}
};

class CRangeFloatFormulaMax : public CRangeFloatFormulaExtreme {
public:
    CRangeFloatFormulaMax() : CRangeFloatFormulaExtreme(kFormulaMax, 8604, 8605, 2, false) {}
};

class CRangeFloatFormulaAbsMax : public CRangeFloatFormula {
public:
    CRangeFloatFormulaAbsMax() : CRangeFloatFormula(kFloat, kFormulaAbsMax, 8610, 8611, true, 4) {}

protected:
    bool Reduce(IFloatDataArray* data, double start, double end, float& value, double& time, bool& hasTime) override
    {
        const ScanBounds bounds = BoundsOf(data, start, end);
        int chosen = -1;
        float largest = -FLT_MIN;
        {
            CSampleBuffer samples(data);
            const int count = static_cast<int>(samples.count);
            if (bounds.first == bounds.last) {
                if (bounds.first < count && samples.flags[bounds.first]) {
                    chosen = bounds.first;
                    largest = std::fabs(samples.values[chosen]);
                }
            } else {
                const int stop = std::min(bounds.last, count);
                for (int i = bounds.first; i < stop; ++i) {
                    if (!samples.flags[i]) continue;
                    const float magnitude = std::fabs(samples.values[i]);
                    if (magnitude > largest) {
                        largest = magnitude;
                        chosen = i;
                    }
                }
            }
        }
        if (chosen < 0) return false;
        value = largest;
        time = data->GetSampleTime(static_cast<uint32_t>(chosen));
        hasTime = true;
        return true;
    }
};

// The value at the end time; past the samples, the last sample when valid.
bool EndValue(IFloatDataArray* data, double end, float& value)
{
    if (data->GetValueAtTime(end, value)) return true;
    const uint32_t count = data->GetCount();
    return count > 0 && data->GetValue(count - 1, value);
}

class CRangeFloatFormulaRngStart : public CRangeFloatFormula {
public:
    CRangeFloatFormulaRngStart() : CRangeFloatFormula(kFloat, kFormulaStart, 8612, 8613, true, 6) {}

protected:
    bool Reduce(IFloatDataArray* data, double start, double, float& value, double& time, bool& hasTime) override
    {
        if (!data->GetValueAtTime(start, value)) return false;
        time = start;
        hasTime = true;
        return true;
    }
};

class CRangeFloatFormulaRngEnd : public CRangeFloatFormula {
public:
    CRangeFloatFormulaRngEnd() : CRangeFloatFormula(kFloat, kFormulaEnd, 8616, 8617, true, 7) {}

protected:
    bool Reduce(IFloatDataArray* data, double, double end, float& value, double& time, bool& hasTime) override
    {
        if (!EndValue(data, end, value)) return false;
        time = end;
        hasTime = true;
        return true;
    }
};

class CRangeFloatFormulaRngStrtEndDiff : public CRangeFloatFormula {
public:
    CRangeFloatFormulaRngStrtEndDiff() : CRangeFloatFormula(kFloat, kFormulaDiff, 8618, 8619, false, 8) {}

protected:
    bool Reduce(IFloatDataArray* data, double start, double end, float& value, double&, bool&) override
    {
        float first = 0.0f, last = 0.0f;
        if (!EndValue(data, end, last) || !data->GetValueAtTime(start, first)) return false;
        value = last - first;
        return true;
    }
};

class CRangeFloatFormulaStdDev : public CRangeFloatFormula {
public:
    CRangeFloatFormulaStdDev() : CRangeFloatFormula(kFloat, kFormulaStdDev, 8620, 8621, false, 9) {}

protected:
    bool Reduce(IFloatDataArray* data, double start, double end, float& value, double&, bool&) override
    {
        value = 0.0f;
        const ScanBounds bounds = BoundsOf(data, start, end);
        if (bounds.last - bounds.first < 2) return false;
        CSampleBuffer samples(data);
        const int stop = std::min(bounds.last, static_cast<int>(samples.count));
        float mean = 0.0f;
        int n = 0;
        for (int i = bounds.first; i < stop; ++i) {
            if (!samples.flags[i]) continue;
            const float k = static_cast<float>(n);
            mean = mean * k / (k + 1.0f) + samples.values[i] / (k + 1.0f);
            ++n;
        }
        if (n < 2) return false;
        double sum = 0.0;
        for (int i = bounds.first; i < stop; ++i) {
            if (!samples.flags[i]) continue;
            const double deviation = static_cast<double>(samples.values[i]) - mean;
            sum += deviation * deviation;
        }
        value = static_cast<float>(std::sqrt(sum / (n - 1)));
        return true;
    }
};

class CRangeTimeFormulaRngSpan : public CRangeTimeFormula {
public:
    CRangeTimeFormulaRngSpan() : CRangeTimeFormula(kTime, kFormulaSpan, 8614, 8615, false, 0) {}
    bool Compute(double start, double end, double& value) override
    {
        value = end - start;
        return true;
    }
};

template <class Formula>
std::unique_ptr<CRangeFormula> Make()
{
    return std::make_unique<Formula>();
}

struct FormulaKind {
    const char* key;
    std::unique_ptr<CRangeFormula> (*make)();
};

constexpr FormulaKind kKinds[] = {
    {kFormulaAvg, &Make<CRangeFloatFormulaAvg>},
    {kFormulaMin, &Make<CRangeFloatFormulaMin>},
    {kFormulaMax, &Make<CRangeFloatFormulaMax>},
    {kFormulaAbsMax, &Make<CRangeFloatFormulaAbsMax>},
    {kFormulaStart, &Make<CRangeFloatFormulaRngStart>},
    {kFormulaEnd, &Make<CRangeFloatFormulaRngEnd>},
    {kFormulaDiff, &Make<CRangeFloatFormulaRngStrtEndDiff>},
    {kFormulaStdDev, &Make<CRangeFloatFormulaStdDev>},
    {kFormulaSpan, &Make<CRangeTimeFormulaRngSpan>},
};

} // namespace

std::unique_ptr<CRangeFormula> CreateRangeFormula(const std::string& key)
{
    for (const FormulaKind& kind : kKinds)
        if (_stricmp(kind.key, key.c_str()) == 0) return kind.make();
    return nullptr;
}

std::vector<std::string> GetStandardFormulaKeys()
{
    std::vector<std::string> keys;
    for (const FormulaKind& kind : kKinds)
        if (kind.key != std::string(kFormulaSpan)) keys.push_back(kind.key);
    return keys;
}
