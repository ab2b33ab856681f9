/*
 * Moves pointers to shared values between components and tells listeners when they change. A
 * provider stores a pointer with SetValue, which runs the write hook and then notifies the
 * observers; GetValue runs the read hook and hands the pointer out. Range-list ports also carry
 * selection commands, each passed to a hook the provider may set. A source groups a component's
 * ports by name, and a reference keeps the source and port names beside a pointer to a port.
 * Nothing here owns the values, ports or observers it points to, so their lifetimes must be
 * arranged by the components.
 */
#pragma once
// Data ports: named values (a marker, a range or a range list, all owned
// elsewhere) that one component offers and others bind to by the offering
// component's path and the port's name, hearing every change.
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>
#include "display/controls/ControlInterfaces.h"

class CMarker;
class CRange;
class CRangeList;
class CRangeKeyItem;
class CDataPortSource;

// The list holds plain pointers, so an observer has to be removed before it is destroyed.
class CDataPortSubject {
public:
    // An observer is held at most once, at the end.
    void AddObserver(IDataPortObserver* observer);
    void RemoveObserver(IDataPortObserver* observer);
    void NotifyObservers(void* sender, CDataPort* port, int flags);
    bool HasObserver(IDataPortObserver* observer) const;

private:
    std::vector<IDataPortObserver*> m_observers;   // not owned
};

// Each concrete port class below passes its own value to the base constructor, so the number tells
// which value type stands behind a plain CDataPort pointer.
enum DataPortType : int { kMarkerPort = 0, kRangeListPort = 1, kRangePort = 2 };

class CDataPort : public CDataPortSubject {
public:
    using Hook = std::function<void()>;

    // A null name becomes an empty one, because a std::string must not be built from a null
    // pointer.
    CDataPort(const char* name, int portType) : m_name(name ? name : ""), m_portType(portType) {}
    // Tells every observer that the port goes away.
    virtual ~CDataPort();
    // Observers and sources know a port by its address; a copy would carry the observer list
    // without those observers knowing of it.
    CDataPort(const CDataPort&) = delete;
    CDataPort& operator=(const CDataPort&) = delete;

    const std::string& GetName() const { return m_name; }
    int GetPortType() const { return m_portType; }
    CDataPortSource* GetSource() const { return m_source; }
    void SetSource(CDataPortSource* source) { m_source = source; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Does not look at m_enabled: a direct call reaches the observers of a disabled port too. Only
    // SetValue makes that check.
    void Notify(void* sender, int flags) { NotifyObservers(sender, this, flags); }
    void SetReadHook(Hook hook) { m_readHook = std::move(hook); }
    void SetWriteHook(Hook hook) { m_writeHook = std::move(hook); }
    void SetEnableHook(Hook hook) { m_enableHook = std::move(hook); }

protected:
    void RunReadHook()
    {
        // Calling an empty std::function throws, so an unset hook is skipped.
        if (m_readHook) m_readHook();
    }
    void RunWriteHook()
    {
        if (m_writeHook) m_writeHook();
    }

private:
    Hook m_readHook, m_writeHook, m_enableHook;
    std::string m_name;
    int m_portType;
    CDataPortSource* m_source = nullptr;   // not owned
    bool m_enabled = true;
};

template <class T>
class CDataPortT : public CDataPort {
public:
    using CDataPort::CDataPort;
    // The read hook runs before m_value is read, so a value the hook sets is returned by this same
    // call. The hook runs even when out is null. With no value stored, *out becomes null and the
    // result is false.
    virtual bool GetValue(T** out)
    {
        RunReadHook();
        if (!out) return false;
        *out = m_value;
        return m_value != nullptr;
    }
    // The value is stored first, so the write hook and the observers already read the new one.
    // Setting the same pointer again notifies again. On a disabled port the value is still stored
    // and the hook still runs; only the notification is left out.
    virtual bool SetValue(void* sender, T* value)
    {
        m_value = value;
        RunWriteHook();
        if (IsEnabled()) Notify(sender, kPortValueChanged);
        return true;
    }

private:
    T* m_value = nullptr;   // not owned
};

class CMarkerDataPort : public CDataPortT<CMarker> {
public:
    explicit CMarkerDataPort(const char* name) : CDataPortT(name, kMarkerPort) {}
};

class CRangeDataPort : public CDataPortT<CRange> {
public:
    explicit CRangeDataPort(const char* name) : CDataPortT(name, kRangePort) {}
};

class CRLDataPort : public CDataPortT<CRangeList> {
public:
    using RangeHook = std::function<void(int, void*)>;
    // The argument of the range-key lookup hook.
    struct RangeKeyQuery {
        // A hook takes a single pointer argument, so the question and its answer travel together
        // in this struct.
        CRange* range;
        CRangeKeyItem* result;
    };

