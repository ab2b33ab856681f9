/*
 * Registration ties two type names to functions that build a component and hand it over with a
 * reference. The graph publishes two ports through a nested source, reached by querying the graph
 * for IID_IDataPortSource. The dial asks in its constructor for the port named "Zoom" and logs the
 * change notices it is sent. Both count paints before passing the drawing on to the base, and
 * tests read the counters and the log directly.
 */
#pragma once
// Two small components registered under the worksheet factory's type names:
// a graph that offers data ports and a dial that binds to one of them. Each
// counts its paints and records the port notices it hears.
#include <memory>
#include <vector>

#include "display/controls/ControlFactory.h"
#include "display/ports/DataPort.h"
#include "display/window/CustomControl.h"

class CTestGraph : public CCustomControl {
public:
    class Source : public CDataPortSource {
    public:
        explicit Source(CTestGraph* owner) : m_owner(owner) {}
        IControl* GetOwner() override { return m_owner; }

    private:
        CTestGraph* m_owner;
    };

    CTestGraph() : m_source(this)
    {
        // Registered in the body, when the ports, declared after the source, have been
        // constructed.
        m_source.AddPort(&m_zoom);
        m_source.AddPort(&m_main);
    }
    ~CTestGraph() override
    {
        // Members are destroyed in reverse order, ports before the source, so without these calls
        // the source would still list destroyed ports.
        m_source.RemovePort(&m_zoom);
        m_source.RemovePort(&m_main);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // The source is a member of the graph, so its reference is counted on the graph. A null
        // out or another interface goes to the base.
        if (out && IsEqualIID(iid, IID_IDataPortSource)) {
            *out = static_cast<IDataPortSource*>(&m_source);
            AddRef();
            return S_OK;
        }
        return CCustomControl::QueryInterface(iid, out);
    }
    const char* GetTypeName() override { return "Vexlo.TimeDistance"; }
    tstring GetTypeDisplayName() override { return L"Time/Distance Graph"; }
    tstring GetDefaultNameFormat() override { return L"Time/Distance [%i]"; }
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }
    void DrawFrame(HDC dc) override
    {
        ++paints;
        CCustomControl::DrawFrame(dc);
    }

    CRangeDataPort& Zoom() { return m_zoom; }
    Source& PortSource() { return m_source; }
    int paints = 0;

private:
    Source m_source;
    CRangeDataPort m_zoom{"Zoom"};
    CRLDataPort m_main{"Main"};
};

class CTestDial : public CCustomControl {
public:
    CTestDial()
    {
        m_zoomRef = AddDataPortRef(std::make_unique<CDataPortRef>(L"", "Zoom", kRangePort));
    }
    const char* GetTypeName() override { return "Vexlo.Dial"; }
    tstring GetTypeDisplayName() override { return L"Dial"; }
    tstring GetDefaultNameFormat() override { return L"Dial [%d]"; }
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }
    // Kept in order of arrival. The port is a bare pointer, which keeps nothing alive.
    void OnDataPortChanged(void*, CDataPort* port, int flags) override { notices.push_back({port, flags}); }
    void DrawFrame(HDC dc) override
    {
        ++paints;
        CCustomControl::DrawFrame(dc);
    }
    CDataPortRef* ZoomRef() const { return m_zoomRef; }

    struct Notice {
        CDataPort* port;
        int flags;
    };
    std::vector<Notice> notices;
    int paints = 0;

private:
    CDataPortRef* m_zoomRef;   // owned by the base's reference list
};

// The components with one reference, as the factories hand them out.
template <class T>
T* NewComponent()
{
    T* component = new T();
    // The caller owns this reference and must release it, as the print tests' AddDial does after
    // adding the dial to the sheet.
    component->AddRef();
    return component;
}

inline void RegisterTestComponents()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, "Vexlo.TimeDistance",
                        [](IControlContainer*) -> IControl* { return NewComponent<CTestGraph>(); });
    RegisterControlType(ControlFactoryGroup::Gauges, "Vexlo.Dial",
                        [](IControlContainer*) -> IControl* { return NewComponent<CTestDial>(); });
}
