#pragma once
// The panes of the graph in display order, their shares of the container's
// height, the active pane, the background and grid under them, and their
// storage in the graph's chunk.
#include <windows.h>

#include <memory>
#include <ranges>
#include <vector>

#include "core/tstring.h"

class CXYControl;
class CXYGraph;
class CXYLayout;
class CXYMarker;
class CXYTrace;
class IChunkReader;
class IChunkWriter;

namespace tdgraph {
constexpr int kPlotLeftMargin = 52;    // the vertical axis column
constexpr int kPlotRightMargin = 16;   // the vertical scroll-bar column
} // namespace tdgraph

class CXYGraphContainer {
public:
    CXYGraphContainer(CXYControl* control, int traceLimit);
    virtual ~CXYGraphContainer();
    CXYGraphContainer(const CXYGraphContainer&) = delete;
    CXYGraphContainer& operator=(const CXYGraphContainer&) = delete;

    virtual void Clear();
    // A marker's line over every pane, and the same over the container's
    // height (flags 0: the cursors' spans).
    virtual void DrawMarker(HDC dc, CXYMarker* marker, bool print);
    virtual void DrawMarkerSpan(HDC dc, CXYMarker* marker, bool print);
    // Ranges drawn over the background, clipped to its plot.
    virtual void DrawRangeBands(HDC, const RECT&, bool) {}
    virtual void DrawBackground(HDC dc, bool print);
    virtual void AddGraphFlags(DWORD flags, DWORD high = 0);
    virtual void UpdateGraphs();

    int GetGraphCount() const { return static_cast<int>(m_panes.size()); }
    // The panes in display order, as plain pointers.
    auto GetGraphs() const
    {
        return m_panes | std::views::transform([](const std::unique_ptr<CXYGraph>& pane) { return pane.get(); });
    }
    int IndexOfGraph(const CXYGraph* pane) const;
    CXYGraph* GetFirstGraph() const { return m_panes.empty() ? nullptr : m_panes.front().get(); }
    CXYGraph* GetLastGraph() const { return m_panes.empty() ? nullptr : m_panes.back().get(); }
    CXYGraph* GetNextGraph(const CXYGraph* pane) const;
    CXYGraph* GetPreviousGraph(const CXYGraph* pane) const;
    int GetTraceLimit() const { return m_traceLimit; }
    void SetTraceLimit(int limit) { m_traceLimit = limit; }
    int GetTotalTraceCount() const;

    CXYGraph* FindGraphByName(const tstring& name) const;
    CXYGraph* FindGraphByTraceName(const tstring& channelName) const;
    CXYTrace* FindTraceByName(const tstring& channelName) const;
    CXYGraph* FindGraphForUnit(const tstring& unit) const;
    CXYGraph* GraphAt(POINT point) const;
    tstring MakeUniqueGraphName() const;

    // Takes the pane over and answers it; null (the pane gone) when its
    // traces would pass the trace limit.
    CXYGraph* AddGraph(std::unique_ptr<CXYGraph> pane, bool resize, bool atFront);
    // Unlists the pane and hands it back; null when it is not listed here.
    std::unique_ptr<CXYGraph> RemoveGraph(CXYGraph* pane, bool resize);
    void MoveGraphUp(CXYGraph* pane);
    void MoveGraphDown(CXYGraph* pane);
    void SetActiveGraph(CXYGraph* pane);
    CXYGraph* GetActiveGraph() const { return m_active; }
    void SetEqualExtents();
    void NormaliseExtents();
    // Arrangement -1 is the control's current one.
    bool SortGraphs(int arrangement);

    CXYLayout* GetLayout() const { return m_layout; }
    void SetLayout(CXYLayout* layout);
    const RECT& GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    RECT GetPlotRect() const;
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    void DrawHorizontalLine(HDC dc, int y) const;
    void DrawVerticalLine(HDC dc, int x) const;
    void DrawGraphs(int pass, HDC dc, bool print);
    void ShowDatumInKeys(bool shown);
    void InvalidateKeys();
    // Every main trace works its statistics over the view out again.
    void UpdateKeyStatistics();

    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* writer);

protected:
    CXYControl* m_control;   // not owned

private:
    std::vector<std::unique_ptr<CXYGraph>> m_panes;
    CXYGraph* m_active = nullptr;
    CXYLayout* m_layout = nullptr;    // not owned
    RECT m_rect{0, 0, 0, 0};
    bool m_shown = true;
    int m_traceLimit;
};
