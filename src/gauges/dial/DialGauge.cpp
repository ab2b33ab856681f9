/*
 * Keeps the settings of a round gauge, stores and reloads them, and hands layout and drawing to a
 * CDialGeometry. Setters go through ChangeSetting with an update flag, and UpdateLayout replaces
 * the geometry when a flag in kRebuild is raised. The geometry copies the divisions, styles and
 * band switches when it is made, so a change to one of them shows up only after a rebuild.
 * CalcCaptionLayout positions the geometry and DrawGauge paints it; both skip it while the pointer
 * is null, as it is without main gauge data.
 */
#include "gauges/DialGauge.h"

#include "gauges/DialPages.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include <algorithm>

#include "core/chunks/ChunkReader.h"

namespace {

constexpr UINT kTypeDisplayName = 6231;
constexpr UINT kNameFormat = 6237;
// Settings, colours, fonts, the gauge-data list, overlays and the Main range
// rebuild the geometry.
constexpr DWORD kRebuild = kGaugeFonts | kGaugeSettings | kGaugeColors | kGaugeDataList | kGaugeOverlays | kGaugeMainRange;

} // namespace

CDialGauge::CDialGauge()
{
    SetDisplayTitleBar(true);
}

CDialGauge::~CDialGauge() = default;

tstring CDialGauge::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CDialGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

void CDialGauge::SetIndicatorColor(COLORREF color)
{
    ChangeSetting(m_indicatorColor, color, kGaugeColors);
}

// When on, the indicator colour replaces the main channel's own colour. Colour bands, if enabled
// for the indicator, are still applied after it.
void CDialGauge::SetOverrideColor(bool override)
{
    ChangeSetting(m_overrideColor, override, kGaugeColors);
}

void CDialGauge::SetIndicatorColorBands(bool on)
{
    ChangeSetting(m_indicatorColorBands, on, kGaugeSettings);
}

void CDialGauge::SetDialColorBands(bool on)
{
    ChangeSetting(m_dialColorBands, on, kGaugeSettings);
}

void CDialGauge::SetMajorDivisions(int count)
{
    // At least two: the label values divide by it.
    ChangeSetting(m_majorDivisions, std::clamp(count, kMinMajorDivisions, kMaxMajorDivisions), kGaugeSettings);
}

// Counts the intervals between two major ticks, not the ticks: 4 gives three minor ticks, 1 gives
// none.
void CDialGauge::SetMinorDivisions(int count)
{
    ChangeSetting(m_minorDivisions, std::clamp(count, kMinMinorDivisions, kMaxMinorDivisions), kGaugeSettings);
}

// A power of ten that the labels are divided by: with 3, a value of 5000 is labelled 5 and the
// dial shows "x 1000".
void CDialGauge::SetScaleExponent(int exponent)
{
    ChangeSetting(m_scaleExponent, exponent, kGaugeSettings);
}

void CDialGauge::SetIndicatorStyle(int style)
{
    ChangeSetting(m_indicatorStyle, style, kGaugeSettings);
}

void CDialGauge::SetColorBandStyle(int style)
{
    ChangeSetting(m_colorBandStyle, style, kGaugeSettings);
}

void CDialGauge::ResetSettings()
{
    CMinMaxGauge::ResetSettings();
    ScaleToDisplayRange();
    RemoveAllBands();
}

// Every key is optional: when a read fails, the setter is not called and the member keeps the
// value it had after the reset.
bool CDialGauge::Load(IChunkReader* reader)
{
    ResetSettings();
    if (!CMinMaxGauge::Load(reader)) return false;
    COLORREF color = 0;
    if (reader->ReadColor("IndicatorColor", color)) SetIndicatorColor(color);
    int value = 0;
    if (reader->ReadInt("IndicatorStyle", value)) SetIndicatorStyle(value);
    // A stored 0 becomes 1, because AddBandSegments makes no segments for style 0.
    if (reader->ReadInt("ColorBandStyle", value)) SetColorBandStyle(value == 0 ? 1 : value);
    bool flag = false;
    if (reader->ReadBool("OverrideColor", flag)) m_overrideColor = flag;
    if (reader->ReadInt("MajorDivisions", value)) SetMajorDivisions(value);
    if (reader->ReadInt("MinorDivisions", value)) SetMinorDivisions(value);
    if (reader->ReadInt("ScaleExponent", value)) SetScaleExponent(value);
    if (reader->ReadBool("DialColorBands", flag)) SetDialColorBands(flag);
    if (reader->ReadBool("IndicatorColorBands", flag)) SetIndicatorColorBands(flag);
    return true;
}

// The key names and value types must match those in Load, or a saved setting is not found again.
void CDialGauge::Save(IChunkWriter* writer)
{
    CMinMaxGauge::Save(writer);
    writer->WriteColor("IndicatorColor", m_indicatorColor);
    writer->WriteInt("IndicatorStyle", m_indicatorStyle);
    writer->WriteInt("ColorBandStyle", m_colorBandStyle);
    writer->WriteBool("OverrideColor", m_overrideColor);
    writer->WriteInt("MajorDivisions", m_majorDivisions);
    writer->WriteInt("MinorDivisions", m_minorDivisions);
    writer->WriteInt("ScaleExponent", m_scaleExponent);
    writer->WriteBool("DialColorBands", m_dialColorBands);
    writer->WriteBool("IndicatorColorBands", m_indicatorColorBands);
}

void CDialGauge::UpdateLayout()
{
    // Colours count as a rebuild here because each band segment keeps a copy of its band's colour.
    UpdateFaceLayout(
        {kRebuild, kUpdateWidth | kUpdateHeight | kGaugeRelayout, 0}, [this] { m_geometry.reset(); },
        [this] {
            if (GetMainGaugeData()) m_geometry = std::make_unique<CDialGeometry>(this);
        });
}

void CDialGauge::CalcCaptionLayout()
{
    // The base class runs first, so GetDataRect is read after the captions have been laid out.
    CMinMaxGauge::CalcCaptionLayout();
    if (m_geometry) m_geometry->Layout(GetDataRect());
}

void CDialGauge::DrawGauge(HDC dc, bool printing)
{
    if (m_geometry) m_geometry->Draw(dc, printing);
}

void CDialGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CMinMaxGauge::AddPropertyPages(dialog);
    auto* channel = new CGaugeChannelPP(this);
    auto* display = new CDialGaugeDisplayPP(this);
    dialog->AddPage(channel);
    dialog->AddPage(display);
    dialog->AddPage(new CDialGaugeColorBandsPP(this));
    SetGaugeDialogTitle(dialog, this);
    // The channel and display pages refer to each other, so they are linked once both exist.
    channel->SetDisplayPage(display);
    display->SetChannelPage(channel);
}
