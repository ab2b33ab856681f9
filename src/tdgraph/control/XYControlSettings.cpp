// What the time/distance graph does for a change of its display settings,
// and its storage in the worksheet's chunks.
#include "tdgraph/control/XYControl.h"

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"

using namespace tdgraph;

// Every effect ends in the same AddUpdateFlags and Invalidate, so the cases hold only what goes
// beyond a static update. A change of the keys, for example, queues kUpdateStatic |
// kUpdateArrangement, while Redraw queues kUpdateStatic alone.
void CXYControl::OnSettingChanged(CXYSettings::Effect effect)
{
    DWORD update = kUpdateStatic;
    switch (effect) {
    case CXYSettings::Effect::Redraw:
        break;
    case CXYSettings::Effect::KeyStatistics:
        m_main->UpdateKeyStatistics();
        break;
    case CXYSettings::Effect::Keys:
        m_main->InvalidateKeys();
        update |= kUpdateArrangement;
        break;
    case CXYSettings::Effect::VerticalAxes:
        update |= kUpdateAxesShown;
        break;
    case CXYSettings::Effect::HorizontalAxis:
        m_axis->SetVisible(m_settings.GetShowXAxis());
        m_axisSizer->SetVisible(m_settings.GetShowXAxisScrollBar());
        update |= kUpdateStrips;
        break;
    case CXYSettings::Effect::Arrangement:
        // The control keeps both layouts and hands over a plain pointer. The cast is there because
        // the two branches of the conditional need one common pointer type.
        m_main->SetLayout(m_settings.GetOverlapMode() ? static_cast<CXYLayout*>(m_overlapped.get()) : m_tiled.get());
        update |= kUpdateArrangement;
        break;
    }
    AddUpdateFlags(update);
    Invalidate();
}


// ---- storage ----

void CXYControl::Save(IChunkWriter* writer)
{
    CGraphControl::Save(writer);
    m_settings.Save(writer, *this);
    // A writer that returns no child leaves this part out, and the rest is still saved.
    if (IChunkWriter* panes = writer->CreateChildById(kChunkGraphs)) {
        m_main->Save(panes);
    }
    if (IChunkWriter* cursor = writer->CreateChildById(kChunkCursor)) {
        m_cursor->Save(cursor);
    }
}

// The base class goes first, and its failure ends the load before settings, panes or cursor are
// touched.
bool CXYControl::Load(IChunkReader* reader)
{
    if (!CGraphControl::Load(reader)) return false;
    m_settings.Load(reader, *this);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kChunkGraphs) {
            // The present panes go only when the storage has a graphs chunk; without one they stay
            // as they are.
            m_main->Clear();
            m_main->Load(child);
        } else if (child->GetId() == kChunkCursor) {
            m_cursor->Load(child);
            // Save writes no chunk for the datum, so it takes its style and snap mode from the
            // cursor just loaded.
            m_datum->SetStyle(m_cursor->GetStyle());
            m_datum->SetSnapMode(m_cursor->GetSnapMode());
        }
    }
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    return true;
}
