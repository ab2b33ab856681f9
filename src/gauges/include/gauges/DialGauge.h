#pragma once
// The round dial: one channel's value at the cursor on a 270-degree scale
// with major and minor ticks and labels, shown by a pointer or an arc bar,
// with an indicator for the first overlay, colour bands on the face, a
// scale-factor text and the value line under the dial.
#include <memory>
#include <string>
#include <vector>

#include "gauges/Gauge.h"

class CDialGauge;

// Value to angle (radians): 225 degrees at the scale minimum, -45 at the
// maximum, at most 5 degrees beyond either end.
double DialAngle(double value, double lo, double hi);
// A point at radius r and angle a about the centre, truncated toward zero.
POINT DialPoint(POINT centre, double radius, double angle);

class CDialGeometry {
public:
    struct Tick {
        POINT from, to;
    };
    struct Label {
        POINT topLeft;
        tstring text;
    };
    struct BandSegment {
        RECT square;
        POINT start, end;
        COLORREF color;
    };

    explicit CDialGeometry(CDialGauge* dial);

    void Layout(const RECT& rect);
    void Draw(HDC dc, bool printing);

    int GetRadius() const { return m_radius; }
    POINT GetCentre() const { return m_centre; }
    float GetScaleMin() const { return m_lo; }
    float GetScaleMax() const { return m_hi; }
    const std::vector<Tick>& GetTicks() const { return m_ticks; }
    const std::vector<Label>& GetLabels() const { return m_labels; }
    const tstring& GetScaleFactorText() const { return m_scaleFactorText; }
    bool HasOverlay() const { return m_overlay != nullptr; }

private:
    COLORREF IndicatorColor(CGaugeData* data, bool main, float value, bool printing);
    void DrawScale(HDC dc, bool printing);
    void DrawPointer(HDC dc, CGaugeData* data, bool main, bool printing);
    void DrawBar(HDC dc, CGaugeData* data, bool main, bool printing);
    void DrawValueLine(HDC dc, bool printing);
    void AddBandSegments();

    CDialGauge* m_dial;            // not owned
    CGaugeData* m_main;            // not owned
    CGaugeData* m_overlay;         // not owned; null without an overlay shown
    bool m_indicatorColorBands;
    bool m_dialColorBands;
    int m_majorDivisions;
    int m_minorDivisions;
    int m_scaleExponent;
    int m_indicatorStyle;
    int m_colorBandStyle;
    float m_lo = 0.0f;
    float m_hi = 0.0f;
    int m_radius = 0;
    int m_tickRadius = 0;
    int m_barInner = 0;
    int m_barOuter = 0;
    POINT m_centre{0, 0};
    RECT m_dialRect{0, 0, 0, 0};
    tstring m_scaleFactorText;
    RECT m_scaleFactorRect{0, 0, 0, 0};
    RECT m_valueLineRect{0, 0, 0, 0};
    std::vector<Tick> m_ticks;
    std::vector<Label> m_labels;
    std::vector<BandSegment> m_bands;
};

class CDialGauge : public CMinMaxGauge {
public:
    static constexpr int kMinMajorDivisions = 2;
    static constexpr int kMaxMajorDivisions = 21;
    static constexpr int kMinMinorDivisions = 0;
    static constexpr int kMaxMinorDivisions = 9;

    CDialGauge();
    ~CDialGauge() override;

    const char* GetTypeName() override { return "Vexlo.Dial"; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    void CalcCaptionLayout() override;
    void DrawGauge(HDC dc, bool printing) override;
    void ResetSettings() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    COLORREF GetIndicatorColor() const { return m_indicatorColor; }
    void SetIndicatorColor(COLORREF color);
    bool GetOverrideColor() const { return m_overrideColor; }
    void SetOverrideColor(bool override);
    bool GetIndicatorColorBands() const { return m_indicatorColorBands; }
    void SetIndicatorColorBands(bool on);
    bool GetDialColorBands() const { return m_dialColorBands; }
    void SetDialColorBands(bool on);
    int GetMajorDivisions() const { return m_majorDivisions; }
    void SetMajorDivisions(int count);
    int GetMinorDivisions() const { return m_minorDivisions; }
    void SetMinorDivisions(int count);
    int GetScaleExponent() const { return m_scaleExponent; }
    void SetScaleExponent(int exponent);
    int GetIndicatorStyle() const { return m_indicatorStyle; }
    void SetIndicatorStyle(int style);
    int GetColorBandStyle() const { return m_colorBandStyle; }
    void SetColorBandStyle(int style);
    CDialGeometry* GetGeometry() const { return m_geometry.get(); }

private:

    COLORREF m_indicatorColor = RGB(0, 0, 0);
    bool m_overrideColor = false;
    bool m_indicatorColorBands = false;
    bool m_dialColorBands = true;
    int m_majorDivisions = 4;
    int m_minorDivisions = 5;
    int m_scaleExponent = 0;
    std::unique_ptr<CDialGeometry> m_geometry;
    int m_indicatorStyle = 0;
    int m_colorBandStyle = 1;
};
