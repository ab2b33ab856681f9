#pragma once
// The numeric axes of the scatter plot: a tick generator picks a major step
// from the series 0.01, 0.02, 0.05, 0.1, ... that keeps major ticks at least
// 32 pixels apart, lists the major and minor ticks (a fifth of a major step)
// inside the range, works out the label decimals, and maps values to pixel
// offsets along the axis and back. The horizontal and vertical kinds draw
// the axis line, ticks, labels and grid lines.
#include <windows.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/tstring.h"

class CCustomControl;

namespace scatter {
// Ticks this many pixels apart at the least.
constexpr int kMinTickSpacing = 32;
} // namespace scatter

// The mapping of values to pixel offsets along an axis: the nearest integer
// to length x (value - minimum) / span, halves to even; 0 on an empty or
// unusable range. Kept in a plain value so that loops over many points map
// without a call per point.
struct AxisPixelMap {
    double minimum = 0.0;
    double span = 0.0;
    int length = 0;

    int operator()(double value) const
    {
        if (!(span > 0) || !(span < kInfinity)) return 0;
        // rint rounds halves to even as nearbyint does, without saving the
        // floating-point state at every call.
        const double pixel = std::rint(length * (value - minimum) / span);
        // Far-off values stay far off without leaving what GDI can draw.
        if (!(pixel > -kFar)) return pixel != pixel ? 0 : -static_cast<int>(kFar);
        return pixel < kFar ? static_cast<int>(pixel) : static_cast<int>(kFar);
    }

private:
    static constexpr double kFar = 1 << 28;
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
};

class CPlotTicks {
public:
    explicit CPlotTicks(CCustomControl* control) : m_control(control) {}
    virtual ~CPlotTicks() = default;
    CPlotTicks(const CPlotTicks&) = delete;
    CPlotTicks& operator=(const CPlotTicks&) = delete;

    // Axis line, ticks and labels from the point (x, y); output 0 screen, 1 print.
    virtual void Draw(HDC dc, int x, int y, int output) = 0;
    // Grid lines across the plot rectangle at the major ticks.
    virtual void DrawGrid(HDC dc, const RECT& plot, int output) = 0;

    void SetRange(float minimum, float maximum)
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    void GetRange(float& minimum, float& maximum) const
    {
        minimum = m_minimum;
        maximum = m_maximum;
    }
    void SetLength(int pixels) { m_length = pixels; }
    int GetLength() const { return m_length; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);

    // Recomputes the tick lists and the label decimals from range and length.
    void Compute();
    // The nearest pixel offset of a value (halves to even); 0 on an empty
    // or unusable range.
    int ValueToPixel(double value) const { return GetPixelMap()(value); }
    AxisPixelMap GetPixelMap() const
    {
        return AxisPixelMap{m_minimum, static_cast<double>(m_maximum) - m_minimum, m_length};
    }
    double PixelToValue(double offset) const;
    // The tenth of the range that holds the value, 0 to 9 (the floor of
    // the tenths, clamped; none a number 0). Inline: the nearest-point
    // search asks it of every point.
    int GetCell(float value) const
    {
        const float tenths = (value - m_minimum) * 10.0f / (m_maximum - m_minimum);
        if (!(tenths >= 0.0f)) return 0;
        return tenths >= 9.0f ? 9 : static_cast<int>(tenths);
    }
    HFONT GetFont() const;

    int GetDecimals() const { return m_decimals; }
    const std::vector<float>& GetMajorTicks() const { return m_major; }
    const std::vector<float>& GetMinorTicks() const { return m_minor; }
    // A major tick's label: the value with the axis's decimals.
    tstring FormatLabel(float value) const;

protected:
    COLORREF Color(int kind, int output) const;
    // The axis font's metrics in the control's window; false without one.
    bool GetFontMetrics(TEXTMETRICW& metrics) const;
    CCustomControl* GetControl() const { return m_control; }

private:
    CCustomControl* m_control;   // not owned
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    int m_length = 0;
    int m_decimals = -1;
    bool m_visible = true;
    std::vector<float> m_minor;
    std::vector<float> m_major;
};

class CPlotHorzTicks : public CPlotTicks {
public:
    using CPlotTicks::CPlotTicks;
    void Draw(HDC dc, int x, int y, int output) override;
    void DrawGrid(HDC dc, const RECT& plot, int output) override;
    // The room the axis needs below the plot.
    int GetHeight() const;
};

class CPlotVertTicks : public CPlotTicks {
public:
    using CPlotTicks::CPlotTicks;
    void Draw(HDC dc, int x, int y, int output) override;
    void DrawGrid(HDC dc, const RECT& plot, int output) override;
    // The room the axis needs left of the plot.
    int GetWidth() const;
};