    explicit CRLDataPort(const char* name) : CDataPortT(name, kRangeListPort) {}
    virtual void SelectNextRange() { Run(m_selectNext, nullptr); }
    virtual void SelectPreviousRange() { Run(m_selectPrevious, nullptr); }
    virtual void ReselectRange() { Run(m_reselect, nullptr); }
    virtual void ActivateSelection() { Run(m_activate, nullptr); }
    // Without a hook *out is left untouched, so callers should set it to null beforehand.
    virtual void GetFirstRange(CRange** out) { Run(m_getFirst, out); }
    virtual void SelectRange(CRange* range) { Run(m_select, range); }
    virtual void GetRangeKeyItem(CRange* range, CRangeKeyItem** out);

    // Each hook must cast its void* back to what its method passes: CRange** for m_getFirst,
    // CRange* for m_select, null for the four commands before them.
    RangeHook m_selectNext, m_selectPrevious, m_reselect, m_activate, m_getFirst, m_select, m_getRangeKeyItem;

private:
    static void Run(const RangeHook& hook, void* argument)
    {
        if (hook) hook(0, argument);
    }
};

class CDataPortRef;

// A range-list port that re-offers the port a reference of its component is
// bound to.
class CRLDataPortChain : public CRLDataPort, public IDataPortObserver {
public:
    CRLDataPortChain(const char* name, CDataPortRef* reference);
    ~CRLDataPortChain() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    // This and the overrides below replace the base versions, which would work on this object's
    // own value and hooks.
    bool GetValue(CRangeList** out) override;
    bool SetValue(void* sender, CRangeList* value) override;
    void SelectNextRange() override;
    void SelectPreviousRange() override;
    void ReselectRange() override;
    void ActivateSelection() override;
    void GetFirstRange(CRange** out) override;
    void SelectRange(CRange* range) override;
    void GetRangeKeyItem(CRange* range, CRangeKeyItem** out) override;

private:
    CRLDataPort* Target() const;
    CDataPortRef* m_reference;   // not owned
};

// {819B9DC7-1A1C-4A09-9F76-793EBC368579}
inline constexpr IID IID_IDataPortSource = {0x819B9DC7, 0x1A1C, 0x4A09, {0x9F, 0x76, 0x79, 0x3E, 0xBC, 0x36, 0x85, 0x79}};

class IDataPortSource : public IUnknown {
public:
    virtual tstring GetName() = 0;
    virtual bool AddPort(CDataPort* port) = 0;
    virtual bool RemovePort(CDataPort* port) = 0;
    virtual bool FindPort(const char* name, CDataPort** port) = 0;
    virtual void GetPorts(std::list<CDataPort*>& ports) = 0;
    virtual void NotifyPorts(int flags) = 0;

protected:
    // Protected, so nobody can delete a source through the interface; lifetime goes through the
    // reference counting.
    ~IDataPortSource() = default;
};

// Embedded in a component, which answers IDataPortSource with it and
// forwards the reference counting to itself.
class CDataPortSource : public IDataPortSource {
public:
    CDataPortSource() = default;
    // Ports are the provider's; they forget this source.
    virtual ~CDataPortSource();
    // Ports point back to their source by address, which a copy would not share.
    CDataPortSource(const CDataPortSource&) = delete;
    CDataPortSource& operator=(const CDataPortSource&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    tstring GetName() override;
    bool AddPort(CDataPort* port) override;
    bool RemovePort(CDataPort* port) override;
    bool FindPort(const char* name, CDataPort** port) override;
    void GetPorts(std::list<CDataPort*>& ports) override;
    void NotifyPorts(int flags) override;
    // Pure, so a component has to embed a derived class that names its control.
    virtual IControl* GetOwner() = 0;

private:
    // One port per key; the keys compare case-sensitively.
    std::map<std::string, CDataPort*> m_ports;   // not owned
    tstring m_name;
};

class CDataPortRef : public IDataPortObserver, public CDataPortSubject {
public:
    // Stores names only; m_port starts null, so GetPort may return null.
    CDataPortRef(const tstring& sourceName, const char* portName, int portType)
        : m_sourceName(sourceName), m_portName(portName ? portName : ""), m_portType(portType)
    {
    }
    virtual ~CDataPortRef();
    CDataPortRef(const CDataPortRef&) = delete;
    CDataPortRef& operator=(const CDataPortRef&) = delete;

    void CopyFrom(const CDataPortRef& other);
    bool Connect(IControlContainer* root, IDataPortObserver* observer);
    bool Disconnect(IDataPortObserver* observer);
    CDataPort* GetPort() const { return m_port; }
    const tstring& GetSourceName() const { return m_sourceName; }
    // Changes the text only: m_port stays as it is, so name and port can differ afterwards.
    void SetSourceName(const tstring& name) { m_sourceName = name; }
    const std::string& GetPortName() const { return m_portName; }
    void SetPortName(const char* name) { m_portName = name ? name : ""; }
    int GetPortType() const { return m_portType; }
    tstring GetFullName() const;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    void UpdateNames();

private:
    tstring m_sourceName;
    std::string m_portName;
    int m_portType;
    CDataPort* m_port = nullptr;   // not owned
};
