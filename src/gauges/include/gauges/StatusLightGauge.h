#pragma once
// The status light: a box with a text that lights up while the channel's
// value at the cursor lies beyond a threshold (above it, or below it when
// active-low); a second light for the first overlay below it.
#include <memory>

#include "gauges/Gauge.h"

class CStatusLightGauge;

// One light, drawn for a gauge data.
class CStatusLight {
public:
    CStatusLight(CStatusLightGauge* gauge, CGaugeData* data, bool overlay);
    void Draw(HDC dc, RECT r, bool printing);
    const RECT& GetRect() const { return m_rect; }

private:
    CStatusLightGauge* m_gauge;   // not owned
    CGaugeData* m_data;           // not owned
    bool m_overlay;
    tstring m_text;
    RECT m_rect{0, 0, 0, 0};
};

class CStatusLightGauge : public CMinMaxGauge {
public:
    static constexpr RECT kInitialGrid{0, 0, 10, 10};

    CStatusLightGauge();
    ~CStatusLightGauge() override;

    const char* GetTypeName() override { return "Vexlo.Light"; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void Initialise() override;
    void DropChannel(CChannel* channel) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    void DrawGauge(HDC dc, bool printing) override;
    void ResetSettings() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    // On exactly when the value lies beyond the threshold; equal is off.
    bool IsActive(float value) const { return m_activeLow ? value < m_threshold : value > m_threshold; }

    COLORREF GetForegroundColor() const { return m_foreground; }
    void SetForegroundColor(COLORREF color);
    COLORREF GetBackgroundColor() const { return m_background; }
    void SetBackgroundColor(COLORREF color);
    bool GetOverrideColor() const { return m_overrideColor; }
    void SetOverrideColor(bool override);
    float GetThreshold() const { return m_threshold; }
    void SetThreshold(float threshold);
    bool GetActiveLow() const { return m_activeLow; }
    void SetActiveLow(bool activeLow);
    const tstring& GetStatusText() const { return m_statusText; }
    void SetStatusText(const tstring& text);
    CStatusLight* GetMainLight() const { return m_mainLight.get(); }
    CStatusLight* GetOverlayLight() const { return m_overlayLight.get(); }

private:
    COLORREF m_foreground = RGB(0, 0, 0);
    COLORREF m_background = RGB(255, 255, 255);
    bool m_overrideColor = false;
    float m_threshold = 0.0f;
    bool m_activeLow = false;
    tstring m_statusText;
    std::unique_ptr<CStatusLight> m_mainLight;
    std::unique_ptr<CStatusLight> m_overlayLight;
};
