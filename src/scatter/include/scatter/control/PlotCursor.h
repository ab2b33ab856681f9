#pragma once
// The scatter plot's cursor: its style, and the worksheet's "Cursor" marker
// that it shows and moves through the points (the marker of the port the
// plot's "Cursor" reference is bound to; the plot keeps no copy of it).
class CMarker;
class CPlotControl;
class CPlotMainTrace;
class CRange;
#include <windows.h>

namespace scatter {
// Cursor styles.
constexpr int kCursorNone = 0;
constexpr int kCursorCrossHairs = 1;
constexpr int kCursorDashedCrossHairs = 2;
constexpr int kCursorCross = 3;
} // namespace scatter

class CPlotCursor {
public:
    explicit CPlotCursor(CPlotControl* control) : m_control(control) {}

    int GetStyle() const { return m_style; }
    // Has the cursor layer drawn again.
    void SetStyle(int style);
    void CycleStyle();
    CMarker* GetCursorMarker();
    double GetCursorTime();
    // The cursor's offset from its own parent applied to the range.
    double GetCursorTimeIn(CRange* range);
    // Moves the shared marker and tells every display bound to it.
    void SetCursorTime(double time);
    void Draw(HDC dc, int tile, CPlotMainTrace* trace, int output);
    void BeginTracking(CPlotMainTrace* trace, int x, int y);
    void Track(CPlotMainTrace* trace, int x, int y);
    void EndTracking() { m_tracking = false; }
    bool IsTracking() const { return m_tracking; }

private:
    CPlotControl* m_control;   // not owned
    int m_style = scatter::kCursorCross;
    bool m_tracking = false;
};
