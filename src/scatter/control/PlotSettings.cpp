/*
 * Keeps the scatter plot's scale and drawing settings and moves them to and from chunks. Most
 * changes end in a report of how much must be done again: a rebuild, a rescale or a redraw. Tables
 * pair a key string with a getter and a setter, and the load and save functions walk them, so a
 * loaded value passes through the same setters as a user's change. Two further tables read older
 * layouts into the same object and are not used for saving.
 */
#include "scatter/control/PlotSettings.h"

#include <algorithm>

#include "scatter/data/PlotData.h"
#include "scatter/traces/PlotTrace.h"

using namespace scatter;

// The mode decides where an axis takes its limits from, so a change asks for a rebuild and not
// just a rescale.
void CPlotSettings::SetScaleMode(Axis axis, int mode)
{
    Set(ScaleOf(axis).mode, mode, Effect::Rebuild);
}

// The caller passes the limit itself by reference, so one function serves both ends of a scale.
void CPlotSettings::SetScaleEnd(float& end, float value)
{
    // A changed manual limit takes effect at once, not at the next rebuild.
    Set(end, value, Effect::Rescale);
}

// Stores the mode as given and asks for a redraw even if it is the same; no data depends on it.
void CPlotSettings::SetLinePointMode(int mode)
{
    m_linePointMode = mode;
    m_changed(Effect::Redraw);
}

// Steps from trend line only to points only, then to both, and back to the trend line. A mode
// outside these three also goes to trend line only.
void CPlotSettings::CycleLinePointMode()
{
    SetLinePointMode(m_linePointMode == kTrendLineOnly ? kPointsOnly
                     : m_linePointMode == kPointsOnly  ? kPointsAndTrendLine
                                                       : kTrendLineOnly);
}

// Returns true when the regression was stored anew. It reports no effect through m_changed, so
// acting on the result is left to the caller.
bool CPlotSettings::SetRegression(int type, int parameter)
{
    if (type == m_regressionType && parameter == m_regressionParam) return false;
    m_regressionType = type;
    // The parameter is the degree for a polynomial, held to 2 to 6: 9 is stored as 6 and 1 as 2.
    // Linear has no use for it and stores 0; other types keep it as passed.
    if (type == kRegressionLinear)
        parameter = 0;
    else if (type == kRegressionPolynomial)
        parameter = std::clamp(parameter, 2, 6);
    m_regressionParam = parameter;
    return true;
}

namespace {

using Axis = CPlotSettings::Axis;
using Key = ChunkSetting<CPlotSettings>;

// A mode other than manual reads as the channel's range, and so does a
// missing one.
template <Axis A>
constexpr Key ScaleModeKey(const char* key)
{
    // The mapping sits in the setter, so a stored kScaleData becomes kScaleChannel on loading,
    // while the getter hands out the mode as it stands. The null pointer takes the place where
    // ScaleLimitKey puts its IsManual condition.
    return {key,
            ChunkSettingAccess<CPlotSettings, int>{
                [](const CPlotSettings& s) { return s.GetScaleMode(A); },
                [](CPlotSettings& s, int mode) { s.SetScaleMode(A, mode == kScaleManual ? kScaleManual : kScaleChannel); }},
            nullptr, 0, true};
}

// Has the form of a plain function so that ScaleLimitKey can put it in a table entry as the
// condition.
template <Axis A>
bool IsManual(const CPlotSettings& s)
{
    return s.GetScaleMode(A) == kScaleManual;
}

// The limits are stored for a manual scale only.
template <Axis A, float (CPlotSettings::*Get)(Axis) const, void (CPlotSettings::*Set)(Axis, float)>
constexpr Key ScaleLimitKey(const char* key)
{
    // The getter and setter are template arguments, so the lambdas capture nothing and the entry
    // can be built as a constant.
    return {key,
            ChunkSettingAccess<CPlotSettings, float>{[](const CPlotSettings& s) { return (s.*Get)(A); },
                                                     [](CPlotSettings& s, float value) { (s.*Set)(A, value); }},
            IsManual<A>};
}

template <Axis A>
constexpr Key ScaleMinKey(const char* key)
{
    return ScaleLimitKey<A, &CPlotSettings::GetScaleMin, &CPlotSettings::SetScaleMin>(key);
}

template <Axis A>
constexpr Key ScaleMaxKey(const char* key)
{
    return ScaleLimitKey<A, &CPlotSettings::GetScaleMax, &CPlotSettings::SetScaleMax>(key);
}

// These accessors are named because both the current table and the old trace table use them; the
// ones needed once are written in place.
constexpr auto kStyle = ChunkAccessor<&CPlotSettings::GetStyle, &CPlotSettings::SetStyle>();
constexpr auto kSize = ChunkAccessor<&CPlotSettings::GetSize, &CPlotSettings::SetSize>();
constexpr auto kShowLines = ChunkAccessor<&CPlotSettings::GetShowLines, &CPlotSettings::SetShowLines>();
constexpr auto kShowGradient = ChunkAccessor<&CPlotSettings::GetShowGradient, &CPlotSettings::SetShowGradient>();
constexpr auto kShowRegEquation =
    ChunkAccessor<&CPlotSettings::GetShowRegEquation, &CPlotSettings::SetShowRegEquation>();

} // namespace

