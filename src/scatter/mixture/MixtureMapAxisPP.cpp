// The mixture map's axis page: lambda channels against engine speed, with
// the lambda settings and the gear-change filter in a panel below.
#include <cmath>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "scatter/data/PlotData.h"
#include "scatter/mixture/MixtureMapPages.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/UiFileLoader.h"

namespace {

constexpr wchar_t kPanelLayout[] = L"mixturemapprops_axis.ui";
constexpr UINT kEngineRpm = 12764;
constexpr UINT kLambda = 12763;
constexpr double kMicroseconds = 1e6;
constexpr wchar_t kEngineSpeed[] = L"Engine RPM";
constexpr wchar_t kPlainLambda[] = L"Lambda";
constexpr float kLambdaLow = 0.7f, kLambdaHigh = 1.2f;
// The gear controls that follow the "Enable Gear change filtering" box.
constexpr const char* kGearControls[] = {
    "MaxRPMRateLabel",      "MaxRPMRateThresEdit",  "MaxRPMRateUnitsLbl",      "MinRPMRateLabel",
    "MinRPMRateThresEdit",  "MinRPMRateUnitsLbl",   "GearChangeDelayLabel",    "GearChangeDelayEdit",
    "GearChangeDelayUnitsLbl", "RPMFilterTimeLabel", "RPMFilterTimeEdit",      "RPMFilterTimeUnitsLbl",
    "RPMRateDescription",   "GearChangeDefaults"};

// The edit's number; false while it holds none (the setting keeps its
// value then).
bool Read(CVxlFloatEdit* edit, float& value)
{
    // When GetValue throws, value keeps what the caller put in it; UpdateLambdaUnits relies on
    // this for its fallback.
    try {
        value = edit->GetValue();
        return std::isfinite(value);
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}

// Seconds typed as a float, to whole microseconds: 0.15 is 150000, not
// the float's 150000.006.
double Microseconds(float seconds)
{
    return std::round(static_cast<double>(seconds) * kMicroseconds);
}

void Show(CVxlFloatEdit* edit, int decimals, double value)
{
    edit->SetDecimalPlaces(decimals);
    edit->SetValue(static_cast<float>(value));
}

} // namespace

// ---- the panel ----

template <class T>
T* CMixtureMapAxisPP::CDataExtraProps::Control(const char* name)
{
    return LayoutControl<T>(m_loader->FindControl(name), this);
}

CMixtureMapAxisPP::CDataExtraProps::CDataExtraProps(CMixtureMapCtrl* map) : m_map(map)
{
    m_x.Assign(0);
    m_y.Assign(5);
    m_spanX.Assign(2);
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
    // The loader has to exist before the first Control call, which looks names up through it. The
    // names below must match those in the layout, because Load and Apply use the resulting
    // pointers without testing them.
    m_loader = std::make_unique<CUiFileLoader>(kPanelLayout, this);
    m_lambdaDelay = Control<CVxlFloatEdit>("LambdaDelayEdit");
    m_lambdaThreshold = Control<CVxlFloatEdit>("LambdaThresEdit");
    m_lambdaUnits = Control<CVxlStatic>("LambdaThresUnitsLbl");
    m_lambdaDefaults = Control<CVxlButton>("LambdaDefaults");
    m_gearChange = Control<CVxlCheckBox>("GearChange");
    m_maxRate = Control<CVxlFloatEdit>("MaxRPMRateThresEdit");
    m_minRate = Control<CVxlFloatEdit>("MinRPMRateThresEdit");
    m_gearDelay = Control<CVxlFloatEdit>("GearChangeDelayEdit");
    m_filterTime = Control<CVxlFloatEdit>("RPMFilterTimeEdit");
    m_gearDefaults = Control<CVxlButton>("GearChangeDefaults");
    WhenClicked(m_gearChange, this, &CDataExtraProps::EnableGear);
    WhenClicked(m_lambdaDefaults, this, &CDataExtraProps::LambdaDefaults);
    WhenClicked(m_gearDefaults, this, &CDataExtraProps::GearDefaults);
}

CMixtureMapAxisPP::CDataExtraProps::~CDataExtraProps() = default;

// Fills the panel from the map. The map holds its times in microseconds and the edits show
// seconds, so a delay of 150000 appears as 0.150.
void CMixtureMapAxisPP::CDataExtraProps::Load()
{
    Show(m_lambdaDelay, 3, m_map->GetLambdaDelay() / kMicroseconds);
    m_lambdaThreshold->SetValue(m_map->GetLambdaThreshold());
    m_gearChange->SetCheck(m_map->GetGearChangeFilter());
    Show(m_minRate, 0, m_map->GetMinRPMRateThreshold());
    Show(m_maxRate, 0, m_map->GetMaxRPMRateThreshold());
    Show(m_gearDelay, 3, m_map->GetGearChangeDelay() / kMicroseconds);
    Show(m_filterTime, 3, m_map->GetRPMFilterTime() / kMicroseconds);
    // The click handler is the other caller of EnableGear, so the gear controls are matched to the
    // loaded check state here.
    EnableGear();
}

// Each edit is read on its own: one without a usable number leaves its setting alone while the
// others are still stored. Times go back from seconds to microseconds, rates and the lambda
// threshold as typed.
void CMixtureMapAxisPP::CDataExtraProps::Apply()
{
    float value = 0;
    if (Read(m_lambdaDelay, value)) m_map->SetLambdaDelay(Microseconds(value));
    if (Read(m_lambdaThreshold, value)) m_map->SetLambdaThreshold(value);
    m_map->SetGearChangeFilter(m_gearChange->GetCheck());
    if (Read(m_minRate, value)) m_map->SetMinRPMRateThreshold(value);
    if (Read(m_maxRate, value)) m_map->SetMaxRPMRateThreshold(value);
    if (Read(m_gearDelay, value)) m_map->SetGearChangeDelay(Microseconds(value));
    if (Read(m_filterTime, value)) m_map->SetRPMFilterTime(Microseconds(value));
}

// Changes the edits only; the map receives the numbers when Apply reads them back, the delay then
// as 150000 microseconds.
void CMixtureMapAxisPP::CDataExtraProps::LambdaDefaults()
{
    m_lambdaDelay->SetValue(0.15f);
    m_lambdaThreshold->SetValue(0.5f);
}

// Like the lambda defaults, these reach the map through Apply. The check box that switches the
// filter keeps its state.
void CMixtureMapAxisPP::CDataExtraProps::GearDefaults()
{
    m_minRate->SetValue(-2500);
    m_maxRate->SetValue(2500);
    m_gearDelay->SetValue(0.5f);
    m_filterTime->SetValue(0.25f);
}

// The check box is not in kGearControls, so it stays usable and can switch the others on again. A
// listed name that the layout lacks is skipped.
void CMixtureMapAxisPP::CDataExtraProps::EnableGear()
{
    const bool on = m_gearChange->GetCheck();
    for (const char* name : kGearControls) {
        if (IVxlWindow* window = m_loader->FindControl(name)) window->SetEnabled(on);
    }
}

void CMixtureMapAxisPP::CDataExtraProps::UpdateLambdaUnits(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    // Starts from the map's threshold and lets a number already in the edit replace it, so one
    // typed but not yet applied survives a refill of the channel list. It is then shown again with
    // the channel's decimals, or two without a descriptor.
    float shown = m_map->GetLambdaThreshold();
    Read(m_lambdaThreshold, shown);
    Show(m_lambdaThreshold, descriptor ? descriptor->GetDisplayDPS() : 2, shown);
    tstring unit;
    // Without a channel the unit label is blank; a channel that has no display unit gets the
    // fallback text.
    if (channel) {
        unit = channel->GetUnitDisplay();
        if (unit.empty()) unit = L"LA";
    }
    m_lambdaUnits->SetLabel(unit.c_str());
}

// ---- the page ----

CMixtureMapAxisPP::CMixtureMapAxisPP(CMixtureMapCtrl* map) : CPlotAxisPP(map), m_map(map)
{
    // Relabels two controls that the base page has already made; one that is missing or of another
    // type is left as it is.
    if (auto* x = dynamic_cast<CVxlGroupBox*>(FindControl("XData"))) x->SetLabel(LoadResourceString(kEngineRpm).c_str());
    if (auto* y = dynamic_cast<CVxlStatic*>(FindControl("ChannelLabel"))) y->SetLabel(LoadResourceString(kLambda).c_str());
    // The panel becomes a child of the page, and m_extra remains the page's way to load, apply and
    // reset it.
    m_extra = new CDataExtraProps(map);
    AddChild(m_extra);
}

CMixtureMapAxisPP::~CMixtureMapAxisPP() = default;

void CMixtureMapAxisPP::OnInitPage()
{
    CPlotAxisPP::OnInitPage();
    // Load comes before the refill because UpdateLambdaUnits reads the threshold back from the
    // edit, which must hold the map's value by then.
    m_extra->Load();
    RefillList();
}

void CMixtureMapAxisPP::RefillList()
{
    CPlotAxisPP::RefillList();
    const auto& entries = GetEntries();
    // The first entry alone decides the threshold's unit and decimals, even when several lambda
    // channels are listed. An empty list passes null.
    m_extra->UpdateLambdaUnits(entries.empty() ? nullptr : FindEntryChannel(entries.front().get()));
}

void CMixtureMapAxisPP::OnXChannelChanged()
{
    CPlotAxisPP::OnXChannelChanged();
    // The bin width is measured along X, so its unit on the display page follows the X channel,
    // provided that page has been set.
    if (m_displayPage) m_displayPage->UpdateBinWidthUnits(GetXChannelObject());
}

void CMixtureMapAxisPP::ApplyChanges()
{
    CPlotAxisPP::ApplyChanges();
    m_extra->Apply();
    // Raised on every apply, whether or not a setting differs, and only after both the base page
    // and the panel have stored theirs.
    m_map->AddUpdateFlags(tdgraph::kUpdateMainData);
}

// What a new mixture map has: engine speed against the lambda channels
// the data has, lambda shown from 0.7 to 1.2.
void CMixtureMapAxisPP::ResetChanges()
{
    m_extra->GearDefaults();
    // Has to precede RefillList below, which takes the threshold from the edit: the default 0.5 is
    // then shown with the decimals of the new first channel.
    m_extra->LambdaDefaults();
    SetXChannel(kEngineSpeed, scatter::kScaleChannel);
    std::vector<tstring> lambdas = m_map->FindDefaultLambdaChannels();
    // Keeps the list from being empty when the data has no lambda channel, so the page still names
    // one to plot.
    if (lambdas.empty()) lambdas.push_back(kPlainLambda);
    ReplaceEntries(lambdas);
    SetYScale(scatter::kScaleManual, kLambdaLow, kLambdaHigh);
    // Runs after ReplaceEntries so that the threshold's unit and decimals come from the new first
    // entry and not from the replaced one.
    RefillList();
    UpdateButtons();
    NotifyColorPage();
}
