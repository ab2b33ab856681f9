// The profile's tool windows: the data-select control in the "Data" dock.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/profile/DataSelectTool.h"
#include "data/markers/Range.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "markers/profile/ProfileDataView.h"

namespace {

// While this is null, CreateToolWindows makes no data-select tool, and the methods below that use
// the tool do nothing or return null.
DataSelectToolFactory g_dataSelectFactory = nullptr;

} // namespace

// Set the factory before CreateToolWindows runs. A later change reaches a profile only if that is
// called again while it has no data-select tool.
void SetDataSelectToolFactory(DataSelectToolFactory factory)
{
    g_dataSelectFactory = factory;
}

DataSelectToolFactory GetDataSelectToolFactory()
{
    return g_dataSelectFactory;
}

// Each tool needs a registered factory and is made only once, so a repeated call fills in just
// what is missing.
void CDelvarProfile::CreateToolWindows()
{
    if (ChannelsToolFactory make = GetChannelsToolFactory(); make && !m_channels) m_channels = make(m_session);
    if (DataSelectToolFactory make = GetDataSelectToolFactory(); make && !m_dataSelect) m_dataSelect = make(m_session);
    if (ValuesToolFactory make = GetValuesToolFactory(); make && !m_values) m_values = make(m_session);
    CreatePlayback();
    CreateTrackWindow();
}

HWND CDelvarProfile::CreateValuesWindow(HWND parent)
{
    return m_values ? m_values->CreateWindowIn(parent) : nullptr;
}

// A dock must let go of a tool's view before the tool is destroyed, or it would be left with a
// dead view. It is cleared only while it still shows that view, so a view set by someone else
// stays. The data-select tool goes last, as GetFirstRange and others read from it.
void CDelvarProfile::DestroyToolWindows()
{
    DestroyTrackWindow();
    DestroyPlayback();
    m_values.reset();
    if (m_channels && m_channelsDock && m_channelsDock->GetView() == m_channels->GetView())
        m_channelsDock->SetView(nullptr);
    m_channels.reset();
    if (!m_dataSelect) return;
    if (m_dataDock && m_dataDock->GetView() == m_dataSelect->GetView()) m_dataDock->SetView(nullptr);
    m_dataSelect.reset();
}

// The data views are added before the range key is set. Without a data-select tool the values tool
// gets no range key either.
void CDelvarProfile::AttachRangeKey(CRangeKey* rangeKey)
{
    if (!m_dataSelect) return;
    for (const auto& view : m_dataViews) m_dataSelect->AddDataView(view.get());
    m_dataSelect->SetRangeKey(rangeKey);
    if (m_values) m_values->SetRangeKey(rangeKey);
}

void CDelvarProfile::AttachDataAxis(CDataAxis* axis)
{
    if (m_dataSelect) m_dataSelect->SetDataAxis(axis);
}

void CDelvarProfile::AttachDockWindows()
{
    if (m_dataDock && m_dataSelect) m_dataDock->SetView(m_dataSelect->GetView());
    if (m_channelsDock && m_channels) m_channelsDock->SetView(m_channels->GetView());
}

// Both tools share one reader and load in the order in which SaveToolWindows writes them.
void CDelvarProfile::LoadToolWindows(IChunkReader* reader)
{
    if (m_dataSelect && reader) m_dataSelect->Load(reader);
    if (m_values && reader) m_values->Load(reader);
}

void CDelvarProfile::SaveToolWindows(IChunkWriter* writer)
{
    if (m_dataSelect && writer) m_dataSelect->Save(writer);
    if (m_values && writer) m_values->Save(writer);
}

void CDelvarProfile::PostFirstActivation()
{
    if (m_dataSelect) m_dataSelect->PostStartupOpening();
}

// Null without the tool as well as without a Main range, so callers must check the result.
CRange* CDelvarProfile::GetFirstRange() const
{
    return m_dataSelect ? m_dataSelect->GetMainRange() : nullptr;
}

CRange* CDelvarProfile::GetFirstReferenceRange() const
{
    return m_dataSelect ? m_dataSelect->GetReferenceRange() : nullptr;
}

// Use the two times only when this returns true: if the end can't be read, start may already have
// been overwritten.
bool CDelvarProfile::GetVisibleWindow(double& start, double& end) const
{
    CRange* shown = GetFirstRange();
    return shown && shown->GetStartTimeChecked(start) && shown->GetEndTimeChecked(end);
}

void CDelvarProfile::UpdateCursorStatus(CMarker* cursor, CMarker* datum)
{
    if (m_dataSelect) m_dataSelect->SetCursorMarkers(cursor, datum);
}

void CDelvarProfile::RefreshDataSelection()
{
    if (m_dataSelect) m_dataSelect->RefreshPanels();
    if (m_channels) m_channels->Refresh();
}
