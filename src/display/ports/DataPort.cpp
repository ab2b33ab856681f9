/*
 * Links values between controls by name and keeps the links right as either end goes away. A
 * source lists its ports by name; a CDataPortRef finds one through the control's IDataPortSource,
 * observes it and passes its notices on to its own observers. CRLDataPortChain is itself a port
 * that forwards calls to whatever port its reference is bound to. The links are plain pointers, so
 * each side depends on the destruction notices and on unsubscribing in time.
 */
#include "display/ports/DataPort.h"

#include <algorithm>

#include "core/TextConversion.h"

void CDataPortSubject::AddObserver(IDataPortObserver* observer)
{
    // Removing first keeps an observer listed once, so it is told once per notice; adding it again
    // moves it to the end.
    RemoveObserver(observer);
    m_observers.push_back(observer);
}

void CDataPortSubject::RemoveObserver(IDataPortObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool CDataPortSubject::HasObserver(IDataPortObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void CDataPortSubject::NotifyObservers(void* sender, CDataPort* port, int flags)
{
    // An observer may unsubscribe while it is told: walk a copy and skip
    // those that left meanwhile.
    const std::vector<IDataPortObserver*> observers = m_observers;
    // An observer that joins during the round is not in the copy and is first told at the next
    // notice.
    for (IDataPortObserver* observer : observers) {
        if (HasObserver(observer)) observer->OnDataPortChanged(sender, port, flags);
    }
}

// The port leaves its source first, so no lookup can find it while observers are told. The derived
// parts are already gone by then, so observers may use the pointer only to recognise the port.
CDataPort::~CDataPort()
{
    if (m_source) m_source->RemovePort(this);
    NotifyObservers(nullptr, this, kPortDestroyed);
}

void CDataPort::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // The hook runs before the notice, so observers already meet its effects.
    if (m_enableHook) m_enableHook();
    Notify(m_source, kPortValueChanged);
}

void CRLDataPort::GetRangeKeyItem(CRange* range, CRangeKeyItem** out)
{
    RangeKeyQuery query{range, nullptr};
    Run(m_getRangeKeyItem, &query);
    if (out) *out = query.result;
}

CRLDataPortChain::CRLDataPortChain(const char* name, CDataPortRef* reference) : CRLDataPort(name), m_reference(reference)
{
    if (m_reference) m_reference->AddObserver(this);
}

CRLDataPortChain::~CRLDataPortChain()
{
    if (m_reference) m_reference->RemoveObserver(this);
}

void CRLDataPortChain::OnDataPortChanged(void*, CDataPort*, int flags)
{
    if (flags == kPortDestroyed) {
        // The reference itself goes away; a bound port's destruction comes
        // with 0x8000 added and is an unbinding.
        m_reference = nullptr;
        return;
    }
    // A new binding can put another value behind the chain, so the chain's own observers are told
    // of a value change.
    if (flags & kPortBound) Notify(nullptr, kPortValueChanged);
}

CRLDataPort* CRLDataPortChain::Target() const
{
    // Looked up anew for each call, because the binding may change at any time. An unbound
    // reference or a port of another type gives null, and the forwarding calls then do nothing or
    // return false.
    return m_reference ? dynamic_cast<CRLDataPort*>(m_reference->GetPort()) : nullptr;
}

bool CRLDataPortChain::GetValue(CRangeList** out)
{
    CRLDataPort* target = Target();
    return target ? target->GetValue(out) : false;
}

bool CRLDataPortChain::SetValue(void* sender, CRangeList* value)
{
    CRLDataPort* target = Target();
    return target ? target->SetValue(sender, value) : false;
}

void CRLDataPortChain::SelectNextRange()
{
    if (CRLDataPort* target = Target()) target->SelectNextRange();
}

void CRLDataPortChain::SelectPreviousRange()
{
    if (CRLDataPort* target = Target()) target->SelectPreviousRange();
}

void CRLDataPortChain::ReselectRange()
{
    if (CRLDataPort* target = Target()) target->ReselectRange();
}

void CRLDataPortChain::ActivateSelection()
{
    if (CRLDataPort* target = Target()) target->ActivateSelection();
}

void CRLDataPortChain::GetFirstRange(CRange** out)
{
    if (CRLDataPort* target = Target()) target->GetFirstRange(out);
}

void CRLDataPortChain::SelectRange(CRange* range)
{
    if (CRLDataPort* target = Target()) target->SelectRange(range);
}

void CRLDataPortChain::GetRangeKeyItem(CRange* range, CRangeKeyItem** out)
{
    if (CRLDataPort* target = Target())
        target->GetRangeKeyItem(range, out);
    else if (out)
        *out = nullptr;
}

// ---- source ----

CDataPortSource::~CDataPortSource()
{
    // The ports are not owned and may outlive the source; without this their destructors would
    // call RemovePort on a dead object.
    for (auto& entry : m_ports) entry.second->SetSource(nullptr);
    m_ports.clear();
}

// The source has no identity or reference count of its own: the three IUnknown methods go to the
// owning control, so holding the source holds the control.
HRESULT STDMETHODCALLTYPE CDataPortSource::QueryInterface(REFIID iid, void** out)
{
    IControl* owner = GetOwner();
    if (!owner) {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    return owner->QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE CDataPortSource::AddRef()
{
    IControl* owner = GetOwner();
    return owner ? owner->AddRef() : 1;
}

ULONG STDMETHODCALLTYPE CDataPortSource::Release()
{
    IControl* owner = GetOwner();
    return owner ? owner->Release() : 1;
}

// Puts the container's full name before the control's: container Sheet1 and control Graph give
// Sheet1:Graph. Without an owner the name is empty.
tstring CDataPortSource::GetName()
{
    IControl* owner = GetOwner();
    if (!owner) {
        m_name.clear();
        return m_name;
    }
    m_name.clear();
    if (IControlContainer* container = owner->GetContainer()) {
        m_name = container->GetFullName();
        if (!m_name.empty()) m_name += L":";
    }
    m_name += owner->GetName();
    return m_name;
}

bool CDataPortSource::AddPort(CDataPort* port)
{
    // A name can be taken only once. RemovePort searches by the port's current name, so that must
    // not change while the port is listed.
    if (!port || m_ports.count(port->GetName())) return false;
    port->SetSource(this);
    m_ports[port->GetName()] = port;
    return true;
}

bool CDataPortSource::RemovePort(CDataPort* port)
{
    if (!port) return false;
    auto found = m_ports.find(port->GetName());
    if (found != m_ports.end() && found->second == port) {
        m_ports.erase(found);
        port->SetSource(nullptr);
    }
    // True also for a port that had no source to begin with; false if it belongs to another
    // source.
    return port->GetSource() == nullptr;
}

bool CDataPortSource::FindPort(const char* name, CDataPort** port)
{
    auto found = m_ports.find(name ? name : "");
    if (found == m_ports.end()) return false;
    if (port) *port = found->second;
    return true;
}

void CDataPortSource::GetPorts(std::list<CDataPort*>& ports)
{
    for (auto& entry : m_ports) ports.push_back(entry.second);
}

void CDataPortSource::NotifyPorts(int flags)
{
    // Observers may add or remove ports while they are told, which would upset a walk over the map
    // itself.
    std::vector<CDataPort*> ports;
    for (auto& entry : m_ports) ports.push_back(entry.second);
    for (CDataPort* port : ports) port->Notify(this, flags);
}

// ---- reference ----

CDataPortRef::~CDataPortRef()
{
    CDataPort* port = m_port;
    if (m_port) m_port->RemoveObserver(this);
    m_port = nullptr;
    // Sent with exactly this flag, by which CRLDataPortChain tells the end of the reference from
    // that of the bound port.
    NotifyObservers(nullptr, port, kPortDestroyed);
}

void CDataPortRef::CopyFrom(const CDataPortRef& other)
{
    m_sourceName = other.m_sourceName;
    m_portName = other.m_portName;
    m_portType = other.m_portType;
    m_port = other.m_port;
    if (m_port) m_port->AddObserver(this);
}

bool CDataPortRef::Connect(IControlContainer* root, IDataPortObserver* observer)
{
    if (!root) return false;
    IControl* control = nullptr;
    if (!root->FindControl(m_sourceName, &control) || !control) return false;
    IDataPortSource* source = nullptr;
    if (FAILED(control->QueryInterface(IID_IDataPortSource, reinterpret_cast<void**>(&source))) || !source) {
        control->Release();
        return false;
    }
    CDataPort* port = nullptr;
    const bool found = source->FindPort(m_portName.c_str(), &port) && port;
    source->Release();
    if (!found) {
        control->Release();
        return false;
    }
    m_port = port;
    m_port->AddObserver(this);
    // Added before the notice so that the new observer hears of the binding too. After a failed
    // search it is not added at all.
    if (observer) AddObserver(observer);
    NotifyObservers(nullptr, m_port, kPortBound);
    // Held until now so that the control stays alive while the observers are told.
    control->Release();
    return true;
}

bool CDataPortRef::Disconnect(IDataPortObserver* observer)
{
    // Leaves first, so the caller's own observer does not hear of the unbinding it asked for.
    if (observer) RemoveObserver(observer);
    if (!m_port) return false;
    m_port->RemoveObserver(this);
    m_port = nullptr;
    NotifyObservers(nullptr, nullptr, kPortUnbound);
    return true;
}

tstring CDataPortRef::GetFullName() const
{
    return m_sourceName + L"." + FromUtf8(m_portName);
}

void CDataPortRef::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    if (!m_port || port != m_port) return;
    if (flags & kPortNamesChanged) {
        UpdateNames();
        return;
    }
    if (flags & kPortDestroyed) {
        // Cleared before the notice goes out, so observers that ask for the port get null. The
        // added flag marks this as an unbinding, not as the end of the reference.
        m_port = nullptr;
        flags |= kPortUnbound;
    }
    NotifyObservers(sender, port, flags);
}

void CDataPortRef::UpdateNames()
{
    if (!m_port) return;
    m_portName = m_port->GetName();
    if (CDataPortSource* source = m_port->GetSource()) m_sourceName = source->GetName();
}
