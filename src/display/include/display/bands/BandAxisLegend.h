#pragma once
// The colour key of a band axis inside a component: one 15-pixel row per
// band, highest on top, a swatch beside the border values (or the band
// centres), optionally with sample counts. A click on a swatch shows or
// hides the band; the context menu shows or hides them all.
#include <windows.h>
#include <vector>

class CManagedBandAxis;

class CBandAxisLegend {
public:
    static constexpr int kRowHeight = 15;
    static constexpr int kShowAllBands = 128;
    static constexpr int kHideAllBands = 129;

    explicit CBandAxisLegend(CManagedBandAxis* axis);
    virtual ~CBandAxisLegend() = default;

    void SetPrecision(int decimals) { m_precision = decimals; }
    void SetSampleCounts(const std::vector<int>& counts) { m_counts = counts; }
    // The owner sets left and top; the layout sets right and bottom.
    RECT& Rect() { return m_rect; }
    // With the owner's font selected into the context.
    void CalcLayout(HDC dc);
    void Draw(HDC dc);
    void Draw(HDC dc, COLORREF background, COLORREF frame);
    bool ToggleBandAt(int x, int y);
    bool TrackContextMenu(HWND window, int x, int y);
    int GetLabelWidth() const { return m_labelWidth; }

private:
    int TopPad() const;
    int RowTop(int band) const;
    void DrawWith(HDC dc, HBRUSH background, HPEN frame);

    RECT m_rect{0, 0, 0, 0};
    CManagedBandAxis* m_axis;   // not owned
    int m_precision = 0;
    int m_labelWidth = 0;
    std::vector<int> m_counts;
};

// "1" to "9" give 1 to 9, "0" 10, minus 11, equals 12, back-quote 0; -1
// for any other key.
int BandIndexFromKey(UINT virtualKey);
