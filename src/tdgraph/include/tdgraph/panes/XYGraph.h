#pragma once
// One pane of the time/distance graph: its traces, its value axis, its key
// and scale lines, and its edges as shares of the container's height.
#include <memory>
#include <ranges>
#include <vector>

#include "core/TextConversion.h"
#include "tdgraph/items/XYItem.h"
#include "tdgraph/panes/GraphKey.h"
#include "tdgraph/panes/SizerPosition.h"

class CXYGraphContainer;
class CXYMainTrace;
class CXYTrace;
class CXYVerticalAxis;
class CXYVerticalAxisSizer;
class CXYGraphSizer;
class IChunkReader;
class IChunkWriter;

namespace tdgraph {
// Pending bits of a pane.
constexpr DWORD kPaneMainDataChanged = 0x100;
constexpr DWORD kPaneReferenceChanged = 0x200;
constexpr DWORD kPaneRectsStale = 0x400;
constexpr DWORD kPaneTracesChanged = 0x800;
constexpr DWORD kPaneActiveTraceChanged = 0x8000;
constexpr DWORD kPanePositionChanged = 0x10000;
constexpr DWORD kPaneRescale = 0x800000;
constexpr int kScaleAuto = 0, kScaleManual = 1, kScaleChannelAuto = 2;
} // namespace tdgraph

// A horizontal line across the plot at a value: zero, minimum or maximum.
class CXYScaleLine {
public:
    bool enabled = false;
    float value = 0.0f;
    COLORREF color = 0;
    bool applicable = true;
    void Draw(HDC dc, CXYGraph* pane);
    void Load(IChunkReader* reader);
    void Save(IChunkWriter* writer) const;
};

class CXYGraph : public CXYItemGroup {
public:
    explicit CXYGraph(CXYControl* control);
    ~CXYGraph() override;

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    void OnMouseLeave() override;
    bool OnSetCursor(POINT point) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnLButtonDblClk(POINT point, UINT keys) override;
    DWORD GetDrawFlags();

    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    CXYGraphContainer* GetContainer() const { return m_container; }
    void SetContainer(CXYGraphContainer* container) { m_container = container; }
    bool IsActivePane();
    void Activate();

    CXYMainTrace* AddChannel(const CQualifiedName& name);
    // Takes the trace over and answers it; null (the trace gone) when the
    // container's trace limit is reached.
    CXYTrace* AddTrace(std::unique_ptr<CXYTrace> trace);
    // Unlists the trace and hands it back; null when it is not this pane's.
    std::unique_ptr<CXYTrace> RemoveTrace(CXYTrace* trace);
    void RemoveAllTraces();
    int GetTraceCount() const { return static_cast<int>(m_traces.size()); }
    // The traces in key order, as plain pointers.
    auto GetTraces() const
    {
        return m_traces | std::views::transform([](const std::unique_ptr<CXYTrace>& trace) { return trace.get(); });
    }
    CXYTrace* GetActiveTrace() const { return m_activeTrace; }
    void SetActiveTrace(CXYTrace* trace);
    CXYTrace* FindTraceByName(const CQualifiedName& name) const;
    // The trace of that qualifier and name, else the first of that name.
    CXYTrace* FindTraceByIdentity(const CQualifiedName& name) const;
    CXYTrace* FindTraceByUnit(const tstring& unit) const;
    CXYTrace* GetPreviousTrace(const CXYTrace* trace) const;
    CXYTrace* GetNextTrace(const CXYTrace* trace) const;
    // Swap with the neighbour; false when there is none or the trace is not here.
    bool MoveTraceUp(CXYTrace* trace);
    bool MoveTraceDown(CXYTrace* trace);
    // The most decimal places any trace's channel shows; 0 without traces.
    int GetMaxDecimals();

    // A pane of the same settings, edges and traces for another control
    // (the properties pages edit such copies and copy them back).
    virtual std::unique_ptr<CXYGraph> Clone(CXYControl* control) const;
    // This pane's traces replaced by clones of the other pane's.
    void CopyTracesFrom(const CXYGraph& other);

    int GetScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    // The manual range, kept whatever the mode.
    void GetScaleRange(float& min, float& max) const
    {
        min = m_scaleMin;
        max = m_scaleMax;
    }
    void SetScaleRange(float min, float max);
    bool GetValueRange(double& min, double& max);
    CXYScaleLine& GetScaleLine(int index) { return m_lines[index]; }

    const RECT& GetPlotRect() const { return m_plotRect; }
    const RECT& GetAxisRect() const { return m_axisRect; }
    RECT GetPaneRect() const;
    CXYSizerPosition& GetBoundStart(int pair) { return *m_edges[pair].top; }
    CXYSizerPosition& GetBoundEnd(int pair) { return *m_edges[pair].bottom; }
    CXYVerticalAxis* GetVerticalAxis() const { return m_axis.get(); }
    // The strip of the current arrangement's edge handles.
    CXYVerticalAxisSizer* GetAxisSizer() const;
    CXYGraphSizer* GetCurrentSizer() const { return m_currentSizer; }
    CXYGraphSizer* GetGraphSizer(int pair) const { return m_sizers[pair].get(); }
    // Makes the handles of an edge pair the pane's child item.
    void SwitchSizer(int pair);
    const RECT& GetSizerStripRect() const { return m_sizerStrip; }
    CXYGraphKey& GetKey() { return m_key; }
    void CalcLayout();

    void AddFlags(DWORD flags) { m_flags |= flags; }
    void ClearFlags(DWORD flags) { m_flags &= ~flags; }
    DWORD GetFlags() const { return m_flags; }
    void Update();
    void DrawGrid(HDC dc, bool print);
    void DrawTraces(int pass, HDC dc, bool print);
    // The value span shrinks (grows) by the step: zooming in keeps the
    // active trace's value at the cursor at its height, zooming out the
    // middle of the old view in the middle.
    void VerticalZoomIn(double step);
    void VerticalZoomOut(double step);
    void VerticalZoomFull();
    void PanUp();
    void PanDown();

    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* writer);

protected:
    void CopySettingsFrom(const CXYGraph& other);

private:
    struct Edges {
        std::unique_ptr<CXYSizerPosition> top, bottom;
    };
    void InvalidateControl();
    // The trace's place in the list; -1 when it is not this pane's.
    int IndexOfTrace(const CXYTrace* trace) const;
    bool SwapTraces(size_t first, size_t second);

    tstring m_name;
    DWORD m_flags = 0;
    CXYGraphContainer* m_container = nullptr;   // not owned
    Edges m_edges[2];
    CXYGraphKey m_key;
    std::vector<std::unique_ptr<CXYTrace>> m_traces;
    CXYTrace* m_activeTrace = nullptr;
    RECT m_plotRect{0, 0, 0, 0};
    RECT m_axisRect{0, 0, 0, 0};
    std::unique_ptr<CXYVerticalAxis> m_axis;
    std::unique_ptr<CXYGraphSizer> m_sizers[2];
    CXYGraphSizer* m_currentSizer = nullptr;   // one of m_sizers
    RECT m_sizerStrip{0, 0, 0, 0};
    int m_scaleMode = tdgraph::kScaleChannelAuto;
    float m_scaleMin = 0.0f, m_scaleMax = 1.0f;
    float m_panStep = 0.1f;
    CXYScaleLine m_lines[3];
    CXYItem* m_captured = nullptr;   // not owned
};
