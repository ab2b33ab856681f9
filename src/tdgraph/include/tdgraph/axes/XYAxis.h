#pragma once
// An axis keeps the full range its data can occupy and the view shown of it,
// maps values to pixels and back, and places its ticks and labels. Values
// are doubles: a time axis holds microseconds of logs that run for hours,
// where single precision would make the view and the cursor jitter.
#include <windows.h>

#include <vector>

#include "core/tstring.h"
#include "tdgraph/items/XYItem.h"

namespace tdgraph {
// Pending bits of the axes.
constexpr DWORD kAxisTicksStale = 0x10000;
constexpr DWORD kAxisRebuild = 0x80000;
constexpr DWORD kAxisShowAll = 0x100000;
constexpr DWORD kAxisShowDataExtent = 0x200000;
constexpr DWORD kAxisKeepView = 0x2000000;
constexpr DWORD kAxisDataRangeChanged = 0x4000000;
constexpr DWORD kAxisOffsetAxes = 0x8000000;

// The step between labelled ticks for a raw step: 1, 2 or 5 times a power of
// ten, taken to the nearest (or the next) of them.
double NiceStep(double raw, bool nearest);
// Rounds halves to even, as the axes place values on pixels.
int RoundHalfEven(double value);
} // namespace tdgraph

class CXYAxis : public CXYItem {
public:
    struct Label {
        int pixel;
        double value;
    };

    explicit CXYAxis(CXYControl* control) : CXYItem(control, tdgraph::kLayerAxis) {}

    void Draw(int, HDC, bool) override {}
    virtual void SetRect(const RECT& rect) { m_rect = rect; }
    virtual void Update();
    virtual double GetFullSpan() const { return m_fullMax - m_fullMin; }
    virtual void SetFullRange(double min, double max);
    double GetFullMin() const { return m_fullMin; }
    double GetFullMax() const { return m_fullMax; }
    double GetViewSpan() const { return m_viewMax - m_viewMin; }
    virtual void SetViewRange(double min, double max);
    double GetViewMin() const { return m_viewMin; }
    double GetViewMax() const { return m_viewMax; }
    // The view as a scroll bar shows it: where it starts within the full
    // range, and the length of the full range.
    double GetScrollPos() const { return m_viewMin - m_fullMin; }
    double GetScrollExtent() const { return GetFullSpan(); }
    virtual void SetViewStart(double min);
    void ShowValueAtPixel(double value, int pixel);
    virtual void ShowAll() { SetViewRange(m_fullMin, m_fullMax); }
    virtual int GetPixelLength() const = 0;
    virtual int GetLabelSpacing() const = 0;
    int ValueToPixel(double value) const;
    double PixelToValue(int pixel) const;

    const RECT& GetRect() const { return m_rect; }
    void AddFlags(DWORD flags) { m_flags |= flags; }
    void ClearFlags(DWORD flags) { m_flags &= ~flags; }
    DWORD GetFlags() const { return m_flags; }
    double GetZoomFraction() const { return GetFullSpan() > 0 ? GetViewSpan() / GetFullSpan() : 1.0; }
    void ScrollByPixels(int n) { ShowValueAtPixel(m_viewMin, n); }
    void ScrollByPixelsBack(int n) { ShowValueAtPixel(m_viewMin, -n); }
    void SetClamp(bool clamp) { m_clamp = clamp; }
    void CalcTicks();
    int GetDecimals() const { return m_decimals; }
    const std::vector<int>& GetMinorTicks() const { return m_minor; }
    const std::vector<Label>& GetLabels() const { return m_labels; }
    // Labels show the value minus (origin - origin offset).
    void SetOrigin(double origin, double offset)
    {
        if (origin != m_origin || offset != m_originOffset) m_flags |= tdgraph::kAxisTicksStale;
        m_origin = origin;
        m_originOffset = offset;
    }
    double GetOrigin() const { return m_origin; }
    double GetOriginOffset() const { return m_originOffset; }

protected:
    RECT m_rect{0, 0, 0, 0};
    DWORD m_flags = tdgraph::kAxisTicksStale;

private:
    double m_fullMin = 0.0, m_fullMax = 1.0;
    double m_viewMin = 0.0, m_viewMax = 0.0;
    bool m_clamp = true;
    int m_decimals = 0;
    std::vector<int> m_minor;
    std::vector<Label> m_labels;
    double m_origin = 0.0, m_originOffset = 0.0;
};
