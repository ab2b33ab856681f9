#pragma once
// The key of a pane: one row per trace with the channel's name in the trace
// colour and its values at the cursor (and at the datum, with the
// difference, while the datum is shown), drawn over the top of the plot.
#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"

class CXYGraph;
class CXYTrace;

// One value cell: a formatted value, or "N/A".
struct CXYKeyValue {
    void SetValue(int decimals, double value);
    void SetNotAvailable();
    bool valid = false;
    double value = 0.0;
    tstring text = L"N/A";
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
    RECT nameRect{0, 0, 0, 0};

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
    int GetHeight() const { return static_cast<int>(m_rows.size()) * (m_rowHeight + 1); }
    void Draw(HDC dc, bool print);
    // The row whose name lies under the point, or none.
    CXYKeyRow* RowAt(POINT point) const;

private:
    CXYGraph* m_pane;   // not owned
    std::vector<std::unique_ptr<CXYKeyRow>> m_rows;
    bool m_datumShown = false;
    int m_rowHeight = 14;
};
