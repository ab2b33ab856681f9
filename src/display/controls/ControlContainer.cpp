/*
 * Keeps a set of controls and nested containers, both sorted by name, and passes names, data
 * sources, focus and notifications through that tree. Questions climb through m_host towards the
 * root, while notifications go down to the controls and child containers. A control is held by a
 * reference from AddControl until RemoveControl or the destructor; child containers are plain
 * pointers. Beside the name map, m_stacking lists the same controls from bottom to top, so their
 * window order can be rebuilt after the windows have been destroyed. The map keys repeat the
 * members' names, so a rename has to be reported back here.
 */
#include "display/controls/ControlContainer.h"

#include <shlwapi.h>

#include <vector>

#include "display/controls/ControlFactory.h"
#include "display/ports/DataPort.h"

namespace {

// Callbacks may add, remove or rename controls, which would upset a walk over the map itself. The
// list takes no references, so it guards the walk and not the lifetime of the controls.
std::vector<IControl*> Snapshot(const std::map<tstring, IControl*>& controls)
{
    std::vector<IControl*> list;
    for (auto& entry : controls) list.push_back(entry.second);
    return list;
}

std::vector<IControlContainer*> Snapshot(const std::map<tstring, IControlContainer*>& children)
{
    std::vector<IControlContainer*> list;
    for (auto& entry : children) list.push_back(entry.second);
    return list;
}

} // namespace

template <class Fn, class ChildFn>
void CControlContainer::Broadcast(Fn fn, ChildFn childFn)
{
    for (IControl* control : Snapshot(m_controls)) fn(control);
    // The children are copied after the controls have run, so a child added by a control's
    // callback is reached too.
    for (IControlContainer* child : Snapshot(m_children)) childFn(child);
}

CControlContainer::~CControlContainer()
{
    // Windows go first, while the controls still have their container and the stacking order can
    // still be read.
    DestroyControlWindows();
    // A separate pass: a control can be a data source for others, so every control lets go of its
    // ports before the first one is released.
    for (auto& entry : m_controls) entry.second->DisconnectDataPorts();
    for (auto& entry : m_controls) {
        // Others may still hold references, and a control that lives on must not point at a
        // destroyed container.
        entry.second->SetContainer(nullptr);
        entry.second->Release();
    }
    m_controls.clear();
    m_stacking.clear();
}

// Builds the path from the outermost host down: a host path of "Main" and the name "Left" give
// "Main:Left". An unnamed host adds no colon, so the result is then just "Left".
tstring CControlContainer::GetFullName()
{
    m_fullName.clear();
    if (m_host) {
        m_fullName = m_host->GetFullName();
        if (!m_fullName.empty()) m_fullName += L":";
    }
    m_fullName += m_name;
    return m_fullName;
}

// With "Gauge 1" taken, the format "Gauge %d" gives "Gauge 2". The plain format "Gauge" gives
// "Gauge" first, then "Gauge (2)". Only this container's own controls are checked, and the name is
// not reserved: it stays free until a control is added under it.
void CControlContainer::MakeUniqueName(tstring& name, const wchar_t* format)
{
    // The names are sorted: a taken candidate is found by lookup rather than
    // by restarting a walk.
    // A format without a number gives the same text for every n: numbers
    // are then added to it, so the search always ends.
    tstring first;
    first.Format(format, 1);
    for (int n = 1;; ++n) {
        tstring candidate;
        candidate.Format(format, n);
        // The first round is exempt, so that the text without an added number gets its turn.
        if (n > 1 && candidate == first) candidate = first + FormatString(L" (%d)", n);
        if (!m_controls.count(candidate)) {
            name = candidate;
            return;
        }
    }
}

void CControlContainer::MakeUniqueNameFor(tstring& name, IControl* control)
{
    MakeUniqueName(name, control->GetDefaultNameFormat().c_str());
}

