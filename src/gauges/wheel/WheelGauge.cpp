/*
 * Draws a channel's value as a steering wheel that turns with it, with the value as text below
 * and, if overlays are shown, a second wheel for the first overlay. UpdateLayout discards and
 * rebuilds the CWheelGeometry objects when a flag in kRebuild is set, and CalcCaptionLayout then
 * gives them their rectangles. Each geometry copies polarity, band style and scale range when it
 * is made, so a change to these shows only after a rebuild. The value itself is read at every
 * draw, so a cursor move needs no new layout.
 */
#include "gauges/WheelGauge.h"

#include <algorithm>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "display/bands/ColorBand.h"
#include "gauges/GaugeDrawing.h"
#include "gauges/GaugeLine.h"
#include "gauges/WheelPages.h"
#include "platform/gdi/WindowDCs.h"
#include "tracks/Matrix3x3.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {

constexpr UINT kTypeDisplayName = 6232;
constexpr UINT kNameFormat = 6238;
constexpr float kQuarterTurn = 1.57079632679489661923f;
// Settings, colours, fonts, the gauge-data list, overlays, the Main range
// and a new size make the wheels anew.
constexpr DWORD kRebuild = kGaugeRelayout | kGaugeFonts | kGaugeSettings | kGaugeColors | kGaugeDataList | kGaugeOverlays |
                           kGaugeMainRange;

} // namespace

// ---- one wheel ----

CWheelGeometry::CWheelGeometry(CWheelGauge* gauge, CGaugeData* data, bool overlay)
    : m_gauge(gauge), m_data(data), m_overlay(overlay), m_banding(!overlay && gauge->GetBandsEnabled()),
      m_bandStyle(gauge->GetColorBandStyle()), m_inverse(gauge->GetInversePolarity())
{
    // If the gauge has no scale range to give, m_lo and m_hi keep their initial values.
    float lo = 0.0f, hi = 0.0f;
    if (gauge->GetScaleRange(lo, hi)) {
        m_lo = lo;
        m_hi = hi;
    }
}

// The bottom of the rectangle becomes a text strip one digit high, and the wheel is centred in
// what remains. For a square of 104 and a digit height of 14, the inset square runs from 2 to 102,
// the strip starts at 86, the centre is (52, 44), the radius min(50, 42) - 2 = 40 and the inner
// radius 36.
void CWheelGeometry::Layout(const RECT& rect)
{
    m_wheelRect = rect;
    ::InflateRect(&m_wheelRect, -2, -2);
    // Without a window the digit height stays 0 and the text strip shrinks to 2 pixels.
    SIZE zero{0, 0};
    if (HWND window = m_gauge->GetWindow()) {
        platform::ClientDC dc(window);
        platform::ScopedSelectObject font(dc, m_gauge->GetGaugeFont(false));
        ::GetTextExtentPoint32W(dc, L"0", 1, &zero);
    }
    m_valueRect = {m_wheelRect.left, m_wheelRect.bottom - zero.cy - 2, m_wheelRect.right, m_wheelRect.bottom};
    const int width = m_wheelRect.right - m_wheelRect.left;
    m_centre = {m_wheelRect.left + width / 2, m_wheelRect.top + (m_valueRect.top - m_wheelRect.top) / 2};
    // A rectangle too small for a wheel gives radius 0, not a negative one.
    m_radius = std::max(0, static_cast<int>(std::min(m_centre.x - m_wheelRect.left, m_valueRect.top - m_centre.y)) - 2);
    m_innerRadius = m_radius * 9 / 10;
    const int r2 = m_innerRadius;
    // The points are relative to the centre, with y growing downwards. An inner radius of 36 gives
    // e = 3; below 10, e is 0 and the spokes shrink to lines.
    const int e = r2 / 10;
    // A hub 4e wide with spokes e high to the left, the right and downwards.
    m_outline = {POINT{-e, r2}, {e, r2}, {2 * e, 2 * e}, {r2, e}, {r2, -e}, {2 * e, -2 * e}, {-2 * e, -2 * e}, {-r2, -e}, {-r2, e},
                 {-2 * e, 2 * e}};
    // Fills m_rotated with an upright wheel, so it holds usable points before the first value
    // arrives.
    Rotate(0.0f);
}

// Maps a value to an angle in radians, at most a quarter turn either way. With a scale of -90 to
// 90, the value 45 gives 45 * (pi/2) / -90, an eighth of a turn in the negative direction; inverse
// polarity makes it positive. A value of 200 is held at 90 and gives the full quarter. A value
// that is not finite counts as 0 and leaves the wheel upright.
float CWheelGeometry::TurnFor(float value) const
{
    float v = std::isfinite(value) ? value : 0.0f;
    if (m_inverse && v != 0.0f) v = -v;
    // The turn is a quarter at the magnitude of the scale minimum. A minimum
    // of 0 would divide by zero: such a scale turns as if it reached as far
    // below 0 as its larger limit, and a scale without extent not at all.
    float lo = m_lo;
    // For a scale of 0 to 100 this makes lo -100, so 50 turns the wheel by an eighth.
    if (lo == 0.0f) lo = -std::max(std::fabs(m_lo), std::fabs(m_hi));
    if (lo == 0.0f || !std::isfinite(lo)) return 0.0f;
    const float limit = std::fabs(lo);
    v = std::clamp(v, -limit, limit);
    return v * kQuarterTurn / lo;
}

