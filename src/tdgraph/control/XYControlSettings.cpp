// The time/distance graph's display settings and their storage in the
// worksheet's chunks.
#include "tdgraph/control/XYControl.h"

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"

using namespace tdgraph;

void CXYControl::SetInt(int& field, int value)
{
    if (field == value) return;
    field = value;
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

void CXYControl::SetBool(bool& field, bool value)
{
    if (field == value) return;
    field = value;
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

void CXYControl::SetShowKeyStats(bool show)
{
    if (show == m_showKeyStats) return;
    SetBool(m_showKeyStats, show);
    if (show) m_main->UpdateKeyStatistics();
}

void CXYControl::SetKeyMode(int mode)
{
    if (mode == m_keyMode) return;
    m_keyMode = mode;
    m_main->InvalidateKeys();
    AddUpdateFlags(kUpdateArrangement | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetShowYAxis(bool show)
{
    if (show == m_showYAxis) return;
    m_showYAxis = show;
    AddUpdateFlags(kUpdateAxesShown | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetShowYAxisScrollBar(bool show)
{
    if (show == m_showYAxisScrollBar) return;
    m_showYAxisScrollBar = show;
    AddUpdateFlags(kUpdateAxesShown | kUpdateStatic);
    Invalidate();
}

bool CXYControl::GetShowXAxis() const
{
    return m_axis->GetVisible();
}

void CXYControl::SetShowXAxis(bool show)
{
    if (show == m_axis->GetVisible()) return;
    m_axis->SetVisible(show);
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    Invalidate();
}

bool CXYControl::GetShowXAxisScrollBar() const
{
    return m_axisSizer->GetVisible();
}

void CXYControl::SetShowXAxisScrollBar(bool show)
{
    if (show == m_axisSizer->GetVisible()) return;
    m_axisSizer->SetVisible(show);
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetOverlapMode(bool overlap)
{
    if (overlap == m_overlapMode) return;
    m_overlapMode = overlap;
    m_main->SetLayout(overlap ? static_cast<CXYLayout*>(m_overlapped.get()) : m_tiled.get());
    AddUpdateFlags(kUpdateArrangement | kUpdateStatic);
    Invalidate();
}


// ---- storage ----

void CXYControl::Save(IChunkWriter* writer)
{
    CGraphControl::Save(writer);
    writer->WriteInt("Version", 2);
    writer->WriteInt("TraceLineWidth", m_lineWidth);
    writer->WriteInt("TracePointSize", m_pointSize);
    writer->WriteInt("TraceStyle", m_traceStyle);
    writer->WriteBool("LinkCursor", GetLinkCursor());
    writer->WriteBool("LinkDatum", GetLinkDatum());
    writer->WriteBool("ShowKeyValues", m_showKeyValues);
    writer->WriteBool("ShowKeyStats", m_showKeyStats);
    writer->WriteInt("KeyMode", m_keyMode);
    writer->WriteInt("KeyPos", m_keyPos);
    writer->WriteBool("ShowGridLines", m_showGridLines);
    writer->WriteBool("ShowXAxis", GetShowXAxis());
    writer->WriteBool("ShowXAxisScrollBar", GetShowXAxisScrollBar());
    writer->WriteBool("ShowYAxis", m_showYAxis);
    writer->WriteBool("ShowYAxisScrollBar", m_showYAxisScrollBar);
    writer->WriteBool("ShowMarkers", m_strips.GetShowMarkers());
    writer->WriteBool("ShowBands", m_strips.GetShowBands());
    writer->WriteTString("BandGroup", m_strips.GetBandGroup());
    writer->WriteInt("BandMode", m_strips.GetBandMode());
    writer->WriteBool("OverlapMode", m_overlapMode);
    writer->WriteFloat("VariancePos", m_strips.GetVariancePos());
    writer->WriteBool("VarianceAutoScale", m_strips.GetVarianceAutoScale());
    if (!m_strips.GetVarianceAutoScale()) {
        float min = 0.0f, max = 0.0f;
        m_strips.GetVarianceRange(min, max);
        writer->WriteFloat("VarianceMin", min);
        writer->WriteFloat("VarianceMax", max);
    }
    if (IChunkWriter* panes = writer->CreateChildById(kChunkGraphs)) {
        m_main->Save(panes);
    }
    if (IChunkWriter* cursor = writer->CreateChildById(kChunkCursor)) {
        m_cursor->Save(cursor);
    }
}

bool CXYControl::Load(IChunkReader* reader)
{
    if (!CGraphControl::Load(reader)) return false;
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
    if (reader->ReadBool("LinkCursor", flag)) SetLinkCursor(flag);
    if (reader->ReadBool("LinkDatum", flag)) SetLinkDatum(flag);
    if (reader->ReadBool("ShowKeyValues", flag)) SetShowKeyValues(flag);
    if (reader->ReadBool("ShowKeyStats", flag)) SetShowKeyStats(flag);
    if (reader->ReadInt("KeyMode", value)) SetKeyMode(value);
    if (reader->ReadInt("KeyPos", value)) SetKeyPos(value);
    if (reader->ReadBool("ShowGridLines", flag)) SetShowGridLines(flag);
    if (reader->ReadBool("ShowXAxis", flag)) SetShowXAxis(flag);
    if (version > 0 && reader->ReadBool("ShowXAxisScrollBar", flag)) SetShowXAxisScrollBar(flag);
    if (reader->ReadBool("ShowYAxis", flag)) SetShowYAxis(flag);
    if (reader->ReadBool("ShowYAxisScrollBar", flag)) SetShowYAxisScrollBar(flag);
    if (reader->ReadBool("ShowMarkers", flag)) m_strips.SetShowMarkers(flag);
    if (reader->ReadBool("ShowBands", flag)) m_strips.SetShowBands(flag);
    if (tstring group; reader->ReadTString("BandGroup", group)) m_strips.SetBandGroup(group);
    if (reader->ReadInt("BandMode", value)) m_strips.SetBandMode(value);
    if (reader->ReadBool("OverlapMode", flag)) SetOverlapMode(flag);
    float share = 0.0f, min = 0.0f, max = 0.0f;
    if (reader->ReadFloat("VariancePos", share)) m_strips.SetVariancePos(share);
    if (reader->ReadBool("VarianceAutoScale", flag)) m_strips.SetVarianceAutoScale(flag);
    // Only both ends together make a range.
    if (reader->ReadFloat("VarianceMin", min) && reader->ReadFloat("VarianceMax", max)) m_strips.SetVarianceRange(min, max);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kChunkGraphs) {
            m_main->Clear();
            m_main->Load(child);
        } else if (child->GetId() == kChunkCursor) {
            m_cursor->Load(child);
            m_datum->SetStyle(m_cursor->GetStyle());
            m_datum->SetSnapMode(m_cursor->GetSnapMode());
        }
    }
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    return true;
}
