#pragma once
// The key of a pane: one row per trace with the channel's name in the trace
// colour and its values at the cursor (and at the datum, with the
// difference, while the datum is shown), and the statistics of the trace
// over the view, drawn over the top of the plot on a translucent block.
#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "ui/window/BackBuffer.h"

class CRangeKeyItem;
class CXYGraph;
class CXYTrace;

namespace tdgraph {
// Formula symbols of the key.
constexpr int kSymbolMinimum = 1, kSymbolMaximum = 2, kSymbolAverage = 5, kSymbolAtCursor = 11, kSymbolAtDatum = 12,
              kSymbolDatumDifference = 13, kSymbolDifference = 16;
// "KeyMode": every pane's key (0), only the active pane's active trace (2),
// in the overlapped arrangement.
constexpr int kKeyModeAll = 0, kKeyModeActiveOnly = 2;
// Hover states of a row's statistics.
constexpr int kHoverMinimum = 1, kHoverMaximum = 2;
} // namespace tdgraph

// One value cell: a formatted value, or "N/A", with the swatch of the range
// the value belongs to.
struct CXYKeyValue {
    void SetValue(int decimals, double value);
    void SetNotAvailable();
    bool valid = false;
    double value = 0.0;
    tstring text = L"N/A";
    CRangeKeyItem* swatch = nullptr;   // not owned
};

class CXYKeyRow {
public:
    explicit CXYKeyRow(CXYTrace* trace) : m_trace(trace) {}
    CXYTrace* GetTrace() const { return m_trace; }
    // Plain part: A the trace at the cursor, B the compared range there.
    // Datum part: A again, then the trace at the datum.
    CXYKeyValue a, b;
    CXYKeyValue atDatum;
    bool hasCompared = false;
    // Statistics over the view: minimum and maximum with the times of their
    // samples, and the average; "N/A" while not valid.
    void SetStats(int decimals, double minimum, double minimumTime, double maximum, double maximumTime, double average);
    void ClearStats();
    bool statsValid = false;
    tstring minimumText = L"N/A", maximumText = L"N/A", averageText = L"N/A";
    double minimumTime = 0.0, maximumTime = 0.0;
    // The texts as drawn: name, then the value part.
    tstring GetValueText(bool datumShown, int decimals) const;
    // Hit areas, set when drawn.
    RECT nameRect{0, 0, 0, 0};
    RECT minimumRect{0, 0, 0, 0}, maximumRect{0, 0, 0, 0};
    int hover = 0;
    // Hidden rows (only the active trace's in the active-only key mode).
    bool visible = true;

private:
    CXYTrace* m_trace;   // not owned
};

class CXYGraphKey {
public:
    explicit CXYGraphKey(CXYGraph* pane) : m_pane(pane) {}

    CXYKeyRow* AddRow(CXYTrace* trace);
    void RemoveRow(CXYTrace* trace);
    void RemoveAllRows();
    CXYKeyRow* FindRow(const CXYTrace* trace) const;
    const std::vector<std::unique_ptr<CXYKeyRow>>& GetRows() const { return m_rows; }
    void SetDatumShown(bool shown);
    bool IsDatumShown() const { return m_datumShown; }
    // Counts hidden rows too: the layouts reserve the room.
    int GetHeight() const { return static_cast<int>(m_rows.size()) * (m_rowHeight + 1); }
    // The widths of one value column and of the name column, measured with
    // the key font when the key was last drawn (0 before).
    int GetValueWidth() const { return m_valueWidth; }
    int GetNameWidth() const { return m_nameWidth; }
    void Draw(HDC dc, bool print);
    // The visible row whose name lies under the point, or none.
    CXYKeyRow* RowAt(POINT point) const;
    // True when a visible row's name or a statistic lies under the point;
    // refreshes every row's hover state on the way.
    bool HitTest(POINT point);
    void ClearHover();
    // A double click on a minimum or maximum moves the cursor to its sample.
    bool OnStatisticDoubleClick(POINT point);

private:
    bool IsShown() const;
    void Repaint();
    // Rows that are drawn: all, or the active trace's in the active-only mode.
    void UpdateVisibility();
    bool UpdateHover(CXYKeyRow& row, POINT point);
    bool IsFirstKey() const;
    void DrawBackground(HDC dc, const RECT& block, COLORREF color);
    bool DrawSymbol(HDC dc, int symbol, int x, const RECT& cell, bool print);
    void DrawPlainValues(HDC dc, CXYKeyRow& row, RECT cell, int valueWidth, bool first, bool print);
    void DrawDatumValues(HDC dc, CXYKeyRow& row, RECT cell, int valueWidth, bool first, bool print);
    void DrawStatistics(HDC dc, CXYKeyRow& row, RECT cell, int valueWidth, bool first, bool print);
    void DrawPositionLine(HDC dc, double time, int symbol, bool print);

    CXYGraph* m_pane;   // not owned
    std::vector<std::unique_ptr<CXYKeyRow>> m_rows;
    bool m_datumShown = false;
    int m_rowHeight = 14;
    int m_valueWidth = 0, m_nameWidth = 0;
    // The translucent block behind the key, reused from draw to draw.
    CAlphaBackBuffer m_background{132};
};