void CWheelGeometry::Rotate(float value)
{
    CMatrix3x3 turn;
    turn.SetRotation(TurnFor(value), m_centre);
    // Each turn starts from the unturned outline, so the rounding to whole pixels does not add up
    // from draw to draw.
    for (int i = 0; i < kPointCount; ++i) {
        float x = static_cast<float>(m_outline[i].x), y = static_cast<float>(m_outline[i].y);
        turn.TransformPoint(x, y);
        m_rotated[i] = {static_cast<LONG>(x), static_cast<LONG>(y)};
    }
}

COLORREF CWheelGeometry::GetDrawColor(bool printing) const
{
    const int output = printing ? 1 : 0;
    // The override colour applies to the main wheel alone. An overlay takes its data's colour, or
    // the gauge's foreground if the data has none.
    if (m_overlay || !m_gauge->GetOverrideColor()) {
        COLORREF color = 0;
        if (m_data && m_data->GetColor(output, color)) return color;
        return m_gauge->GetForeColor(output);
    }
    return m_gauge->GetWheelColor();
}

void CWheelGeometry::Draw(HDC dc, bool printing)
{
    const int output = printing ? 1 : 0;
    COLORREF background = m_gauge->GetFillColor(output);
    float value = 0.0f;
    // A value that cannot be read draws the wheel upright.
    if (!m_data->GetValue(value)) value = 0.0f;
    tstring text;
    m_data->GetValueText(text);
    Rotate(value);
    COLORREF wheel = GetDrawColor(printing);
    if (m_banding) {
        COLORREF band = 0;
        // Style 0 puts the band's colour on the wheel and its text, other styles put it behind
        // them. A value that no band covers leaves both colours as they were.
        if (m_gauge->GetColorBands()->GetColorForValue(value, band)) (m_bandStyle == 0 ? wheel : background) = band;
    }
    {
        platform::Brush brush(::CreateSolidBrush(background));
        ::FillRect(dc, &m_wheelRect, brush.Handle());
    }
    // A scale without extent gets no wheel, just the background and the text.
    if (m_lo != m_hi) {
        const int cx = m_centre.x, cy = m_centre.y, r = m_radius, r2 = m_innerRadius;
        {
            CSolidPenBrush rim(dc, wheel, wheel);
            ::Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
        }
        {
            // The inner disc covers the middle of the filled outer one and leaves the rim: radii
            // of 40 and 36 give a ring about 4 pixels wide.
            CSolidPenBrush inside(dc, wheel, background);
            ::Ellipse(dc, cx - r2, cy - r2, cx + r2, cy + r2);
        }
        CSolidPenBrush spokes(dc, wheel, wheel);
        // The fill mode belongs to the caller's device context, so the old one is put back after
        // the polygon.
        const int mode = ::SetPolyFillMode(dc, WINDING);
        ::Polygon(dc, m_rotated.data(), kPointCount);
        ::SetPolyFillMode(dc, mode);
    }
    platform::ScopedSelectObject font(dc, m_gauge->GetGaugeFont(false));
    const CGaugeLine line(dc, m_data, text);
    const int width = m_valueRect.right - m_valueRect.left;
    // Text wider than the strip starts at the left edge, so its beginning stays in place.
    // Otherwise it is centred: 60 in a strip of 100 starts 20 pixels in.
    const int left = line.Width() < width ? m_valueRect.left + (width - line.Width()) / 2 : m_valueRect.left;
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF old = ::SetTextColor(dc, wheel);
    line.Draw(dc, left, m_valueRect.top, m_valueRect.top, output);
    ::SetTextColor(dc, old);
    ::SetBkMode(dc, mode);
}

// ---- CWheelGauge ----

CWheelGauge::CWheelGauge()
{
    SetBandsEnabled(false);
    SetDisplayTitleBar(true);
}

CWheelGauge::~CWheelGauge() = default;

tstring CWheelGauge::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CWheelGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

void CWheelGauge::SetWheelColor(COLORREF color)
{
    ChangeSetting(m_wheelColor, color, kGaugeColors);
}

void CWheelGauge::SetOverrideColor(bool override)
{
    ChangeSetting(m_overrideColor, override, kGaugeColors);
}

void CWheelGauge::SetInversePolarity(bool inverse)
{
    ChangeSetting(m_inversePolarity, inverse, kGaugeSettings);
}

void CWheelGauge::SetColorBandStyle(int style)
{
    ChangeSetting(m_colorBandStyle, style, kGaugeSettings);
}

