#pragma once
// The steering wheel gauge: a rim with three spokes turned by the value at
// the cursor, the value line under it, colour banding of the wheel or its
// background, and a second wheel for the first overlay beside it.
#include <array>
#include <memory>

#include "gauges/Gauge.h"

class CWheelGauge;

class CWheelGeometry {
public:
    static constexpr int kPointCount = 10;
    using Outline = std::array<POINT, kPointCount>;

    CWheelGeometry(CWheelGauge* gauge, CGaugeData* data, bool overlay);

    void Layout(const RECT& rect);
    void Draw(HDC dc, bool printing);
    COLORREF GetDrawColor(bool printing) const;
    // The turn (radians, positive clockwise on screen) a value gives the
    // wheel: never more than a quarter turn, none when the scale gives no
    // magnitude to turn by.
    float TurnFor(float value) const;

    CGaugeData* GetData() const { return m_data; }
    const RECT& GetWheelRect() const { return m_wheelRect; }
    const RECT& GetValueRect() const { return m_valueRect; }
    POINT GetCentre() const { return m_centre; }
    int GetRadius() const { return m_radius; }
    int GetInnerRadius() const { return m_innerRadius; }
    const Outline& GetRotated() const { return m_rotated; }

private:
    void Rotate(float value);

    CWheelGauge* m_gauge;   // not owned
    CGaugeData* m_data;     // not owned
    bool m_overlay;
    bool m_banding;
    int m_bandStyle;
    bool m_inverse;
    float m_lo = 0.0f;
    float m_hi = 0.0f;
    RECT m_wheelRect{};
    RECT m_valueRect{};
    POINT m_centre{};
    int m_radius = 0;
    int m_innerRadius = 0;
    Outline m_outline{};
    Outline m_rotated{};
};

class CWheelGauge : public CMinMaxGauge {
public:
    CWheelGauge();
    ~CWheelGauge() override;

    const char* GetTypeName() override { return "Vexlo.Wheel"; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    void CalcCaptionLayout() override;
    void DrawGauge(HDC dc, bool printing) override;
    void ResetSettings() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    COLORREF GetWheelColor() const { return m_wheelColor; }
    void SetWheelColor(COLORREF color);
    bool GetOverrideColor() const { return m_overrideColor; }
    void SetOverrideColor(bool override);
    bool GetInversePolarity() const { return m_inversePolarity; }
    void SetInversePolarity(bool inverse);
    int GetColorBandStyle() const { return m_colorBandStyle; }
    void SetColorBandStyle(int style);

    CWheelGeometry* GetMainWheel() const { return m_mainWheel.get(); }
    CWheelGeometry* GetOverlayWheel() const { return m_overlayWheel.get(); }

private:
    bool BothWheelsShown();

    COLORREF m_wheelColor = RGB(128, 128, 128);
    bool m_overrideColor = false;
    bool m_inversePolarity = false;
    int m_colorBandStyle = 0;
    std::unique_ptr<CWheelGeometry> m_mainWheel;
    std::unique_ptr<CWheelGeometry> m_overlayWheel;
};