IControlContainer* CControlContainer::GetRootContainer()
{
    // A container without a host is its own root, so the result is never null at the top of the
    // tree.
    return m_host ? m_host->GetRootContainer() : this;
}

CChannelProfile* CControlContainer::GetChannelProfile()
{
    return m_host ? m_host->GetChannelProfile() : nullptr;
}

IControlSession* CControlContainer::GetSession()
{
    return m_host ? m_host->GetSession() : nullptr;
}

void CControlContainer::ConnectDataPorts()
{
    Broadcast([](IControl* c) { c->ConnectDataPorts(); }, [](IControlContainer* c) { c->ConnectDataPorts(); });
}

void CControlContainer::DisconnectDataPorts()
{
    Broadcast([](IControl* c) { c->DisconnectDataPorts(); },
              [](IControlContainer* c) { c->DisconnectDataPorts(); });
}

bool CControlContainer::AddChildContainer(IControlContainer* child)
{
    // A child has one host at a time: it must be removed from the old one before it can be added
    // here.
    if (!child || child->GetHost()) return false;
    const tstring name = child->GetName();
    if (m_children.count(name)) return false;
    child->SetHost(this);
    m_children[name] = child;
    // Sent after the host is set, because the full names below the child now begin with this
    // container's path.
    child->BroadcastEvent(kPortNamesChanged);
    return true;
}

bool CControlContainer::RemoveChildContainer(IControlContainer* child)
{
    // A null child or one hosted elsewhere is left alone, and the result is still true.
    if (child && child->GetHost() == this) {
        // The search goes by pointer, so it does not depend on the key matching the child's
        // present name.
        for (auto it = m_children.begin(); it != m_children.end(); ++it) {
            if (it->second == child) {
                m_children.erase(it);
                break;
            }
        }
        child->SetHost(nullptr);
    }
    return true;
}

bool CControlContainer::FindChildContainer(const tstring& name, IControlContainer** child)
{
    auto found = m_children.find(name);
    if (found == m_children.end()) return false;
    // No reference is added, unlike in FindControl, so the caller has nothing to release.
    if (child) *child = found->second;
    return true;
}