void CWheelGauge::ResetSettings()
{
    CMinMaxGauge::ResetSettings();
    ScaleToDisplayRange();
}

bool CWheelGauge::Load(IChunkReader* reader)
{
    ResetSettings();
    // If the base class cannot load, the settings have already been reset.
    if (!CMinMaxGauge::Load(reader)) return false;
    COLORREF color = 0;
    if (reader->ReadColor("WheelColor", color)) SetWheelColor(color);
    bool flag = false;
    // The plain members are written without their setters. The single kGaugeSettings flag at the
    // end covers them, as it is part of kRebuild. A value missing from the chunk leaves its member
    // untouched.
    if (reader->ReadBool("OverrideColor", flag)) m_overrideColor = flag;
    if (reader->ReadBool("ColorBanding", flag)) SetBandsEnabled(flag);
    int style = 0;
    if (reader->ReadInt("ColorBandStyle", style)) m_colorBandStyle = style;
    if (reader->ReadBool("InversePolarity", flag)) m_inversePolarity = flag;
    AddUpdateFlags(kGaugeSettings);
    return true;
}

void CWheelGauge::Save(IChunkWriter* writer)
{
    CMinMaxGauge::Save(writer);
    // The names must match those in Load, or the setting is lost on the next reading.
    writer->WriteColor("WheelColor", m_wheelColor);
    writer->WriteBool("OverrideColor", m_overrideColor);
    writer->WriteBool("ColorBanding", GetBandsEnabled());
    writer->WriteInt("ColorBandStyle", m_colorBandStyle);
    writer->WriteBool("InversePolarity", m_inversePolarity);
}

bool CWheelGauge::BothWheelsShown()
{
    // The overlay wheel may exist while overlays are hidden; the main wheel then takes the whole
    // width.
    return m_mainWheel && m_overlayWheel && ShowsOverlays();
}

void CWheelGauge::UpdateLayout()
{
    if (GetUpdateFlags() & (kUpdateWidth | kUpdateHeight)) AddUpdateFlags(kGaugeRelayout);
    // Read after the line above, so that a changed size counts as a reason to rebuild.
    const DWORD flags = GetUpdateFlags();
    if (flags & kRebuild) {
        // The wheels hold plain pointers to gauge data, which a new data list may have replaced.
        // They go before the base class lays out, and CalcCaptionLayout does nothing while there
        // is no main wheel.
        m_mainWheel.reset();
        m_overlayWheel.reset();
        if (flags & kGaugeDataList) MarkGaugeDataChanged();
        CMinMaxGauge::UpdateLayout();
        if (CMainGaugeData* main = GetMainData()) {
            m_mainWheel = std::make_unique<CWheelGeometry>(this, main, false);
            if (COverlayGaugeData* overlay = main->GetFirstOverlay())
                m_overlayWheel = std::make_unique<CWheelGeometry>(this, overlay, true);
        }
        // The new wheels have no rectangles yet, so the layout has to run once more after they are
        // made.
        CalcCaptionLayout();
        ClearUpdateFlags(kRebuild);
    } else {
        CMinMaxGauge::UpdateLayout();
    }
    // A cursor move only repaints: the next draw turns the wheel anew.
    ClearUpdateFlags(kGaugeRangeContents | kGaugeCursor | kGaugeDatum);
}

void CWheelGauge::CalcCaptionLayout()
{
    CMinMaxGauge::CalcCaptionLayout();
    if (!m_mainWheel) return;
    const RECT body = GetDataRect();
    if (BothWheelsShown()) {
        // Both halves get the same whole width: a body of 101 pixels gives two wheels of 50 and
        // leaves the last column free.
        const int half = (body.right - body.left) / 2;
        m_mainWheel->Layout(RECT{body.left, body.top, body.left + half, body.bottom});
        m_overlayWheel->Layout(RECT{body.left + half, body.top, body.left + 2 * half, body.bottom});
    } else {
        m_mainWheel->Layout(body);
    }
}

void CWheelGauge::DrawGauge(HDC dc, bool printing)
{
    if (!m_mainWheel) return;
    if (BothWheelsShown()) m_overlayWheel->Draw(dc, printing);
    m_mainWheel->Draw(dc, printing);
}

void CWheelGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CMinMaxGauge::AddPropertyPages(dialog);
    auto* channel = new CWheelGaugeChannelsPP(this);
    auto* display = new CWheelGaugeDisplayPP(this);
    dialog->AddPage(channel);
    dialog->AddPage(display);
    dialog->AddPage(new CWheelGaugeColorBandsPP(this));
    SetGaugeDialogTitle(dialog, this);
    dialog->SetHelpId(kGaugeHelpId);
    // Linked both ways, so that the display page can ask the channel page for a channel that is
    // chosen but not yet applied.
    channel->SetDisplayPage(display);
    display->SetChannelPage(channel);
}
