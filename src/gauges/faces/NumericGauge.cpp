/*
 * Paints a gauge that shows a value as centred text in a filled box, with a second box below it
 * for the first overlay when overlays are shown. UpdateLayout turns pending update flags into a
 * repaint. DrawGauge then divides the client area and hands each part to DrawBox, which settles
 * the colours, fills the box and draws the line of text. No text or colour is kept here between
 * paints, so both are fetched again on each draw.
 */
#include "gauges/NumericGauge.h"

#include "gauges/GaugePages.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "display/bands/ColorBand.h"
#include "gauges/GaugeDrawing.h"
#include "gauges/GaugeLine.h"

namespace {

constexpr UINT kTypeDisplayName = 6235;
constexpr UINT kNameFormat = 6241;
constexpr DWORD kRepaint = kUpdateWidth | kUpdateHeight | kGaugeRelayout | kGaugeFonts | kGaugeSettings | kGaugeColors |
                           kGaugeDataList | kGaugeOverlays | kGaugeMainRange;

int Square(int v)
{
    return v * v;
}

} // namespace

// Picks white or black, whichever lies farther from the band colour in squared RGB distance. Pure
// red is 65025 from black and 130050 from white, so its text is white; yellow has those two
// figures reversed and gets black text.
COLORREF ContrastTextColor(COLORREF band)
{
    const int r = GetRValue(band), g = GetGValue(band), b = GetBValue(band);
    const int dark = Square(r) + Square(g) + Square(b);
    const int light = Square(255 - r) + Square(255 - g) + Square(255 - b);
    return dark < light ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

tstring CNumericGauge::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CNumericGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

void CNumericGauge::UpdateLayout()
{
    // Read before the base call, so the tests below see the flags as they stood on entry, whatever
    // the base does with them.
    const DWORD flags = GetUpdateFlags();
    if (flags & kGaugeDataList) MarkGaugeDataChanged();
    CGauge::UpdateLayout();
    if (flags & kRepaint) Invalidate();
    ClearUpdateFlags(kRepaint | kGaugeRangeContents | kGaugeCursor | kGaugeDatum);
}

void CNumericGauge::DrawBox(HDC dc, const RECT& box, CGaugeData* data, bool printing)
{
    const int output = printing ? 1 : 0;
    platform::ScopedRectClip clip(dc, box);
    COLORREF brush = GetFillColor(output);
    COLORREF text = GetForeColor(output);
    tstring valueText;
    float value = 0.0f;
    if (data) {
        data->GetValueText(valueText);
        // When no value is to be had, the band lookup is skipped and the gauge's own fill and text
        // colours stay.
        if (data->GetValue(value)) {
            const CColorBand* band = GetColorBands()->FindBand(value);
            // A band colours the box whenever it holds the value, whether or
            // not banding is switched on.
            if (band && band->GetVisible()) {
                brush = band->GetColor();
                text = ContrastTextColor(brush);
            }
        }
    }
    {
        CSolidPenBrush paint(dc, brush, brush, true);
        ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    // With no gauge data the empty box is still painted, so the area never keeps old pixels.
    if (!data) return;
    platform::ScopedSelectObject font(dc, GetGaugeFont(false));
    const CGaugeLine line(dc, data, valueText);
    const int left = (box.left + box.right - line.Width()) / 2;
    const int top = (box.top + box.bottom - line.Height()) / 2;
    // The swatch is centred on the height of the text line, so it needs a top of its own.
    const int swatchTop = top + (line.Height() - CGaugeLine::kSwatchSize) / 2;
    const COLORREF old = ::SetTextColor(dc, text);
    line.Draw(dc, left, swatchTop, top, output);
    ::SetTextColor(dc, old);
}

void CNumericGauge::DrawGauge(HDC dc, bool printing)
{
    CMainGaugeData* main = GetMainData();
    COverlayGaugeData* overlay = main ? main->GetFirstOverlay() : nullptr;
    const bool showOverlay = overlay && ShowsOverlays();
    RECT r{};
    ::GetClientRect(GetWindow(), &r);
    if (GetDisplayTitleBar()) r.top += GetCaptionRect().bottom - GetCaptionRect().top;
    RECT box{r.left + 5, r.top + 5, r.right - 4, r.bottom - 4};
    // In a client area 100 high without a title bar, the upper box runs from 5 to 48 and the lower
    // one from 51 to 96.
    if (showOverlay) box.bottom = (r.top + r.bottom + 1) / 2 - 2;
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    DrawBox(dc, box, main, printing);
    if (showOverlay) DrawBox(dc, RECT{box.left, box.bottom + 3, box.right, r.bottom - 4}, overlay, printing);
    ::SetBkMode(dc, mode);
}

void CNumericGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CGauge::AddPropertyPages(dialog);
    auto* channel = new CGaugeChannelPP(this, L"numericgaugeprops_channels.ui");
    auto* display = new CGaugeDisplayPP(this);
    dialog->AddPage(channel);
    dialog->AddPage(display);
    dialog->AddPage(new CGaugeColorBandsPP(this, L"numericgaugeprops_color.ui"));
    SetGaugeDialogTitle(dialog, this);
    dialog->SetHelpId(kGaugeHelpId);
    // The two pages refer to each other, so they can be linked only once both exist.
    channel->SetDisplayPage(display);
    display->SetChannelPage(channel);
}