bool CControlContainer::AddControl(IControl* control)
{
    // Passing null for the result makes this a plain test for a taken name, without adding a
    // reference.
    if (!control || FindControl(control->GetName(), nullptr)) return false;
    HWND parent = GetControlParent();
    control->AddRef();
    control->SetContainer(this);
    // The ports are given their source name here but are not connected; that takes a later
    // ConnectDataPorts.
    control->SetDataSourceName(m_dataSourceName);
    m_controls[control->GetName()] = control;
    m_stacking.push_back(control);
    if (parent && control->CreateControlWindow(parent))
        ::SetWindowPos(control->GetWindow(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

bool CControlContainer::RemoveControl(IControl* control)
{
    if (!control) return false;
    auto found = m_controls.find(control->GetName());
    // Another control may be filed under the same name, so the pointer has to match as well.
    if (found == m_controls.end() || found->second != control) return false;
    m_controls.erase(found);
    std::erase(m_stacking, control);
    // Focus moves to the parent before the window is destroyed, so that it does not stay on a
    // window about to vanish.
    if (HWND parent = GetControlParent()) ::SetFocus(parent);
    // m_active holds no reference, so it is cleared before the control can be released.
    SetActiveControl(nullptr);
    control->DisconnectDataPorts();
    control->DestroyControlWindow();
    control->SetContainer(nullptr);
    // This may be the last reference, so the control is not touched afterwards.
    control->Release();
    // Nothing is active by now, so GetNextControl returns the first by name: after removing B from
    // A, B and C, A becomes active.
    if (IControl* next = GetNextControl()) SetActiveControl(next);
    return true;
}

// Resolves one part of the path at a time. "Left:Top:Gauge 1" looks up the child "Left", which
// then searches for "Top:Gauge 1", and so on until no colon is left. When a result pointer is
// given, the control found carries a new reference that the caller must release; on failure the
// pointer is not written.
bool CControlContainer::FindControl(const tstring& path, IControl** control)
{
    const size_t colon = path.find(L':');
    if (colon == tstring::npos) {
        auto found = m_controls.find(path);
        if (found == m_controls.end()) return false;
        if (control) {
            *control = found->second;
            found->second->AddRef();
        }
        return true;
    }
    IControlContainer* child = nullptr;
    if (!FindChildContainer(tstring(path, 0, colon), &child) || !child) return false;
    return child->FindControl(tstring(path, colon + 1), control);
}

int CControlContainer::CountControlsOfType(const char* typeName)
{
    int count = 0;
    for (auto& entry : m_controls) {
        // The comparison ignores case, and nested containers are counted below by the same rule.
        if (::StrCmpIA(entry.second->GetTypeName(), typeName) == 0) ++count;
    }
    for (auto& entry : m_children) count += entry.second->CountControlsOfType(typeName);
    return count;
}

// Lists this container's own controls in name order, without nested ones. The pointers are
// borrowed.
int CControlContainer::GetControls(std::list<IControl*>& controls)
{
    controls.clear();
    for (auto& entry : m_controls) controls.push_back(entry.second);
    return static_cast<int>(controls.size());
}

void CControlContainer::SetActiveControl(IControl* control)
{
    if (control == m_active) return;
    // The old control is switched off before the new one is switched on, so the two are not active
    // together.
    if (m_active) m_active->SetActive(false);
    m_active = control;
    if (m_active) m_active->SetActive(true);
}

void CControlContainer::ShowActiveControl(bool show)
{
    // m_active itself stays unchanged, so hiding and showing again returns to the same control.
    if (m_active) m_active->SetActive(show);
}

// Can only take the focus flag away. Focus on the parent or on any window nested below it counts
// as still inside.
void CControlContainer::CheckFocus()
{
    HWND parent = GetControlParent();
    if (!m_hasFocus || !parent) return;
    HWND focus = ::GetFocus();
    if (focus != parent && !::IsChild(parent, focus)) SetHasFocus(false);
}

void CControlContainer::SetHasFocus(bool focus)
{
    if (focus == m_hasFocus) return;
    m_hasFocus = focus;
    OnFocusChanged();
}

void CControlContainer::OnFocusChanged()
{
    // Passes the change up to the host, but leaves the host's own m_hasFocus as it is.
    if (m_host) m_host->OnFocusChanged();
}

void CControlContainer::OnControlRenamed(IControl* control)
{
    // The control already carries its new name while the map still has the old key, so the entry
    // is found by pointer. m_stacking holds pointers and needs no update.
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if (it->second == control) {
            m_controls.erase(it);
            break;
        }
    }
    m_controls[control->GetName()] = control;
}

void CControlContainer::OnChildRenamed(IControlContainer* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->second == child) {
            m_children.erase(it);
            break;
        }
    }
    m_children[child->GetName()] = child;
}

void CControlContainer::BroadcastEvent(int code)
{
    // Nested containers hear the event before this one's controls, the reverse of Broadcast.
    for (IControlContainer* child : Snapshot(m_children)) child->BroadcastEvent(code);
    for (IControl* control : Snapshot(m_controls)) {
        IDataPortSource* source = nullptr;
        // Controls that offer no data port source are skipped. The reference gained by a
        // successful query is given back after the call.
        if (SUCCEEDED(control->QueryInterface(IID_IDataPortSource, reinterpret_cast<void**>(&source))) && source) {
            source->NotifyPorts(code);
            source->Release();
        }
    }
}

// Keeps both sides at 1 or more: a size of 0 by 8 is stored as 1 by 8.
void CControlContainer::SetGridSize(SIZE size)
{
    if (size.cx < 1) size.cx = 1;
    if (size.cy < 1) size.cy = 1;
    m_gridSize = size;
}

