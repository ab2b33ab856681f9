#pragma once
// What the FFT and histogram components share: a trace for each float
// channel dropped on them, the overlay traces of the compared ranges, the
// trace list the active-trace graph works on, and the subject part that
// tells observers of the component's end.
#include <memory>
#include <vector>

#include "histogram/PlotSubject.h"
#include "tdgraph/control/TiledGraphCtrl.h"

template <class Trace>
class CChannelPlotCtrl : public CTiledGraphCtrl, public CPlotSubject {
public:
    using TraceList = std::vector<std::unique_ptr<Trace>>;

    CChannelPlotCtrl(bool hasColorLegend, int subjectType)
        : CTiledGraphCtrl(hasColorLegend), CPlotSubject(subjectType)
    {
    }

    // IControl: observers hear of the end once; the traces go with it.
    void Terminate() override;
    // The worksheet and the session's component colours come with the
    // container.
    void SetContainer(IControlContainer* container) override;
    // A channel shown already answers 5, one accepted 2; a drop adds its
    // trace, SetChannel takes it away.
    int CanDropChannel(CChannel* channel) override;
    void DropChannel(CChannel* channel) override;
    void SetChannel(CChannel* channel) override;

    // The trace list of the active-trace graph.
    int GetTraceCount() override { return static_cast<int>(m_traces.size()); }
    CChannel* GetTraceChannel(int index) override;
    // "@" and the trace's name.
    tstring GetTraceMenuTitle(int index) override;
    COLORREF GetTraceColor(int index, bool print) override;
    bool IsTraceVisible(int index) override;
    void SetTraceVisible(int index, bool visible) override;
    bool HasTraceForChannel(const tstring& name) override { return HasChannel(name); }
    void AddTraceForChannel(const tstring& name) override { AddChannel(name); }
    void RemoveTraceForChannel(const tstring& name) override { RemoveChannel(name); }

    // Float channels.
    virtual bool AcceptsChannel(CChannel* channel);
    bool HasChannel(const tstring& name) { return FindTrace(name) >= 0; }
    // The trace of a channel name, by its name part; -1 without one.
    virtual int FindTrace(const tstring& name) = 0;
    virtual bool AddChannel(const tstring& name) = 0;
    virtual bool RemoveChannel(const tstring& name) = 0;
    Trace* GetActiveTraceObject();
    const TraceList& GetTraces() const { return m_traces; }
    const TraceList& GetOverlayTraces() const { return m_overlays; }
    COLORREF GetKindColor(int kind, int output) const;

protected:
    // Pending work for the next update, and a repaint.
    void Changed(DWORD bits);
    // Lets the traces go, overlays first (they point at their main traces).
    virtual void ClearTraces();
    bool IsTerminated() const { return m_terminated; }
    bool IsTraceIndex(int index) { return index >= 0 && index < GetTraceCount(); }

    TraceList m_traces;
    TraceList m_overlays;

private:
    bool m_terminated = false;
};
