/*
 * Shows a value as a horizontal or vertical bar with its text, scale limits, colour bands and an
 * optional second bar for an overlay. UpdateLayout makes the bars, which copy the scale range but
 * ask the gauge for colours and origin at each draw. DrawGauge first lets DrawTextBlock write the
 * texts and return the area left over, then gives each bar its rectangle and draws it. CBar
 * handles the steps common to both directions, while its two subclasses convert values to pixels
 * along their own axis.
 */
#include "gauges/BarGauge.h"

#include "gauges/BarPages.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include <algorithm>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "display/bands/ColorBand.h"
#include "display/rangekey/RangeKey.h"
#include "gauges/GaugeDrawing.h"
#include "gauges/GaugeLine.h"

namespace {

constexpr UINT kTypeDisplayName = 6230;
constexpr UINT kNameFormat = 6236;
// Colours are missing from this set because the bars keep no copy of one; a colour change needs no
// new bars.
constexpr DWORD kRebuild = kGaugeFonts | kGaugeSettings | kGaugeOverlays | kGaugeMainRange | kGaugeDataList;

SIZE TextSize(HDC dc, const tstring& text)
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Puts the corners in order. A value below the origin gives a rectangle with swapped edges, which
// IntersectRect would treat as empty, so the bar would vanish.
RECT Normalised(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Fills only what lies inside the bar's one-pixel frame, so values beyond the scale cannot paint
// over the frame or its surroundings. When value and origin fall on the same pixel the overlap is
// empty and nothing is drawn.
void FillClipped(HDC dc, const RECT& fill, const RECT& bar, COLORREF color)
{
    RECT inside = bar;
    ::InflateRect(&inside, -1, -1);
    RECT r{};
    if (!::IntersectRect(&r, &fill, &inside)) return;
    platform::Brush brush(::CreateSolidBrush(color));
    ::FillRect(dc, &r, brush.Handle());
}

void Outline(HDC dc, const RECT& r, COLORREF color)
{
    platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
    platform::ScopedSelectObject selectPen(dc, pen.Handle());
    // Rectangle also fills its inside with the selected brush; the null brush keeps the bar
    // underneath visible.
    platform::ScopedSelectObject selectBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

} // namespace

// ---- bars ----

CBar::CBar(CBarGauge* gauge, CGaugeData* data, bool overlay) : RECT{0, 0, 0, 0}, m_gauge(gauge), m_data(data), m_overlay(overlay)
{
    // The range is read once, so a changed scale needs new bars, which is why kGaugeMainRange is
    // part of kRebuild. If GetScaleRange fails, the members keep their initial values.
    float min = 0.0f, max = 1.0f;
    if (gauge->GetScaleRange(min, max)) {
        m_min = min;
        m_max = max;
    }
}

// Gives the value the bar grows from. The flags are tested in a fixed order, so if several are
// set, minimum wins over maximum and maximum over middle. For a scale of -50 to 150 the middle is
// 50.
float CBar::Origin() const
{
    const int style = m_gauge->GetOriginStyle();
    if (style & CBarGauge::kOriginMin) return m_min;
    if (style & CBarGauge::kOriginMax) return m_max;
    if (style & CBarGauge::kOriginMiddle) return (m_min + m_max) / 2.0f;
    return 0.0f;
}

// Position of a value along the scale, 0 at the minimum and 1 at the maximum: on 0 to 200, 50
// gives 0.25. An empty range or a value that is not finite gives 0. The limits of -1 and 2 let a
// value lie up to one full length outside the bar, to be clipped later, while keeping the
// conversion to int within range: 1000 would give 5 and becomes 2.
double CBar::Share(float value) const
{
    if (m_max == m_min || !std::isfinite(value)) return 0.0;
    return std::clamp((static_cast<double>(value) - m_min) / (static_cast<double>(m_max) - m_min), -1.0, 2.0);
}

// Paints the frame and background, then the bar, then the band outlines, each over the one before.
// SetRect must have been called first, since the bar is its own rectangle.
void CBar::Draw(HDC dc, bool printing)
{
    const int output = printing ? 1 : 0;
    {
        CSolidPenBrush frame(dc, m_gauge->GetLineColor(output), m_gauge->GetFillColor(output));
        ::Rectangle(dc, left, top, right, bottom);
    }
    float value = 0.0f;
    m_data->GetValue(value);
    COLORREF color = m_gauge->GetBarColor(printing);
    // The gauge's bar colour is the fallback. An overlay takes the colour of its range key item if
    // it has one, and colour bands recolour only the main bar, by the band its value falls in, if
    // that band is visible.
    if (m_overlay) {
        if (CRangeKeyItem* item = m_data->GetRangeKeyItem()) color = item->GetColor(output);
    } else if (m_gauge->GetBandsEnabled()) {
        const CColorBand* band = m_gauge->GetColorBands()->FindBand(value);
        if (band && band->GetVisible()) color = band->GetColor();
    }
    DrawBar(dc, value, color);
    if (!m_gauge->GetColorBandLines()) return;
    for (const auto& band : m_gauge->GetColorBands()->GetBands()) {
        if (band->GetVisible()) DrawBand(dc, *band);
    }
}

int CHorizontalBar::ValueToPixel(float value) const
{
    return left + static_cast<int>((right - left) * Share(value));
}

void CHorizontalBar::DrawBar(HDC dc, float value, COLORREF color)
{
    FillClipped(dc, Normalised(ValueToPixel(Origin()), top, ValueToPixel(value), bottom), *this, color);
}

void CHorizontalBar::DrawBand(HDC dc, const CColorBand& band)
{
    // A band without a limit runs to the inside of the frame, and one that goes past the bar is
    // cut there. With a bar from 0 to 100 pixels and a scale of 0 to 200, a band of 150 to 250
    // runs from pixel 75 to 99.
    const int from = band.GetUseMin() ? std::max(ValueToPixel(band.GetMin()), static_cast<int>(left + 1)) : left + 1;
    const int to = band.GetUseMax() ? std::min(ValueToPixel(band.GetMax()), static_cast<int>(right - 1)) : right - 1;
    // Holds for bands outside the scale as well as for those too thin to show.
    if (from >= to) return;
    Outline(dc, RECT{from, top + 1, to, bottom - 1}, band.GetColor());
}

// Counts up from the bottom because y grows downwards: with top 10, bottom 210 and a scale of 0 to
// 200, the value 50 lies at 160.
int CVerticalBar::ValueToPixel(float value) const
{
    return bottom - static_cast<int>((bottom - top) * Share(value));
}

void CVerticalBar::DrawBar(HDC dc, float value, COLORREF color)
{
    FillClipped(dc, Normalised(left, ValueToPixel(Origin()), right, ValueToPixel(value)), *this, color);
}

void CVerticalBar::DrawBand(HDC dc, const CColorBand& band)
{
    // The lower limit has the larger y, so min and max swap roles compared with the horizontal
    // bar, and the band is empty when high is not above low.
    const int low = band.GetUseMin() ? std::min(ValueToPixel(band.GetMin()), static_cast<int>(bottom - 1)) : bottom - 1;
    const int high = band.GetUseMax() ? std::max(ValueToPixel(band.GetMax()), static_cast<int>(top + 1)) : top + 1;
    if (high >= low) return;
    Outline(dc, RECT{left + 1, high, right - 1, low}, band.GetColor());
}

// ---- CBarGauge ----

CBarGauge::CBarGauge()
{
    SetDisplayTitleBar(true);
    SetGridRect(kInitialGrid);
}

CBarGauge::~CBarGauge() = default;

tstring CBarGauge::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CBarGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

// The bar colour itself if the override is on, otherwise the main channel's colour for screen or
// printer.
COLORREF CBarGauge::GetBarColor(bool printing)
{
    COLORREF color = m_barColor;
    if (!m_overrideColor) {
        if (CGaugeData* main = GetMainGaugeData(); main && main->GetColor(printing ? 1 : 0, color)) return color;
        // Returns the member rather than color, which the failed GetColor may have changed.
        return m_barColor;
    }
    return color;
}

void CBarGauge::SetBarColor(COLORREF color)
{
    ChangeSetting(m_barColor, color, kGaugeColors);
}

void CBarGauge::SetOverrideColor(bool override)
{
    ChangeSetting(m_overrideColor, override, kGaugeColors);
}

void CBarGauge::SetColorBandLines(bool on)
{
    ChangeSetting(m_colorBandLines, on, kGaugeSettings);
}

void CBarGauge::SetCustomOrigin(float origin)
{
    ChangeSetting(m_customOrigin, origin, kGaugeSettings);
}

// Once a style is set, a request for 0 is ignored. Any other call raises the settings flag even if
// the style is the same, so the bars are rebuilt.
void CBarGauge::SetStyle(int style)
{
    if (style == 0 && m_style != 0) return;
    m_style = style;
    AddUpdateFlags(kGaugeSettings);
    Invalidate();
}

void CBarGauge::SetOriginStyle(int style)
{
    ChangeSetting(m_originStyle, style, kGaugeSettings);
}

// Colour bands are removed and both band switches turned off, so Load starts without bands left
// from earlier settings.
void CBarGauge::ResetSettings()
{
    CMinMaxGauge::ResetSettings();
    RemoveAllBands();
    SetBandsEnabled(false);
    SetColorBandLines(false);
}

bool CBarGauge::Load(IChunkReader* reader)
{
    ResetSettings();
    if (!CMinMaxGauge::Load(reader)) return false;
    COLORREF color = 0;
    // The key's presence carries the override switch: Save writes the colour only when the
    // override is on, so finding it turns the override on.
    if (reader->ReadColor("BarColor", color)) {
        SetBarColor(color);
        SetOverrideColor(true);
    }
    // Style and origin were stored as colour values.
    if (reader->ReadColor("Style", color)) SetStyle(static_cast<int>(color));
    if (reader->ReadColor("OriginStyle", color)) SetOriginStyle(static_cast<int>(color));
    float origin = 0.0f;
    if (reader->ReadFloat("CustomOrigin", origin)) SetCustomOrigin(origin);
    bool flag = false;
    if (reader->ReadBool("ColorBanding", flag)) SetBandsEnabled(flag);
    if (reader->ReadBool("ColorBandLines", flag)) SetColorBandLines(flag);
    return true;
}

void CBarGauge::Save(IChunkWriter* writer)
{
    CMinMaxGauge::Save(writer);
    if (m_overrideColor) writer->WriteColor("BarColor", m_barColor);
    // Must be written as colours, since Load reads these two keys with ReadColor and casts the
    // result back to int.
    writer->WriteColor("Style", static_cast<COLORREF>(m_style));
    writer->WriteColor("OriginStyle", static_cast<COLORREF>(m_originStyle));
    writer->WriteFloat("CustomOrigin", m_customOrigin);
    writer->WriteBool("ColorBanding", GetBandsEnabled());
    writer->WriteBool("ColorBandLines", m_colorBandLines);
}

// The direction is fixed when a bar is made, yet DrawTextBlock and DrawGauge ask IsHorizontal at
// every draw. The bars must therefore be remade whenever its answer changes, or texts and bars
// would be laid out along different axes.
std::unique_ptr<CBar> CBarGauge::MakeBar(CGaugeData* data, bool overlay)
{
    if (IsHorizontal()) return std::make_unique<CHorizontalBar>(this, data, overlay);
    return std::make_unique<CVerticalBar>(this, data, overlay);
}

void CBarGauge::UpdateLayout()
{
    // Colours are read at every draw.
    UpdateFaceLayout(
        {kRebuild, kGaugeRelayout, kGaugeColors},
        [this] {
            m_mainBar.reset();
            m_overlayBar.reset();
        },
        [this] {
            CMainGaugeData* main = GetMainData();
            // Without main data both bars stay null, and DrawGauge then paints nothing. The
            // overlay bar is made even while overlays are hidden; DrawGauge decides whether to
            // show it.
            if (!main) return;
            m_mainBar = MakeBar(main, false);
            if (COverlayGaugeData* overlay = main->GetFirstOverlay()) m_overlayBar = MakeBar(overlay, true);
        });
}

// Writes the value texts and the scale limits, and returns the part of area left for the bars. It
// needs m_mainBar, and m_overlayBar too if withOverlay is set. The gauge font must already be
// selected, because the texts are measured with it.
RECT CBarGauge::DrawTextBlock(HDC dc, RECT area, bool withOverlay, bool printing)
{
    const int output = printing ? 1 : 0;
    CGaugeData* main = m_mainBar->GetData();
    CGaugeData* overlay = withOverlay ? m_overlayBar->GetData() : nullptr;
    tstring mainText, overlayText;
    main->GetValueText(mainText);
    if (overlay) overlay->GetValueText(overlayText);
    const CGaugeLine mainLine(dc, main, mainText);
    const CGaugeLine overlayLine(dc, overlay, overlayText);
    const int places = main->GetDecimalPlaces();
    tstring minLabel, maxLabel;
    minLabel.Format(L"%.*f", places, static_cast<double>(m_mainBar->GetMin()));
    maxLabel.Format(L"%.*f", places, static_cast<double>(m_mainBar->GetMax()));
    const SIZE minSize = TextSize(dc, minLabel), maxSize = TextSize(dc, maxLabel);
    const COLORREF old = ::SetTextColor(dc, GetLineColor(output));
    if (IsHorizontal()) {
        const int height = std::max(mainLine.Height(), overlay ? overlayLine.Height() : 0);
        const int width = mainLine.Width() + (overlay ? 2 + overlayLine.Width() : 0);
        // The value line sits centred at the bottom. A shorter line is centred against the taller
        // one: in a row 20 high, a line of 14 starts 3 pixels down.
        const int lineTop = area.bottom - height;
        const int lineLeft = area.left + (area.right - area.left - width) / 2;
        int x = mainLine.Draw(dc, lineLeft, lineTop, lineTop + (height - mainLine.Height()) / 2, output);
        if (overlay) overlayLine.Draw(dc, x + 2, lineTop, lineTop + (height - overlayLine.Height()) / 2, output);
        // The limits appear together or not at all, each in the margin on its side of the value
        // line. In an area 200 wide with a line of 100, both margins are 50, so a label of 60
        // hides both.
        if (minSize.cx < lineLeft - area.left && maxSize.cx < area.right - (lineLeft + width)) {
            RECT strip{area.left, lineTop, area.right, area.bottom};
            ::DrawTextW(dc, minLabel.c_str(), -1, &strip, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
            ::DrawTextW(dc, maxLabel.c_str(), -1, &strip, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
        }
        area.bottom = lineTop - 2;
    } else {
        const int columnWidth = std::max(mainLine.Width(), overlay ? overlayLine.Width() : 0);
        const int columnHeight = mainLine.Height() + (overlay ? 2 + overlayLine.Height() : 0);
        // The values are stacked at the left, centred in height, which leaves room above for the
        // maximum and below for the minimum.
        const int columnTop = area.top + (area.bottom - area.top - columnHeight) / 2;
        const int columnRight = area.left + columnWidth;
        auto drawRow = [&](const CGaugeLine& line, int y) {
            line.Draw(dc, area.left, y, y, output);
        };
        drawRow(mainLine, columnTop);
        if (overlay) drawRow(overlayLine, columnTop + mainLine.Height() + 2);
        const int labelWidth = std::max(minSize.cx, maxSize.cx);
        int right = columnRight;
        // Again both limits must fit. With an area 200 high and a column of 60 there are 70 pixels
        // above and below; a column of 180 leaves 10, too little for labels 15 high.
        if (maxSize.cy < columnTop - area.top && minSize.cy < area.bottom - (columnTop + columnHeight)) {
            RECT top{area.left, area.top, area.left + labelWidth, area.top + maxSize.cy};
            RECT bottom{area.left, area.bottom - minSize.cy, area.left + labelWidth, area.bottom};
            ::DrawTextW(dc, maxLabel.c_str(), -1, &top, DT_SINGLELINE | DT_RIGHT);
            ::DrawTextW(dc, minLabel.c_str(), -1, &bottom, DT_SINGLELINE | DT_RIGHT);
            // Labels that were drawn can be wider than the values, and the bars must start to the
            // right of both. Labels left out take no room.
            right = std::max(right, static_cast<int>(area.left + labelWidth));
        }
        area.left = right + 2;
    }
    ::SetTextColor(dc, old);
    return area;
}

void CBarGauge::DrawGauge(HDC dc, bool printing)
{
    if (!m_mainBar) return;
    RECT area = GetDataRect();
    ::InflateRect(&area, -2, -2);
    // Selected before DrawTextBlock, whose measurements depend on it, and kept until the bars are
    // drawn.
    platform::ScopedSelectObject font(dc, GetGaugeFont(false));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const bool both = m_overlayBar && ShowsOverlays();
    area = DrawTextBlock(dc, area, both, printing);
    if (both) {
        RECT first = area, second = area;
        if (IsHorizontal()) {
            // Splits the area with a gap of 2 pixels, main bar on top or at the left. When the
            // rest is odd, the overlay gets the extra pixel: a height of 43 gives 20 and 21.
            first.bottom = area.top + (area.bottom - area.top - 2) / 2;
            second.top = first.bottom + 2;
        } else {
            first.right = area.left + (area.right - area.left - 2) / 2;
            second.left = first.right + 2;
        }
        m_overlayBar->SetRect(second);
        m_mainBar->SetRect(first);
        m_overlayBar->Draw(dc, printing);
        m_mainBar->Draw(dc, printing);
    } else {
        m_mainBar->SetRect(area);
        m_mainBar->Draw(dc, printing);
    }
    ::SetBkMode(dc, mode);
}

void CBarGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CMinMaxGauge::AddPropertyPages(dialog);
    auto* channel = new CGaugeChannelPP(this);
    auto* display = new CBarGaugeDisplayPP(this);
    dialog->AddPage(channel);
    dialog->AddPage(display);
    dialog->AddPage(new CBarGaugeColorBandsPP(this));
    SetGaugeDialogTitle(dialog, this);
    dialog->SetHelpId(kGaugeHelpId);
    // Each of the two pages is given a pointer to the other, which is possible only after both
    // have been created.
    channel->SetDisplayPage(display);
    display->SetChannelPage(channel);
}