void CControlContainer::SetDataSourceName(const tstring& name)
{
    if (name == m_dataSourceName) return;
    m_dataSourceName = name;
    RebindControls();
}

void CControlContainer::RebindControls()
{
    for (IControl* control : Snapshot(m_controls)) {
        // Ports are released from the old source before the name changes, then connected under the
        // new one. Nested containers are not visited, as they keep a data source name of their
        // own.
        control->DisconnectDataPorts();
        control->UseContainerDataSource();
        control->ConnectDataPorts();
    }
}

void CControlContainer::SetTimeDistanceMode(int mode)
{
    if (mode == m_timeDistanceMode) return;
    m_timeDistanceMode = mode;
    NotifyTimeDistanceChanged();
}

void CControlContainer::NotifyTimeDistanceChanged()
{
    // Goes to this container's own controls only, unlike the notifications sent through Broadcast.
    for (IControl* control : Snapshot(m_controls)) control->OnTimeDistanceChanged();
}

bool CControlContainer::AreOverlaysEnabled()
{
    // The question climbs from host to host; here a container without one answers that overlays
    // are off.
    return m_host ? m_host->AreOverlaysEnabled() : false;
}

bool CControlContainer::IsLocked()
{
    // Without a host the answer is locked, the same default a control gives without a container.
    return m_host ? m_host->IsLocked() : true;
}

bool CControlContainer::IsWorksheetSelectOpen()
{
    return m_host ? m_host->IsWorksheetSelectOpen() : false;
}

bool CControlContainer::GetSingleColorForMain()
{
    return m_host ? m_host->GetSingleColorForMain() : false;
}

void CControlContainer::NotifyOverlaysChanged()
{
    Broadcast([](IControl* c) { c->OnOverlaysChanged(); }, [](IControlContainer* c) { c->NotifyOverlaysChanged(); });
}

void CControlContainer::NotifyLockChanged()
{
    Broadcast([](IControl* c) { c->OnLockChanged(); }, [](IControlContainer* c) { c->NotifyLockChanged(); });
}

void CControlContainer::NotifyWorksheetSelectOpenChanged(bool open)
{
    Broadcast([open](IControl* c) { c->OnWorksheetSelectOpenChanged(open); },
              [open](IControlContainer* c) { c->NotifyWorksheetSelectOpenChanged(open); });
}

void CControlContainer::NotifyColorSchemesChanged(CComponentColorScheme* scheme)
{
    Broadcast([scheme](IControl* c) { c->OnColorSchemesChanged(scheme); },
              [scheme](IControlContainer* c) { c->NotifyColorSchemesChanged(scheme); });
}

void CControlContainer::NotifySingleColorForMainChanged()
{
    Broadcast([](IControl* c) { c->OnSingleColorForMainChanged(); },
              [](IControlContainer* c) { c->NotifySingleColorForMainChanged(); });
}

void CControlContainer::NotifyContainerNotify()
{
    Broadcast([](IControl* c) { c->OnContainerNotify(); }, [](IControlContainer* c) { c->NotifyContainerNotify(); });
}

void CControlContainer::NotifyAutoScaleOptionsChanged()
{
    Broadcast([](IControl* c) { c->OnAutoScaleOptionsChanged(); },
              [](IControlContainer* c) { c->NotifyAutoScaleOptionsChanged(); });
}

void CControlContainer::NotifyMarkersChanged()
{
    Broadcast([](IControl* c) { c->OnMarkersChanged(); }, [](IControlContainer* c) { c->NotifyMarkersChanged(); });
}

void CControlContainer::NotifyAnimationStateChanged()
{
    Broadcast([](IControl* c) { c->OnAnimationStateChanged(); },
              [](IControlContainer* c) { c->NotifyAnimationStateChanged(); });
}

void CControlContainer::NotifyVisibilityChanged(bool shown)
{
    Broadcast([shown](IControl* c) { c->OnVisibilityChanged(shown); },
              [shown](IControlContainer* c) { c->NotifyVisibilityChanged(shown); });
}

