// The mixture map's display and colour pages, and the dialog that holds
// its three pages.
#include "scatter/mixture/MixtureMapPages.h"

#include <cmath>

#include "channels/controls/ChannelEditText.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "scatter/data/PlotData.h"
#include "display/pages/PageButtons.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/dialogs/VxlPagedResetDialog.h"

using namespace graphpages;

namespace {

constexpr wchar_t kDisplayLayout[] = L"mixturemapprops_display.ui";
constexpr UINT kLoadLegend = 12781;
constexpr UINT kLoadTab = 12779;
constexpr UINT kEnableLoad = 12780;
constexpr UINT kBinWidthRefused = 12782;
constexpr int kHelpId = 36;
constexpr float kDefaultInterval = 100;
constexpr int kDefaultLineWidth = 2;
// The same count and channel as in the map's ResetLoadSettings; the two sets of defaults have to
// change together.
constexpr int kLoadBands = 11;
constexpr wchar_t kLoadChannel[] = L"Throttle Pos";

float ValueOr(CVxlFloatEdit* edit, float fallback)
{
    // The edit throws when its text is not a number; the caller chooses what to use then.
    try {
        return edit->GetValue();
    } catch (const tstring::bad_format_exception&) {
        return fallback;
    }
}

} // namespace

// ---- display page ----

template <class T>
T* CMixtureMapDisplayPP::Named(const char* name)
{
    // Gives null both when the layout lacks the name and when the control is of another type.
    return dynamic_cast<T*>(FindControl(name));
}

CMixtureMapDisplayPP::CMixtureMapDisplayPP(CMixtureMapCtrl* map)
    : CPlotDisplayPP(map, kDisplayLayout), m_map(map), m_calcLabel(Named<CVxlStatic>("CalcPointEvery")),
      m_calcUnits(Named<CVxlStatic>("CalcUnits")), m_lineWidthLabel(Named<CVxlStatic>("LineWidthLabel")),
      m_calcEdit(Named<CVxlFloatEdit>("CalcEdit")), m_lineWidth(Named<CVxlIntEdit>("LineWidth"))
{
    if (m_calcEdit) m_calcEdit->SetDecimalPlaces(2);
    if (m_lineWidth) m_lineWidth->SetRange(1, 10);
    if (auto* legend = Named<CVxlCheckBox>("ShowColorLegend")) legend->SetLabel(LoadResourceString(kLoadLegend).c_str());
}

void CMixtureMapDisplayPP::OnInitPage()
{
    CPlotDisplayPP::OnInitPage();
    CRange* main = m_map->GetMainRange();
    // Comes before SetValue so that the interval is written with the decimals of the x channel.
    // With no main range or no such channel the unit is left blank.
    UpdateBinWidthUnits(main ? main->FindChannel(m_map->GetXChannel()) : nullptr);
    if (m_calcEdit) m_calcEdit->SetValue(m_map->GetTrendInterval());
    if (m_lineWidth) m_lineWidth->SetValue(m_map->GetTrendLineWidth());
    UpdateEnableState();
}

void CMixtureMapDisplayPP::UpdateEnableState()
{
    CPlotDisplayPP::UpdateEnableState();
    // The bin width and line width matter only to the trend line, so they are enabled just for the
    // two styles that draw it.
    const bool trend = Checked(Named<CVxlRadioButton>("LineOnly")) || Checked(Named<CVxlRadioButton>("LineAndPoints"));
    for (IVxlWindow* window :
         std::initializer_list<IVxlWindow*>{m_calcLabel, m_calcEdit, m_calcUnits, m_lineWidthLabel, m_lineWidth})
        Enable(window, trend);
}

void CMixtureMapDisplayPP::UpdateBinWidthUnits(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (m_calcEdit) {
        // The number is read before the decimals change and written back after, which shows it at
        // the new precision. Unreadable text is replaced by the map's current interval.
        const float shown = ValueOr(m_calcEdit, m_map->GetTrendInterval());
        m_calcEdit->SetDecimalPlaces(descriptor ? descriptor->GetDisplayDPS() : 2);
        m_calcEdit->SetValue(shown);
    }
    if (!m_calcUnits) return;
    tstring unit;
    if (channel) {
        unit = channel->GetUnitDisplay();
        // A channel that names no unit is labelled rpm; the label is empty only when there is no
        // channel.
        if (unit.empty()) unit = L"rpm";
    }
    m_calcUnits->SetLabel(unit.c_str());
}

// A bin width not above 0 would give no bins.
bool CMixtureMapDisplayPP::ValidateChanges()
{
    if (!CPlotDisplayPP::ValidateChanges()) return false;
    // The fallback of 0 makes unreadable text fail the same test as 0 or a negative width. A
    // layout without the field passes.
    if (!m_calcEdit || ValueOr(m_calcEdit, 0) > 0) return true;
    ::MessageBoxW(GetHwnd(), LoadResourceString(kBinWidthRefused).c_str(), L"Warning", MB_OK | MB_ICONWARNING);
    return false;
}

