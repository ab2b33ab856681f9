/*
 * Shows a status text in a coloured box whose colours change when the value counts as active. The
 * gauge holds the settings and builds one light for the main data and one for its first overlay;
 * the lights do the drawing and ask the gauge for fonts, colours and the active test. Setters
 * raise update flags, UpdateLayout rebuilds the lights from them, and DrawGauge places the lights
 * in the data area.
 */
#include "gauges/StatusLightGauge.h"

#include "gauges/StatusLightPages.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "core/chunks/ChunkReader.h"
#include "data/Channel.h"
#include "gauges/GaugeDrawing.h"
#include "gauges/GaugeLine.h"

namespace {

constexpr UINT kTypeDisplayName = 6233;
constexpr UINT kNameFormat = 6239;
// Changes that make the existing lights out of date. Lights take the status text and their data
// pointer when constructed, so a change to either must lead to new lights.
constexpr DWORD kRebuild = kGaugeFonts | kGaugeSettings | kGaugeColors | kGaugeOverlays | kGaugeMainRange | kGaugeDataList;

} // namespace

// ---- CStatusLight ----

CStatusLight::CStatusLight(CStatusLightGauge* gauge, CGaugeData* data, bool overlay)
    : m_gauge(gauge), m_data(data), m_overlay(overlay), m_text(gauge->GetStatusText())
{
}

// An inactive light has the gauge's fill with text in the channel colour. An active one swaps the
// two, or uses the gauge's own colour pair if the override is on: a red channel on a black fill
// turns into black text on red.
void CStatusLight::Draw(HDC dc, RECT r, bool printing)
{
    const int output = printing ? 1 : 0;
    float value = 0.0f;
    m_data->GetValue(value);
    platform::ScopedSelectObject font(dc, m_gauge->GetGaugeFont(false));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    ::InflateRect(&r, -2, -2);
    // Stored after the inset, so it is the rectangle that is really painted.
    m_rect = r;
    COLORREF channel = m_gauge->GetForeColor(output);
    // The colour comes from the main gauge data even when this light shows an overlay, so both
    // lights match. Without main data or a colour, the gauge's text colour is used.
    if (CGaugeData* main = m_gauge->GetMainGaugeData(); !main || !main->GetColor(output, channel))
        channel = m_gauge->GetForeColor(output);
    COLORREF background = m_gauge->GetFillColor(output);
    COLORREF text = channel;
    if (m_gauge->IsActive(value)) {
        if (m_gauge->GetOverrideColor()) {
            background = m_gauge->GetBackgroundColor();
            text = m_gauge->GetForegroundColor();
        } else {
            background = channel;
            text = m_gauge->GetFillColor(output);
        }
    }
    {
        platform::Brush brush(::CreateSolidBrush(background));
        ::FillRect(dc, &r, brush.Handle());
    }
    // Text wider than the light starts left of it when centred, and the clip keeps it off the
    // neighbouring area.
    platform::ScopedRectClip clip(dc, r);
    const CGaugeLine line(dc, m_data, m_text);
    const int left = r.left + (r.right - r.left - line.Width()) / 2;
    const int top = r.top + (r.bottom - r.top - line.Height()) / 2;
    const COLORREF old = ::SetTextColor(dc, text);
    line.Draw(dc, left, top, top, output);
    ::SetTextColor(dc, old);
    ::SetBkMode(dc, mode);
}

// ---- CStatusLightGauge ----

CStatusLightGauge::CStatusLightGauge() = default;
CStatusLightGauge::~CStatusLightGauge() = default;

tstring CStatusLightGauge::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CStatusLightGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

void CStatusLightGauge::Initialise()
{
    CMinMaxGauge::Initialise();
    SetGridRect(kInitialGrid);
}

void CStatusLightGauge::SetForegroundColor(COLORREF color)
{
    ChangeSetting(m_foreground, color, kGaugeColors);
}

void CStatusLightGauge::SetBackgroundColor(COLORREF color)
{
    ChangeSetting(m_background, color, kGaugeColors);
}

void CStatusLightGauge::SetOverrideColor(bool override)
{
    ChangeSetting(m_overrideColor, override, kGaugeColors);
}

void CStatusLightGauge::SetThreshold(float threshold)
{
    // An equal value returns before any flag is raised, so it does not cause the lights to be
    // rebuilt.
    if (threshold == m_threshold) return;
    m_threshold = threshold;
    AddUpdateFlags(kGaugeSettings);
}