bool CControlContainer::SetName(const tstring& name)
{
    if (name == m_name) return true;
    // The name is stored first because OnChildRenamed reads it for the new key. The event follows
    // because port paths below here contain this name.
    m_name = name;
    if (m_host) m_host->OnChildRenamed(this);
    BroadcastEvent(kPortNamesChanged);
    return true;
}

bool CControlContainer::CreateControl(const char* typeName, IControl** control)
{
    const ControlCreator* creator = FindControlCreator(ControlFactoryGroup::Gauges, typeName);
    // A null result pointer is refused before anything is created, since the new control could not
    // be handed over.
    if (!creator || !control) return false;
    IControl* created = (*creator)(this);
    if (!created) return false;
    // Initialise runs before the caller sees the control. This method does not file it in
    // m_controls; that is left to AddControl.
    created->Initialise();
    *control = created;
    return true;
}

// Steps in name order and wraps round: with A, B and C, the one after C is A. With nothing active,
// or an active control not in the map, the first is returned.
IControl* CControlContainer::GetNextControl()
{
    if (m_controls.empty()) return nullptr;
    if (m_active && m_controls.size() > 1) {
        for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
            if (it->second != m_active) continue;
            auto next = std::next(it);
            return next == m_controls.end() ? m_controls.begin()->second : next->second;
        }
    }
    return m_controls.begin()->second;
}

// The mirror of GetNextControl: before A comes C, and with nothing active the last control is
// returned.
IControl* CControlContainer::GetPreviousControl()
{
    if (m_controls.empty()) return nullptr;
    if (m_active && m_controls.size() > 1) {
        for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
            if (it->second != m_active) continue;
            return it == m_controls.begin() ? m_controls.rbegin()->second : std::prev(it)->second;
        }
    }
    return m_controls.rbegin()->second;
}

void CControlContainer::CreateControlWindows()
{
    HWND parent = GetControlParent();
    if (!parent) return;
    // Where a new child window lands in its siblings' order is the system's
    // choice: each is put on top in turn.
    for (IControl* control : std::vector<IControl*>(m_stacking)) {
        if (HWND window = control->CreateControlWindow(parent))
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CControlContainer::DestroyControlWindows()
{
    // Once the windows are gone their order cannot be read, so it is saved for the next
    // CreateControlWindows.
    ReadStackingFromWindows();
    for (IControl* control : Snapshot(m_controls)) control->DestroyControlWindow();
}

std::vector<IControl*> CControlContainer::GetControlsInStackingOrder()
{
    ReadStackingFromWindows();
    return m_stacking;
}

// Rebuilds m_stacking from the real window order, which may have changed since the windows were
// made. Starting at the lowest sibling and moving up, windows C, A, B from bottom to top give the
// list C, A, B. Sibling windows that belong to no control are passed over.
void CControlContainer::ReadStackingFromWindows()
{
    std::map<HWND, IControl*> byWindow;
    for (IControl* control : m_stacking) {
        HWND window = control->GetWindow();
        // One control without a window would be missing from the new list, so the remembered order
        // is kept whole.
        if (!window) return;
        byWindow[window] = control;
    }
    if (byWindow.empty()) return;
    std::vector<IControl*> stacked;
    for (HWND window = ::GetWindow(m_stacking.front()->GetWindow(), GW_HWNDLAST); window;
         window = ::GetWindow(window, GW_HWNDPREV)) {
        auto found = byWindow.find(window);
        if (found != byWindow.end()) stacked.push_back(found->second);
    }
    // A shorter list means some window was not among these siblings; taking it would drop that
    // control from the order.
    if (stacked.size() == m_stacking.size()) m_stacking = std::move(stacked);
}

bool CControlContainer::OwnsControl(const IControl* control) const
{
    // Compares addresses without using the control, so the pointer is never followed.
    for (auto& entry : m_controls) {
        if (entry.second == control) return true;
    }
    return false;
}
