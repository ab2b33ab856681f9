#pragma once
// Range formulas: each reduces one channel's samples between two times
// (microseconds, absolute) to one number, or, for the time formula, gives
// the length of the interval. Generators create them by key and keep them
// in a per-report cache; result cells keep the formula that made them.
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"

class CChannelRangeFigures;
struct IFloatDataArray;
class IUnit;

class CRangeFormula {
public:
    static constexpr int kFloat = 1;
    static constexpr int kTime = 2;

    virtual ~CRangeFormula() = default;
    CRangeFormula(const CRangeFormula&) = delete;
    CRangeFormula& operator=(const CRangeFormula&) = delete;

    // The key, such as "rngmaths.float.avg".
    const std::string& GetName() const { return m_key; }
    int GetKind() const { return m_kind; }
    const tstring& GetLongName() const { return m_longName; }
    const tstring& GetShortName() const { return m_shortName; }
    bool HasTime() const { return m_hasTime; }
    int GetNoteMarker() const { return m_noteMarker; }

protected:
    CRangeFormula(int kind, const char* key, unsigned longNameId, unsigned shortNameId, bool hasTime, int noteMarker);

private:
    int m_kind;
    std::string m_key;
    tstring m_longName;
    tstring m_shortName;
    bool m_hasTime;
    int m_noteMarker;
};

class CRangeFloatFormula : public CRangeFormula {
public:
    // The value over start..end in the target unit (none: the array's own);
    // the time of the sample found when the formula reports one.
    bool Compute(IFloatDataArray* data, IUnit* target, double start, double end, float& value, double& time,
                 bool& hasTime);
    // Clears time and has-time, then computes with the two times ascending.
    bool ComputeOrdered(IFloatDataArray* data, IUnit* target, double start, double end, float& value,
                        double& time, bool& hasTime);
    // The same as ComputeOrdered from figures worked out over the range
    // (times ascending), which the other formulas of the channel share.
    bool ComputeFrom(CChannelRangeFigures& figures, IUnit* target, float& value, double& time, bool& hasTime);
    // What the formula needs the figures' scan of the samples to work out.
    virtual unsigned GetScans() const { return 0; }
    // The value is a difference of two values (a change, a spread) rather
    // than a value of the channel: it converts by the units' scales alone.
    virtual bool IsDifference() const { return false; }

protected:
    using CRangeFormula::CRangeFormula;
    // The value in the array's own unit.
    virtual bool Take(CChannelRangeFigures& figures, float& value, double& time, bool& hasTime) = 0;

private:
    bool TakeInUnit(CChannelRangeFigures& figures, IUnit* target, float& value, double& time, bool& hasTime);
};

class CRangeTimeFormula : public CRangeFormula {
public:
    virtual bool Compute(double start, double end, double& value) = 0;

protected:
    using CRangeFormula::CRangeFormula;
};

// The formula of a key (any letter case); null for any other text.
std::unique_ptr<CRangeFormula> CreateRangeFormula(const std::string& key);
// The float formulas' keys in the order reports list them.
std::vector<std::string> GetStandardFormulaKeys();

namespace reports {
constexpr const char* kFormulaAvg = "rngmaths.float.avg";
constexpr const char* kFormulaMin = "rngmaths.float.min";
constexpr const char* kFormulaMax = "rngmaths.float.max";
constexpr const char* kFormulaAbsMax = "rngmaths.float.absmax";
constexpr const char* kFormulaStart = "rngmaths.float.start";
constexpr const char* kFormulaEnd = "rngmaths.float.end";
constexpr const char* kFormulaDiff = "rngmaths.float.diff";
constexpr const char* kFormulaStdDev = "rngmaths.float.stddev";
constexpr const char* kFormulaSpan = "rngmaths.time.span";
} // namespace reports
