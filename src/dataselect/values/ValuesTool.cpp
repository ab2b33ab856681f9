#include "dataselect/values/ValuesTool.h"

#include "analysis/session/DelvarSession.h"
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
    if (added) m_control = control;
    else control->Release();
}

CValuesTool::~CValuesTool()
{
    if (!m_control) return;
    if (CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr) {
        root->DetachDataPorts();
        root->RemoveControl(m_control);
        root->AttachDataPorts();
    }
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
