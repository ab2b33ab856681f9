/*
 * Reduces one channel's samples over a time range to a single figure, such as a mean, an extreme
 * or a spread, and gives it in the unit asked for. Compute, ComputeOrdered and ComputeFrom lead to
 * TakeInUnit, which lets the formula's own Take pick the raw value and then converts it. The span
 * formula stands apart: it needs just the two times, no samples and no unit. CreateRangeFormula
 * finds a formula by its key in kKinds, and the same table gives the list of standard keys.
 */
#include "reports/RangeFormula.h"

#include <cstring>

#include "core/units/Units.h"
#include "data/IDataArray.h"
#include "reports/ChannelRangeFigures.h"

using namespace reports;

// Both names are loaded from the resources here, when the formula is made, not when they are
// shown.
CRangeFormula::CRangeFormula(int kind, const char* key, unsigned longNameId, unsigned shortNameId, bool hasTime,
                             int noteMarker)
    : m_kind(kind), m_key(key), m_longName(LoadResourceString(longNameId)),
      m_shortName(LoadResourceString(shortNameId)), m_hasTime(hasTime), m_noteMarker(noteMarker)
{
}

// Leaves time and hasTime as the caller set them when the formula has no time to give, so a direct
// caller must clear them first.
bool CRangeFloatFormula::Compute(IFloatDataArray* data, IUnit* target, double start, double end, float& value,
                                 double& time, bool& hasTime)
{
    if (!data) return false;
    CChannelRangeFigures figures(data, start, end, GetScans());
    return TakeInUnit(figures, target, value, time, hasTime);
}

// Swaps the bounds when they come reversed: 12 to 7 is computed as 7 to 12. The start, end and
// difference formulas therefore follow time order too, not the order of the arguments.
bool CRangeFloatFormula::ComputeOrdered(IFloatDataArray* data, IUnit* target, double start, double end,
                                        float& value, double& time, bool& hasTime)
{
    time = 0.0;
    hasTime = false;
    return start <= end ? Compute(data, target, start, end, value, time, hasTime)
                        : Compute(data, target, end, start, value, time, hasTime);
}

// Takes the figure from an object the caller has already built, so GetScans is not consulted here:
// the figures must have been made with the scans this formula needs. The data is checked first
// because TakeInUnit asks it for its unit.
bool CRangeFloatFormula::ComputeFrom(CChannelRangeFigures& figures, IUnit* target, float& value, double& time,
                                     bool& hasTime)
{
    time = 0.0;
    hasTime = false;
    return figures.GetData() && TakeInUnit(figures, target, value, time, hasTime);
}

bool CRangeFloatFormula::TakeInUnit(CChannelRangeFigures& figures, IUnit* target, float& value, double& time,
                                    bool& hasTime)
{
    if (!Take(figures, value, time, hasTime)) return false;
    // The value stays in the data's unit when there is no target, when the data has no unit, or
    // when both are the same object. Otherwise it goes through SI. A change of 10 degrees Celsius
    // must become 18 in Fahrenheit; converted as a plain temperature it would become 50.
    IUnit* own = figures.GetData()->GetUnit();
    // A change or a spread is a difference: its unit's offset (a temperature's
    // zero) does not apply to it.
    if (target && own && own != target)
        value = IsDifference() ? target->FromSIDelta(own->ToSIDelta(value)) : target->FromSI(own->ToSI(value));
    return true;
}

