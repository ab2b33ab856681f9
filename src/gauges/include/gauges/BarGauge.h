#pragma once
// The bar gauge: a horizontal or vertical bar growing from an origin (the
// scale minimum, maximum or middle) to the value at the cursor, with the
// value text, the scale limits, colour banding and band outlines; a second
// bar for the first overlay beside it.
#include <memory>

#include "gauges/Gauge.h"

class CBarGauge;
class CColorBand;

class CBar : public RECT {
public:
    CBar(CBarGauge* gauge, CGaugeData* data, bool overlay);
    virtual ~CBar() = default;

    void SetRect(const RECT& r) { static_cast<RECT&>(*this) = r; }
    void Draw(HDC dc, bool printing);
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    CGaugeData* GetData() const { return m_data; }
    // The pixel of a value along the bar (x or y), truncated toward zero.
    virtual int ValueToPixel(float value) const = 0;

protected:
    virtual void DrawBar(HDC dc, float value, COLORREF color) = 0;
    virtual void DrawBand(HDC dc, const CColorBand& band) = 0;
    float Origin() const;
    // The share of the scale a value lies at, limited so that far values
    // still give whole pixels beyond the bar (which the fill clips).
    double Share(float value) const;

    CBarGauge* m_gauge;   // not owned
    CGaugeData* m_data;   // not owned
    bool m_overlay;
    float m_min = 0.0f;
    float m_max = 1.0f;
};

class CHorizontalBar : public CBar {
public:
    using CBar::CBar;
    int ValueToPixel(float value) const override;

protected:
    void DrawBar(HDC dc, float value, COLORREF color) override;
    void DrawBand(HDC dc, const CColorBand& band) override;
};

class CVerticalBar : public CBar {
public:
    using CBar::CBar;
    int ValueToPixel(float value) const override;

protected:
    void DrawBar(HDC dc, float value, COLORREF color) override;
    void DrawBand(HDC dc, const CColorBand& band) override;
};

class CBarGauge : public CMinMaxGauge {
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    static constexpr int kOriginMin = 1;
    static constexpr int kOriginMax = 2;
    static constexpr int kOriginMiddle = 4;
    static constexpr RECT kInitialGrid{0, 0, 30, 10};

    CBarGauge();
    ~CBarGauge() override;

    const char* GetTypeName() override { return "Vexlo.Bar"; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    void DrawGauge(HDC dc, bool printing) override;
    void ResetSettings() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    COLORREF GetBarColor(bool printing);
    COLORREF GetOwnBarColor() const { return m_barColor; }
    void SetBarColor(COLORREF color);
    bool GetOverrideColor() const { return m_overrideColor; }
    void SetOverrideColor(bool override);
    bool GetColorBandLines() const { return m_colorBandLines; }
    void SetColorBandLines(bool on);
    float GetCustomOrigin() const { return m_customOrigin; }
    void SetCustomOrigin(float origin);
    int GetStyle() const { return m_style; }
    void SetStyle(int style);
    int GetOriginStyle() const { return m_originStyle; }
    void SetOriginStyle(int style);
    bool IsHorizontal() const { return (m_style & 1) != 0; }
    CBar* GetMainBar() const { return m_mainBar.get(); }
    CBar* GetOverlayBar() const { return m_overlayBar.get(); }

private:
    std::unique_ptr<CBar> MakeBar(CGaugeData* data, bool overlay);
    RECT DrawTextBlock(HDC dc, RECT area, bool withOverlay, bool printing);

    COLORREF m_barColor = RGB(0, 0, 0);
    bool m_overrideColor = false;
    bool m_colorBandLines = true;
    float m_customOrigin = 0.0f;
    int m_style = kHorizontal;
    int m_originStyle = kOriginMin;
    std::unique_ptr<CBar> m_mainBar;
    std::unique_ptr<CBar> m_overlayBar;
};
