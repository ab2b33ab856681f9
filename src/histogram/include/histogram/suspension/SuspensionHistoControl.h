#pragma once
// The worksheet component "Vexlo.SuspensionHistogram": the histogram of
// damper velocity, symmetric about zero, with the bins beyond the
// high/low-speed boundary drawn lighter, the low-speed zone shaded and,
// per trace, the average velocity and the shares of high- and low-speed
// movement in each direction. A new one fills itself with the suspension
// maths' damper-velocity channels that exist. Velocities are set in in/s
// when the first trace's channel is shown in "in/s", else in mm/s.
#include <vector>

#include "histogram/histo/HistoControl.h"
#include "histogram/suspension/SuspensionStats.h"

constexpr char kSuspensionHistoTypeName[] = "Vexlo.SuspensionHistogram";

class CSuspensionHistoControl : public CHistoControl {
public:
    // The session's suspension maths, which make the damper velocities:
    // its settings page joins the properties dialog, and a confirmed dialog
    // makes the maths compute again. Installed by the analysis plug-in.
    struct MathsPages {
        void (*add)(CSuspensionHistoControl* histogram, CVxlPagedDialog* dialog);
        void (*confirmed)(CSuspensionHistoControl* histogram);
    };
    // None removes them; the caller keeps the table.
    static void SetMathsPages(const MathsPages* pages);

    // The settings' defaults.
    static constexpr float kMaxSpeedIn = 10.0f, kMaxSpeedMm = 200.0f;
    static constexpr float kBinWidthIn = 0.5f, kBinWidthMm = 10.0f;
    static constexpr float kHiLoSpeedIn = 1.0f, kHiLoSpeedMm = 25.0f;

    CSuspensionHistoControl();

    // IControl
    const char* GetTypeName() override { return kSuspensionHistoTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    // The channels page (velocities, gating, value axis) and the display
    // page.
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    int ShowProperties(HWND owner) override;
    int ShowPropertiesAtFirstPage(HWND owner) override;

    // Only velocity channels (quantity "m/s") that the histogram takes.
    bool AcceptsChannel(CChannel* channel) override;
    // The velocity axis from the settings, not from the data.
    void UpdateBinRange() override;
    // Bars and lines only: the table has no room for the key's figures.
    void CycleStyle() override;
    // High-speed bins lighter.
    COLORREF GetBarColor(CHistoTrace* trace, int bin, int output) override;
    // The key table of the statistics, and the value scale kept under it.
    RECT CalcTileKeyRect(HDC dc, int tile) override;
    // The trace whose key row is at the point: the key has two heading rows.
    int HitTestKey(int x, int y) override;
    void DrawTileKey(HDC dc, int tile, bool print) override;
    double CalcNiceScale(int mode, double count, double percent, double time) override;

    bool GetBumpPositive() const { return m_bumpPositive; }
    void SetBumpPositive(bool positive);
    float GetMaxSpeedIn() const { return m_maxSpeedIn; }
    float GetMaxSpeedMm() const { return m_maxSpeedMm; }
    float GetBinWidthIn() const { return m_binWidthIn; }
    float GetBinWidthMm() const { return m_binWidthMm; }
    float GetHiLoSpeedIn() const { return m_hiLoSpeedIn; }
    float GetHiLoSpeedMm() const { return m_hiLoSpeedMm; }
    // Speeds are kept positive; a bin width that is not above 0 is refused;
    // a boundary beyond the largest speed shown is lowered to it.
    void SetMaxSpeedIn(float value) { SetMaxSpeed(m_maxSpeedIn, value); }
    void SetMaxSpeedMm(float value) { SetMaxSpeed(m_maxSpeedMm, value); }
    void SetBinWidthIn(float value) { SetBinWidth(m_binWidthIn, value); }
    void SetBinWidthMm(float value) { SetBinWidth(m_binWidthMm, value); }
    void SetHiLoSpeedIn(float value) { SetHiLoSpeed(m_hiLoSpeedIn, value); }
    void SetHiLoSpeedMm(float value) { SetHiLoSpeed(m_hiLoSpeedMm, value); }
    bool IsImperial();
    // Velocities of a channel shown in "in/s" are set in inches.
    static bool IsImperialChannel(CChannel* channel);
    // The boundary of the current unit system.
    float GetHiLoSpeed();
    // One record per trace, in trace order, from the last update.
    const std::vector<SuspensionStats>& GetStatistics() const { return m_statistics; }
    bool GetDefaultChannelsAdded() const { return m_channelsAdded; }

    void AddDefaultChannels();
    void ComputeStatistics();

private:
    int KeyRows();
    int AfterProperties(int result);
    void SetMaxSpeed(float& setting, float value);
    void SetBinWidth(float& setting, float value);
    void SetHiLoSpeed(float& setting, float value);
    void ApplyVelocityAxis();
    void DrawGrid(HDC dc, const RECT& rect, int output) override;
    void DrawPlotExtras(HDC dc, const RECT& rect, int output) override;

    bool m_channelsAdded = false;
    bool m_bumpPositive = true;
    float m_maxSpeedIn = kMaxSpeedIn, m_maxSpeedMm = kMaxSpeedMm;
    float m_binWidthIn = kBinWidthIn, m_binWidthMm = kBinWidthMm;
    float m_hiLoSpeedIn = kHiLoSpeedIn, m_hiLoSpeedMm = kHiLoSpeedMm;
    std::vector<SuspensionStats> m_statistics;
};

namespace histo {
void RegisterSuspensionHistogram();
void UnregisterSuspensionHistogram();
} // namespace histo
