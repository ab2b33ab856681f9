#include "tdgraph/control/XYSettings.h"

#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "tdgraph/control/XYControl.h"

void CXYSettings::Save(IChunkWriter* writer, const CXYControl& graph) const
{
    const CXYStrips& strips = graph.GetStrips();
    writer->WriteInt("Version", 2);
    writer->WriteInt("TraceLineWidth", m_lineWidth);
    writer->WriteInt("TracePointSize", m_pointSize);
    writer->WriteInt("TraceStyle", m_traceStyle);
    writer->WriteBool("LinkCursor", graph.GetLinkCursor());
    writer->WriteBool("LinkDatum", graph.GetLinkDatum());
    writer->WriteBool("ShowKeyValues", m_showKeyValues);
    writer->WriteBool("ShowKeyStats", m_showKeyStats);
    writer->WriteInt("KeyMode", m_keyMode);
    writer->WriteInt("KeyPos", m_keyPos);
    writer->WriteBool("ShowGridLines", m_showGridLines);
    writer->WriteBool("ShowXAxis", m_showXAxis);
    writer->WriteBool("ShowXAxisScrollBar", m_showXAxisScrollBar);
    writer->WriteBool("ShowYAxis", m_showYAxis);
    writer->WriteBool("ShowYAxisScrollBar", m_showYAxisScrollBar);
    writer->WriteBool("ShowMarkers", strips.GetShowMarkers());
    writer->WriteBool("ShowBands", strips.GetShowBands());
    writer->WriteTString("BandGroup", strips.GetBandGroup());
    writer->WriteInt("BandMode", strips.GetBandMode());
    writer->WriteBool("OverlapMode", m_overlapMode);
    writer->WriteFloat("VariancePos", strips.GetVariancePos());
    writer->WriteBool("VarianceAutoScale", strips.GetVarianceAutoScale());
    if (!strips.GetVarianceAutoScale()) {
        float min = 0.0f, max = 0.0f;
        strips.GetVarianceRange(min, max);
        writer->WriteFloat("VarianceMin", min);
        writer->WriteFloat("VarianceMax", max);
    }
}

void CXYSettings::Load(IChunkReader* reader, CXYControl& graph)
{
    CXYStrips& strips = graph.GetStrips();
    int version = 0, value = 0;
    bool flag = false;
    reader->ReadInt("Version", version);
    if (version > 1) {
        if (reader->ReadInt("TraceLineWidth", value)) SetTraceLineWidth(value);
        if (reader->ReadInt("TracePointSize", value)) SetTracePointSize(value);
    } else if (reader->ReadInt("TraceWidth", value)) {
        SetTraceLineWidth(value);
    }
    if (reader->ReadInt("TraceStyle", value)) SetTraceStyle(value);
    if (reader->ReadBool("LinkCursor", flag)) graph.SetLinkCursor(flag);
    if (reader->ReadBool("LinkDatum", flag)) graph.SetLinkDatum(flag);
    if (reader->ReadBool("ShowKeyValues", flag)) SetShowKeyValues(flag);
    if (reader->ReadBool("ShowKeyStats", flag)) SetShowKeyStats(flag);
    if (reader->ReadInt("KeyMode", value)) SetKeyMode(value);
    if (reader->ReadInt("KeyPos", value)) SetKeyPos(value);
    if (reader->ReadBool("ShowGridLines", flag)) SetShowGridLines(flag);
    if (reader->ReadBool("ShowXAxis", flag)) SetShowXAxis(flag);
    if (version > 0 && reader->ReadBool("ShowXAxisScrollBar", flag)) SetShowXAxisScrollBar(flag);
    if (reader->ReadBool("ShowYAxis", flag)) SetShowYAxis(flag);
    if (reader->ReadBool("ShowYAxisScrollBar", flag)) SetShowYAxisScrollBar(flag);
    if (reader->ReadBool("ShowMarkers", flag)) strips.SetShowMarkers(flag);
    if (reader->ReadBool("ShowBands", flag)) strips.SetShowBands(flag);
    if (tstring group; reader->ReadTString("BandGroup", group)) strips.SetBandGroup(group);
    if (reader->ReadInt("BandMode", value)) strips.SetBandMode(value);
    if (reader->ReadBool("OverlapMode", flag)) SetOverlapMode(flag);
    float share = 0.0f, min = 0.0f, max = 0.0f;
    if (reader->ReadFloat("VariancePos", share)) strips.SetVariancePos(share);
    if (reader->ReadBool("VarianceAutoScale", flag)) strips.SetVarianceAutoScale(flag);
    // Only both ends together make a range.
    if (reader->ReadFloat("VarianceMin", min) && reader->ReadFloat("VarianceMax", max)) strips.SetVarianceRange(min, max);
}