void CStatusLightGauge::SetActiveLow(bool activeLow)
{
    if (activeLow == m_activeLow) return;
    m_activeLow = activeLow;
    AddUpdateFlags(kGaugeSettings);
}

void CStatusLightGauge::SetStatusText(const tstring& text)
{
    if (text == m_statusText) return;
    m_statusText = text;
    AddUpdateFlags(kGaugeSettings);
}

void CStatusLightGauge::DropChannel(CChannel* channel)
{
    // The light takes on the dropped channel's title as its text, replacing any text set earlier.
    // A null channel leaves the text alone but is still passed to the base.
    if (channel) SetStatusText(channel->GetTitle(false));
    CMinMaxGauge::DropChannel(channel);
}

void CStatusLightGauge::ResetSettings()
{
    CMinMaxGauge::ResetSettings();
    ScaleToDisplayRange();
}

bool CStatusLightGauge::Load(IChunkReader* reader)
{
    // Runs before anything is read, so a failed load still leaves the gauge reset and not as it
    // was.
    ResetSettings();
    if (!CMinMaxGauge::Load(reader)) return false;
    bool flag = false;
    // Values go through the setters so that the update flags are raised; a key that is absent
    // leaves its setting untouched.
    if (reader->ReadBool("OverrideColor", flag)) SetOverrideColor(flag);
    COLORREF color = 0;
    if (reader->ReadColor("ForegroundColor", color)) SetForegroundColor(color);
    if (reader->ReadColor("BackgroundColor", color)) SetBackgroundColor(color);
    tstring text;
    if (reader->ReadTString("StatusText", text)) SetStatusText(text);
    if (reader->ReadBool("ActiveLow", flag)) SetActiveLow(flag);
    float threshold = 0.0f;
    if (reader->ReadFloat("Threshold", threshold)) SetThreshold(threshold);
    return true;
}

void CStatusLightGauge::Save(IChunkWriter* writer)
{
    CMinMaxGauge::Save(writer);
    writer->WriteBool("OverrideColor", m_overrideColor);
    writer->WriteColor("BackgroundColor", m_background);
    writer->WriteColor("ForegroundColor", m_foreground);
    writer->WriteTString("StatusText", m_statusText);
    writer->WriteBool("ActiveLow", m_activeLow);
    writer->WriteFloat("Threshold", m_threshold);
}

void CStatusLightGauge::UpdateLayout()
{
    // The first function drops the lights and the second makes them again. They hold plain
    // pointers to the gauge data, so they must not be used after that data is replaced.
    UpdateFaceLayout(
        {kRebuild, kUpdateWidth | kUpdateHeight | kGaugeRelayout, 0},
        [this] {
            m_mainLight.reset();
            m_overlayLight.reset();
        },
        [this] {
            CMainGaugeData* main = GetMainData();
            // With no main data both lights stay empty, and DrawGauge then draws nothing.
            if (!main) return;
            m_mainLight = std::make_unique<CStatusLight>(this, main, false);
            // Made whether or not overlays are shown at the moment; DrawGauge decides that at each
            // paint.
            if (COverlayGaugeData* overlay = main->GetFirstOverlay())
                m_overlayLight = std::make_unique<CStatusLight>(this, overlay, true);
        });
}

void CStatusLightGauge::DrawGauge(HDC dc, bool printing)
{
    if (!m_mainLight) return;
    const RECT body = GetDataRect();
    if (m_overlayLight && ShowsOverlays()) {
        // Both lights get the same height, so an odd pixel row is left over at the bottom: a body
        // 101 high gives 0 to 50 and 50 to 100.
        const int half = (body.bottom - body.top) / 2;
        m_mainLight->Draw(dc, RECT{body.left, body.top, body.right, body.top + half}, printing);
        m_overlayLight->Draw(dc, RECT{body.left, body.top + half, body.right, body.top + 2 * half}, printing);
        return;
    }
    m_mainLight->Draw(dc, body, printing);
}

void CStatusLightGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CMinMaxGauge::AddPropertyPages(dialog);
    auto* channel = new CStatusLightChannelPP(this);
    auto* display = new CStatusLightDisplayPP(this);
    dialog->AddPage(channel);
    dialog->AddPage(display);
    SetGaugeDialogTitle(dialog, this);
    dialog->SetHelpId(kGaugeHelpId);
    // Linked last, since each page needs a pointer to the other.
    channel->SetDisplayPage(display);
    display->SetChannelPage(channel);
}
