/*
 * Wraps one cursor values control for a session and passes the tool's calls on to it. m_control is
 * set only once the control has joined the session root, so the forwarding methods test it first
 * and otherwise do nothing or return null or zero. The destructor undoes the constructor's steps.
 */
#include "dataselect/values/ValuesTool.h"

#include "analysis/session/DelvarSession.h"
#include "dataselect/values/CursorValuesControl.h"
#include "dataselect/SessionRoot.h"
#include "tdgraph/control/XYControl.h"

namespace {

std::unique_ptr<IValuesTool> MakeValuesTool(CDelvarSession* session)
{
    return std::make_unique<CValuesTool>(session);
}

} // namespace

CValuesTool::CValuesTool(CDelvarSession* session) : m_session(session), m_handOver(session)
{
    auto* control = new CCursorValuesControl(session);
    // The tool's own reference, given back below when joining fails, otherwise in the destructor.
    control->AddRef();
    control->Initialise();
    if (!JoinSessionRoot(session, control)) {
        control->Release();
        return;
    }
    m_control = control;
    m_handOver.Attach(m_control->QueryChannelEvent, m_control->AddChannelEvent, m_control->RemoveChannelEvent);
}

CValuesTool::~CValuesTool()
{
    if (!m_control) return;
    LeaveSessionRoot(m_session, m_control);
    // Cleared before Terminate, so that events raised while the control shuts down no longer reach
    // m_handOver.
    for (CEvent* event : {&m_control->QueryChannelEvent, &m_control->AddChannelEvent, &m_control->RemoveChannelEvent})
        event->Clear();
    m_control->Terminate();
    m_control->Release();
}

HWND CValuesTool::CreateWindowIn(HWND parent)
{
    return m_control ? m_control->CreateWindowIn(parent) : nullptr;
}

HWND CValuesTool::GetWindow()
{
    return m_control ? m_control->GetWindow() : nullptr;
}

int CValuesTool::GetPreferredWidth()
{
    return m_control ? m_control->GetPreferredWidth() : 0;
}

void CValuesTool::SetLinkedControl(IControl* control)
{
    // Any control that is not a CXYControl is passed on as null.
    if (m_control) m_control->SetLinkedGraph(dynamic_cast<CXYControl*>(control) ? control : nullptr);
}

void CValuesTool::SetRangeKey(CRangeKey* key)
{
    if (m_control) m_control->SetRangeKey(key);
}

void CValuesTool::Load(IChunkReader* reader)
{
    if (m_control) m_control->LoadFrom(reader);
}

void CValuesTool::Save(IChunkWriter* writer)
{
    if (m_control) m_control->SaveTo(writer);
}

void RegisterValuesTool()
{
    SetValuesToolFactory(&MakeValuesTool);
}
