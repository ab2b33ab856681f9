#include "dataselect/values/ValuesTool.h"

#include "analysis/profile/ComponentSheet.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "display/worksheet/Worksheet.h"
#include "ui/window/Callbacks.h"
#include "dataselect/values/CursorValuesControl.h"
#include "display/controls/ControlContainer.h"
#include "tdgraph/control/XYControl.h"

namespace {

std::unique_ptr<IValuesTool> MakeValuesTool(CDelvarSession* session)
{
    return std::make_unique<CValuesTool>(session);
}

} // namespace

CValuesTool::CValuesTool(CDelvarSession* session) : m_session(session)
{
    auto* control = new CCursorValuesControl(session);
    control->AddRef();
    control->Initialise();
    CControlContainer* root = session ? session->GetControlRoot() : nullptr;
    if (!root) {
        control->Release();
        return;
    }
    root->DetachDataPorts();
    const bool added = root->AddControl(control);
    root->AttachDataPorts();
    if (!added) {
        control->Release();
        return;
    }
    m_control = control;
    m_control->QueryChannelEvent.AppendHandler(new CBasicEventHandler<CValuesTool>(this, &CValuesTool::OnQueryChannel));
    m_control->AddChannelEvent.AppendHandler(new CBasicEventHandler<CValuesTool>(this, &CValuesTool::OnAddChannel));
    m_control->RemoveChannelEvent.AppendHandler(new CBasicEventHandler<CValuesTool>(this, &CValuesTool::OnRemoveChannel));
}

IControl* CValuesTool::ActiveComponent() const
{
    CWorkbookSheet* sheet = m_session ? m_session->GetActiveWorksheet() : nullptr;
    auto* components = dynamic_cast<IComponentSheet*>(sheet);
    CWorksheet* worksheet = components ? components->GetComponentWorksheet() : nullptr;
    return worksheet ? worksheet->GetActiveControl() : nullptr;
}

int CValuesTool::OnQueryChannel(INT_PTR, INT_PTR channel, INT_PTR)
{
    IControl* component = ActiveComponent();
    return component ? component->CanDropChannel(reinterpret_cast<CChannel*>(channel)) : 0;
}

int CValuesTool::OnAddChannel(INT_PTR, INT_PTR channel, INT_PTR)
{
    if (IControl* component = ActiveComponent()) component->DropChannel(reinterpret_cast<CChannel*>(channel));
    return 0;
}

int CValuesTool::OnRemoveChannel(INT_PTR, INT_PTR channel, INT_PTR)
{
    if (IControl* component = ActiveComponent()) component->SetChannel(reinterpret_cast<CChannel*>(channel));
    return 0;
}

CValuesTool::~CValuesTool()
{
    if (!m_control) return;
    if (CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr) {
        root->DetachDataPorts();
        root->RemoveControl(m_control);
        root->AttachDataPorts();
    }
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

void CValuesTool::SetLinkedControl(IControl* control)
{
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
