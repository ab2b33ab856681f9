/*
 * Reads and writes a graph's display settings as named keys in a chunk. One table pairs each key
 * with a getter and a setter, and both directions walk it, so a new setting needs only a new row.
 * The values live in three places, the graph itself, its CXYSettings and its CXYStrips, and small
 * templates reach the right one from a CXYControl. The version number stands outside the table
 * because loading needs it before the rows are handled.
 */
#include "tdgraph/control/XYSettings.h"

#include "core/chunks/ChunkSettings.h"
#include "tdgraph/control/XYControl.h"

namespace {

// Save writes this number and Load compares against it. A file with a lower number is also
// searched for the older TraceWidth key.
constexpr int kVersion = 2;

// A setting held by a part of the graph: its own settings or its strips.
template <class Part, const Part& (CXYControl::*ReadPart)() const, Part& (CXYControl::*WritePart)(), auto Get, auto Set>
constexpr auto PartAccess()
{
    using T = typename chunk_settings::MemberTraits<decltype(Get)>::Value;
    // Neither lambda captures anything, because the part and its members are template arguments.
    // The value type comes from the getter, so the setter has to accept that same type.
    return ChunkSettingAccess<CXYControl, T>{[](const CXYControl& graph) -> T { return ((graph.*ReadPart)().*Get)(); },
                                             [](CXYControl& graph, T value) { ((graph.*WritePart)().*Set)(value); }};
}

template <auto Get, auto Set>
constexpr auto Own()
{
    // GetSettings is named twice on purpose: the parameter types of PartAccess pick the const
    // overload for reading and the other for writing.
    return PartAccess<CXYSettings, &CXYControl::GetSettings, &CXYControl::GetSettings, Get, Set>();
}

template <auto Get, auto Set>
constexpr auto Strip()
{
    return PartAccess<CXYStrips, &CXYControl::GetStrips, &CXYControl::GetStrips, Get, Set>();
}

// Condition for the VarianceMin row: a fixed range counts only while automatic scaling is off.
bool HasVarianceRange(const CXYControl& graph)
{
    return !graph.GetStrips().GetVarianceAutoScale();
}

// The keys in the order files have them, after "Version".
const ChunkSetting<CXYControl> kKeys[] = {
    {"TraceLineWidth", Own<&CXYSettings::GetTraceLineWidth, &CXYSettings::SetTraceLineWidth>(), nullptr, 2},
    {"TracePointSize", Own<&CXYSettings::GetTracePointSize, &CXYSettings::SetTracePointSize>(), nullptr, 2},
    {"TraceStyle", Own<&CXYSettings::GetTraceStyle, &CXYSettings::SetTraceStyle>()},
    {"LinkCursor", ChunkAccessor<&CXYControl::GetLinkCursor, &CXYControl::SetLinkCursor>()},
    {"LinkDatum", ChunkAccessor<&CXYControl::GetLinkDatum, &CXYControl::SetLinkDatum>()},
    {"ShowKeyValues", Own<&CXYSettings::GetShowKeyValues, &CXYSettings::SetShowKeyValues>()},
    {"ShowKeyStats", Own<&CXYSettings::GetShowKeyStats, &CXYSettings::SetShowKeyStats>()},
    {"KeyMode", Own<&CXYSettings::GetKeyMode, &CXYSettings::SetKeyMode>()},
    {"KeyPos", Own<&CXYSettings::GetKeyPos, &CXYSettings::SetKeyPos>()},
    {"ShowGridLines", Own<&CXYSettings::GetShowGridLines, &CXYSettings::SetShowGridLines>()},
    {"ShowXAxis", Own<&CXYSettings::GetShowXAxis, &CXYSettings::SetShowXAxis>()},
    {"ShowXAxisScrollBar", Own<&CXYSettings::GetShowXAxisScrollBar, &CXYSettings::SetShowXAxisScrollBar>(), nullptr, 1},
    {"ShowYAxis", Own<&CXYSettings::GetShowYAxis, &CXYSettings::SetShowYAxis>()},
    {"ShowYAxisScrollBar", Own<&CXYSettings::GetShowYAxisScrollBar, &CXYSettings::SetShowYAxisScrollBar>()},
    {"ShowMarkers", Strip<&CXYStrips::GetShowMarkers, &CXYStrips::SetShowMarkers>()},
    {"ShowBands", Strip<&CXYStrips::GetShowBands, &CXYStrips::SetShowBands>()},
    {"BandGroup", Strip<&CXYStrips::GetBandGroup, &CXYStrips::SetBandGroup>()},
    {"BandMode", Strip<&CXYStrips::GetBandMode, &CXYStrips::SetBandMode>()},
    {"OverlapMode", Own<&CXYSettings::GetOverlapMode, &CXYSettings::SetOverlapMode>()},
    {"VariancePos", Strip<&CXYStrips::GetVariancePos, &CXYStrips::SetVariancePos>()},
    {"VarianceAutoScale", Strip<&CXYStrips::GetVarianceAutoScale, &CXYStrips::SetVarianceAutoScale>()},
    // Only both ends together make a range.
    {"VarianceMin",
     ChunkSettingAccess<CXYControl, ChunkFloatPair>{
         [](const CXYControl& graph) {
             // Both ends travel as one value, the minimum in first and the maximum in second, so
             // the setter never combines a new end with an old one.
             ChunkFloatPair range;
             graph.GetStrips().GetVarianceRange(range.first, range.second);
             return range;
         },
         [](CXYControl& graph, ChunkFloatPair range) { graph.GetStrips().SetVarianceRange(range.first, range.second); }},
     HasVarianceRange, 0, false, "VarianceMax"},
};

} // namespace

void CXYSettings::Save(IChunkWriter* writer, const CXYControl& graph) const
{
    // Everything after this is read through graph, not through this object, so graph has to be the
    // control that owns these settings.
    writer->WriteInt("Version", kVersion);
    SaveChunkSettings(writer, kKeys, graph);
}

void CXYSettings::Load(IChunkReader* reader, CXYControl& graph)
{
    // Starting at 0 makes a chunk whose version is not read count as older than version 2. A
    // version 1 chunk with TraceWidth 3, for example, ends up calling SetTraceLineWidth(3).
    int version = 0;
    reader->ReadInt("Version", version);
    // Before version 2 one width served lines and points.
    if (int width = 0; version < 2 && reader->ReadInt("TraceWidth", width)) SetTraceLineWidth(width);
    // The table comes after the old width, so a line width it loads replaces that one.
    LoadChunkSettings(reader, kKeys, graph, version);
}