void CMixtureMapDisplayPP::ApplyToControl()
{
    CPlotDisplayPP::ApplyToControl();
    // Unreadable text keeps the map's interval, and SetTrendInterval itself also refuses values
    // not above 0.
    if (m_calcEdit) m_map->SetTrendInterval(ValueOr(m_calcEdit, m_map->GetTrendInterval()));
    if (m_lineWidth) {
        try {
            // Unreadable text leaves the map's width as it was.
            m_map->SetTrendLineWidth(m_lineWidth->GetValue());
        } catch (const tstring::bad_format_exception&) {
        }
    }
}

void CMixtureMapDisplayPP::ResetChanges()
{
    // Only the controls change here; the map keeps its settings until ApplyToControl.
    Check(Named<CVxlRadioButton>("TileAll"), true);
    Check(Named<CVxlRadioButton>("TileAverage"), false);
    Check(Named<CVxlRadioButton>("TileChannels"), false);
    Check(Named<CVxlCheckBox>("TileAllActive"), false);
    Check(Named<CVxlRadioButton>("AutoCols"), true);
    Check(Named<CVxlRadioButton>("ManualCols"), false);
    Check(Named<CVxlCheckBox>("ShowCaption"), false);
    if (auto* caption = Named<CVxlEdit>("Caption")) caption->SetText(tstring());
    Enable(Named<CVxlStatic>("CaptionLabel"), false);
    Enable(Named<CVxlEdit>("Caption"), false);
    for (const char* name : {"ShowGridLines", "ShowColorLegend", "ShowColorBinSamples"})
        Check(Named<CVxlCheckBox>(name), true);
    if (m_calcEdit) m_calcEdit->SetValue(kDefaultInterval);
    if (m_lineWidth) m_lineWidth->SetValue(kDefaultLineWidth);
    // Three radio groups in one table, each with exactly one true: what is drawn, the point shape
    // and the point size.
    for (const auto& [name, on] : {std::pair{"PointsOnly", false}, {"LineOnly", false}, {"LineAndPoints", true},
                                   {"DSPoint", true}, {"DSSquare", false}, {"DSCircle", false}, {"DSSmall", false},
                                   {"DSMedium", true}, {"DSLarge", false}})
        Check(Named<CVxlRadioButton>(name), on);
    // Runs after the radio buttons are set, as it reads them: LineAndPoints is now on, so the
    // trend fields become enabled.
    UpdateEnableState();
}

// ---- colour page ----

CMixtureMapColorPP::CMixtureMapColorPP(CMixtureMapCtrl* map) : CPlotColorPP(map)
{
    m_label.Assign(kLoadTab);
    if (auto* enable = dynamic_cast<CVxlCheckBox*>(FindControl("EnableCheck")))
        enable->SetLabel(LoadResourceString(kEnableLoad).c_str());
}

void CMixtureMapColorPP::ResetChanges()
{
    if (auto* enable = dynamic_cast<CVxlCheckBox*>(FindControl("EnableCheck"))) enable->SetCheck(true);
    if (auto* channel = dynamic_cast<CChannelEditText*>(FindControl("Channel")))
        channel->SetChannelName(CQualifiedName(kLoadChannel));
    // The bands are reset on the page's working axis, with the same values as the map's
    // ResetLoadSettings.
    CEvenWidthBandAxis* axis = GetWorkingAxis();
    // Eleven load bands over 0 .. 100, in the colours the page had.
    axis->SetBandMode(1);
    axis->SetBandCount(kLoadBands);
    axis->SetCentredBands(true);
    axis->SetLessMinBand(false);
    axis->SetGreaterMaxBand(false);
    if (auto* bands = dynamic_cast<CEvenWidthBandsCtrl*>(FindControl("Band"))) {
        // The mode and limits are changed as one batch, and AxisToControls runs only after it has
        // closed.
        bands->BeginUpdate();
        bands->SetScaleMode(scatter::kScaleManual);
        bands->SetMinimum(0, false);
        bands->SetMaximum(100, false);
        bands->EndUpdate(true);
        bands->AxisToControls();
    }
    if (auto* options = dynamic_cast<CBandOptionsCtrl*>(FindControl("BandOptions"))) options->SetBandAxis(axis);
    Refresh();
    // Called by hand after the check box was set above, so that the page follows its new state.
    OnEnableClicked();
}

// ---- the dialog ----

CVxlPagedDialog* CMixtureMapCtrl::CreatePropertiesDialog()
{
    // The unique_ptr frees the dialog if adding a page throws; on success the caller takes it
    // over.
    auto dialog = std::make_unique<CVxlPagedResetDialog>();
    AddPropertyPages(dialog.get());
    return dialog.release();
}

void CMixtureMapCtrl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    auto* axis = new CMixtureMapAxisPP(this);
    auto* display = new CMixtureMapDisplayPP(this);
    axis->SetDisplayPage(display);
    AddPlotPages(dialog, axis, new CMixtureMapColorPP(this), display, kHelpId);
}