namespace {

class CRangeFloatFormulaAvg : public CRangeFloatFormula {
public:
    CRangeFloatFormulaAvg() : CRangeFloatFormula(kFloat, kFormulaAvg, 8600, 8601, false, 5) {}

protected:
    // Leaves time and hasTime untouched, as a mean belongs to no single sample. Without statistics
    // it fails and value keeps what it held.
    bool Take(CChannelRangeFigures& figures, float& value, double&, bool&) override
    {
        const FloatArrayStatistics* statistics = figures.GetStatistics();
        if (!statistics) return false;
        value = statistics->mean;
        return true;
    }
};

// The smallest or the largest value with the time of its sample.
class CRangeFloatFormulaExtreme : public CRangeFloatFormula {
protected:
    CRangeFloatFormulaExtreme(const char* key, unsigned longNameId, unsigned shortNameId, int noteMarker, bool minimum)
        : CRangeFloatFormula(kFloat, key, longNameId, shortNameId, true, noteMarker), m_minimum(minimum)
    {
    }
    bool Take(CChannelRangeFigures& figures, float& value, double& time, bool& hasTime) override
    {
        const FloatArrayStatistics* statistics = figures.GetStatistics();
        if (!statistics) return false;
        // One flag picks both the value and its time, so the two come from the same extreme.
        value = m_minimum ? statistics->minimum : statistics->maximum;
        time = m_minimum ? statistics->minimumTime : statistics->maximumTime;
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
    // Compute hands this to the figures it builds, so that GetAbsMax in Take has its scan asked
    // for.
    unsigned GetScans() const override { return CChannelRangeFigures::kScanAbsMax; }

protected:
    bool Take(CChannelRangeFigures& figures, float& value, double& time, bool& hasTime) override
    {
        if (!figures.GetAbsMax(value, time)) return false;
        hasTime = true;
        return true;
    }
};

class CRangeFloatFormulaRngStart : public CRangeFloatFormula {
public:
    CRangeFloatFormulaRngStart() : CRangeFloatFormula(kFloat, kFormulaStart, 8612, 8613, true, 6) {}

protected:
    bool Take(CChannelRangeFigures& figures, float& value, double& time, bool& hasTime) override
    {
        if (!figures.GetStartValue(value)) return false;
        // The time reported is the start held by the figures; GetStartValue gives only the value.
        time = figures.GetStart();
        hasTime = true;
        return true;
    }
};

class CRangeFloatFormulaRngEnd : public CRangeFloatFormula {
public:
    CRangeFloatFormulaRngEnd() : CRangeFloatFormula(kFloat, kFormulaEnd, 8616, 8617, true, 7) {}

protected:
    bool Take(CChannelRangeFigures& figures, float& value, double& time, bool& hasTime) override
    {
        if (!figures.GetEndValue(value)) return false;
        time = figures.GetEnd();
        hasTime = true;
        return true;
    }
};

// End value minus start value, so a fall is negative: 95 at the start and 80 at the end give -15.
// Both values must be found, or there is no result.
class CRangeFloatFormulaRngStrtEndDiff : public CRangeFloatFormula {
public:
    CRangeFloatFormulaRngStrtEndDiff() : CRangeFloatFormula(kFloat, kFormulaDiff, 8618, 8619, false, 8) {}
    bool IsDifference() const override { return true; }

protected:
    bool Take(CChannelRangeFigures& figures, float& value, double&, bool&) override
    {
        float first = 0.0f, last = 0.0f;
        if (!figures.GetEndValue(last) || !figures.GetStartValue(first)) return false;
        value = last - first;
        return true;
    }
};

class CRangeFloatFormulaStdDev : public CRangeFloatFormula {
public:
    CRangeFloatFormulaStdDev() : CRangeFloatFormula(kFloat, kFormulaStdDev, 8620, 8621, false, 9) {}
    unsigned GetScans() const override { return CChannelRangeFigures::kScanStdDev; }
    // A spread is measured from the mean, so a unit's offset cancels out and only its scale
    // applies.
    bool IsDifference() const override { return true; }

protected:
    bool Take(CChannelRangeFigures& figures, float& value, double&, bool&) override
    {
        // Cleared before the call, so the caller's earlier value is gone even if GetStdDev fails.
        value = 0.0f;
        return figures.GetStdDev(value);
    }
};

class CRangeTimeFormulaRngSpan : public CRangeTimeFormula {
public:
    CRangeTimeFormulaRngSpan() : CRangeTimeFormula(kTime, kFormulaSpan, 8614, 8615, false, 0) {}
    // Keeps the sign and does not order the bounds: 12 to 7 gives -5. It cannot fail.
    bool Compute(double start, double end, double& value) override
    {
        value = end - start;
        return true;
    }
};

// Gives each formula class a plain function of one signature, so that its address can stand in the
// constant table.
template <class Formula>
std::unique_ptr<CRangeFormula> Make()
{
    return std::make_unique<Formula>();
}

struct FormulaKind {
    const char* key;
    std::unique_ptr<CRangeFormula> (*make)();
};

// A new formula needs a row here to be found by key. The order of the rows is the order in which
// GetStandardFormulaKeys lists them.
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

// Matches without regard to case and makes a new object on each call, owned by the caller. An
// unknown key gives null, which the caller must check.
std::unique_ptr<CRangeFormula> CreateRangeFormula(const std::string& key)
{
    for (const FormulaKind& kind : kKinds)
        if (_stricmp(kind.key, key.c_str()) == 0) return kind.make();
    return nullptr;
}

std::vector<std::string> GetStandardFormulaKeys()
{
    std::vector<std::string> keys;
    // The span is left out, being a time formula among float ones. The comparison goes through
    // std::string so that it looks at the text and not at the pointers.
    for (const FormulaKind& kind : kKinds)
        if (kind.key != std::string(kFormulaSpan)) keys.push_back(kind.key);
    return keys;
}