// Load and Save share this table, so an entry added here is both read and written. The strings are
// the stored format: renaming one cuts the link to values already saved under it.
const ChunkSetting<CPlotSettings> CPlotSettings::s_keys[] = {
    ScaleModeKey<Axis::X>("XScaleMode"),
    ScaleMinKey<Axis::X>("XScaleMin"),
    ScaleMaxKey<Axis::X>("XScaleMax"),
    ScaleModeKey<Axis::Y>("YScaleMode"),
    ScaleMinKey<Axis::Y>("YScaleMin"),
    ScaleMaxKey<Axis::Y>("YScaleMax"),
    ScaleModeKey<Axis::Z>("ZScaleMode"),
    ScaleMinKey<Axis::Z>("ZScaleMin"),
    ScaleMaxKey<Axis::Z>("ZScaleMax"),
    {"ShowGridLines", ChunkAccessor<&CPlotSettings::GetShowGridLines, &CPlotSettings::SetShowGridLines>()},
    {"ShowGradient", kShowGradient},
    {"ShowColorBinSamples",
     ChunkAccessor<&CPlotSettings::GetShowColorBinSamples, &CPlotSettings::SetShowColorBinSamples>()},
    {"Style", kStyle},
    {"Size", kSize},
    {"ShowLines", kShowLines},
    {"ShowRegEquation", kShowRegEquation},
    {"LinePointMode", ChunkAccessor<&CPlotSettings::GetLinePointMode, &CPlotSettings::SetLinePointMode>()},
};

const ChunkSetting<CPlotSettings> CPlotSettings::s_oldTraceKeys[] = {
    {"Style", kStyle}, {"Size", kSize}, {"ShowLines", kShowLines}, {"ShowGradient", kShowGradient},
    {"ShowRegEquation", kShowRegEquation},
};

// The row index is the Axis value, so the rows must stay in the order of that enumeration. The key
// strings are the same in each row; only the row tells which axis receives the values.
const ChunkSetting<CPlotSettings> CPlotSettings::s_oldScaleKeys[3][3] = {
    {ScaleModeKey<Axis::X>("ScaleMode"), ScaleMinKey<Axis::X>("ScaleMin"), ScaleMaxKey<Axis::X>("ScaleMax")},
    {ScaleModeKey<Axis::Y>("ScaleMode"), ScaleMinKey<Axis::Y>("ScaleMin"), ScaleMaxKey<Axis::Y>("ScaleMax")},
    {ScaleModeKey<Axis::Z>("ScaleMode"), ScaleMinKey<Axis::Z>("ScaleMin"), ScaleMaxKey<Axis::Z>("ScaleMax")},
};

void CPlotSettings::Load(IChunkReader* reader)
{
    LoadChunkSettings(reader, s_keys, *this);
}

void CPlotSettings::Save(IChunkWriter* writer) const
{
    SaveChunkSettings(writer, s_keys, *this);
}

void CPlotSettings::LoadOldTrace(IChunkReader* reader)
{
    LoadChunkSettings(reader, s_oldTraceKeys, *this);
}

// The old keys do not name their axis, so the caller must say which one the chunk belongs to.
void CPlotSettings::LoadOldScale(IChunkReader* reader, Axis axis)
{
    LoadChunkSettings(reader, s_oldScaleKeys[static_cast<int>(axis)], *this);
}
