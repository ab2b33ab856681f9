/*
 * Gives a display control its reference count, its name and caption, its owned data port
 * references and its saved settings. Questions about the session, locking, overlays or colours go
 * to the container holding the control, with a fixed answer when there is none. Data ports are
 * named first, through SetDataSourceName, and then connected against the root container. Load and
 * Save share one set of keys, and Load goes through the setters, so a loaded name also reaches the
 * container.
 */
#include "display/controls/Control.h"

#include <algorithm>

#include "core/OwnedList.h"
#include "display/ports/DataPort.h"

CControl::CControl() = default;

// Name, caption and port references are not copied. The copy points at the same container, but
// nothing here files it in that container's map.
CControl::CControl(const CControl& other)
    : IControl(), CActionHandler(), m_supports(other.m_supports), m_enableOverlays(other.m_enableOverlays),
      m_container(other.m_container)
{
}

CControl::~CControl() = default;

HRESULT STDMETHODCALLTYPE CControl::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IControl)) {
        *out = static_cast<IControl*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CControl::AddRef()
{
    return ++m_refCount;
}

ULONG STDMETHODCALLTYPE CControl::Release()
{
    // The count is kept in a local because m_refCount is gone once the object deletes itself.
    const ULONG count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

void CControl::Terminate()
{
    // Observers are removed while the references still exist; clearing the list first would
    // destroy them.
    for (const std::unique_ptr<CDataPortRef>& reference : m_refs) reference->RemoveObserver(this);
    m_refs.clear();
}

IControlContainer* CControl::GetRootContainer()
{
    return m_container ? m_container->GetRootContainer() : nullptr;
}

void CControl::SetName(const tstring& name)
{
    // ":" separates the parts of a component's path: a name holding one
    // could never be found again, so it is refused as workbook and
    // worksheet names are.
    if (name == m_name || name.find(L':') != tstring::npos) return;
    // The new name must be in place before the call below, since the container files the control
    // again under what GetName returns.
    m_name = name;
    if (m_container) m_container->OnControlRenamed(this);
}

IControlSession* CControl::GetSession()
{
    return m_container ? m_container->GetSession() : nullptr;
}

CChannelProfile* CControl::GetChannelProfile()
{
    return m_container ? m_container->GetChannelProfile() : nullptr;
}

bool CControl::SetDataSource(IDataPortSource* source)
{
    if (!source) return false;
    return SetDataSourceName(source->GetName());
}

bool CControl::SetDataSourceName(const tstring& name)
{
    for (CDataPortRef* reference : GetDataPortRefs()) reference->SetSourceName(name);
    return true;
}

bool CControl::ConnectDataPorts()
{
    // Ports get the root rather than the direct container; it is null while the control has no
    // container.
    IControlContainer* root = GetRootContainer();
    for (CDataPortRef* reference : GetDataPortRefs()) reference->Connect(root, this);
    return true;
}

bool CControl::DisconnectDataPorts()
{
    for (CDataPortRef* reference : GetDataPortRefs()) reference->Disconnect(this);
    return true;
}

void CControl::UseContainerDataSource()
{
    if (m_container) SetDataSourceName(m_container->GetDataSourceName());
}

void CControl::SetEnableOverlays(int enable)
{
    // The raw numbers are compared, so going from 1 to 2 still notifies, although ShowsOverlays
    // treats both as on.
    if (enable == m_enableOverlays) return;
    m_enableOverlays = enable;
    OnOverlaysChanged();
}

bool CControl::ShowsOverlays()
{
    return m_enableOverlays != 0 && m_container && m_container->AreOverlaysEnabled();
}

bool CControl::IsLocked()
{
    // Without a container the control counts as locked, while the neighbouring questions answer
    // false.
    return m_container ? m_container->IsLocked() : true;
}

bool CControl::IsWorksheetSelectOpen()
{
    return m_container ? m_container->IsWorksheetSelectOpen() : false;
}

bool CControl::GetSingleColorForMain()
{
    return m_container ? m_container->GetSingleColorForMain() : false;
}

bool CControl::HandleAction(int commandId)
{
    // A disabled action does not end the search: the command goes on to the parent handler just as
    // an unknown one does.
    if (CVxlAction* action = GetActions()->FindAction(commandId); action && action->IsEnabled()) {
        action->Execute();
        return true;
    }
    IActionHandler* parent = GetParentHandler();
    return parent ? parent->ExecuteAction(commandId) : false;
}

IActionHandler* CControl::GetParentHandler()
{
    // Climbs from the direct container through its hosts, so the nearest handler wins.
    for (IControlContainer* container = m_container; container; container = container->GetHost()) {
        if (IActionHandler* handler = container->GetActionHandler()) return handler;
    }
    return nullptr;
}

void CControl::SaveTo(IChunkWriter* parent)
{
    if (IChunkWriter* chunk = parent->CreateChildById(11)) Save(chunk);
}

std::pair<BYTE, BYTE> CControl::GetAutoScaleOptions()
{
    IControlSession* session = GetSession();
    return session ? session->GetAutoScaleFlags() : std::pair<BYTE, BYTE>{0, 1};
}

bool CControl::Load(IChunkReader* reader)
{
    tstring text;
    if (reader->ReadTString("Name", text, true)) SetName(text);
    if (reader->ReadTString("Caption", text, true)) SetCaption(text);
    int value = 0;
    if (reader->ReadInt("Supports", value)) m_supports = static_cast<DWORD>(value);
    // Save leaves this key out when the value is 1, so a missing key has to load as 1, even if the
    // control held 0 before.
    if (reader->ReadInt("EnableOverlays", value))
        SetEnableOverlays(value);
    else
        SetEnableOverlays(1);
    return true;
}

void CControl::Save(IChunkWriter* writer)
{
    writer->WriteStringA("Id", GetTypeName());
    writer->WriteTString("Name", m_name);
    if (!m_caption.empty()) writer->WriteTString("Caption", m_caption);
    writer->WriteInt("Supports", static_cast<int>(m_supports));
    if (m_enableOverlays != 1) writer->WriteInt("EnableOverlays", m_enableOverlays);
}

CDataPortRef* CControl::AddDataPortRef(std::unique_ptr<CDataPortRef> reference)
{
    if (!reference) return nullptr;
    // The list owns the reference. The returned pointer is borrowed and stays good when the list
    // grows, because only the owning pointers move.
    return m_refs.emplace_back(std::move(reference)).get();
}

std::unique_ptr<CDataPortRef> CControl::RemoveDataPortRef(CDataPortRef* reference)
{
    // Ownership passes to the caller, so the reference dies with the result unless it is kept.
    return TakeOwned(m_refs, reference);
}
