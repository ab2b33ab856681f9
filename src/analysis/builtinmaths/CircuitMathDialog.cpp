/*
 * Lets the user edit a circuit maths plugin's corrected speed and corrected distance settings on
 * two pages of one dialog. Each page loads the plugin's settings into its controls in OnInitPage,
 * enables controls to match the check boxes, and keeps edits to itself, flagged by m_modified,
 * until ApplyChanges writes them to the plugin. The dialog's Apply validates both pages before
 * either one writes, then notifies the edit context. Thresholds are held in SI units and the lag
 * in microseconds, so both are converted when shown and again when applied.
 */
#include "analysis/builtinmaths/CircuitMathDialog.h"

#include "BuiltinMathsStrings.h"
#include "MathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/profile/DelvarProfile.h"
#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/IEditMathContext.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlListBox.h"
#include "ui/controls/VxlStatic.h"

using builtinmaths::ValueOr;

namespace {

// Ratio between the stored lag, in microseconds, and the seconds shown in the edit: 0.25 on the
// page is 250000 in the plugin.
constexpr double kMicroseconds = 1000000.0;
constexpr int kApplyColumn = 2;
// UpdateEnables switches these as one group. A control added for the long G correction needs its
// name here, or it stays enabled while the correction is off.
constexpr const char* kLongGControls[] = {"LongGChanLabel",   "LongGChanSelect",  "BrakeGThresLabel", "BrakeGEdit",
                                          "BrakeGThresUnits", "LongGLagLabel",    "GSensorLagEdit",   "LongGLagUnits",
                                          "SpeedCorrThresLabel", "SpeedCorrEdit", "SpeedCorrThresUnits", "LongGDefaults"};

// The qualified call selects CMathItem's GetProfile, which serves as the channel profile here,
// rather than the plugin's own GetProfile, which OnReport uses as a CDelvarTrackProfile.
CChannelProfile* ProfileOf(CCircuitMathsPluginBase* plugin)
{
    return plugin->CMathItem::GetProfile();
}

// A name that the layout lacks is skipped, so callers can pass fixed lists of names without
// testing each one.
void Enable(CVxlPagedDialogLayoutPage& page, const char* name, bool on)
{
    if (IVxlWindow* window = page.FindControl(name)) window->SetEnabled(on);
}

// The result is false in every case, so a failed check in ValidateChanges can show its message and
// refuse in one return statement.
bool Warn(HWND owner, const wchar_t* text)
{
    ::MessageBoxW(owner, text, L"Warning", MB_OK);
    return false;
}

}  // namespace

// ---- the speed page ----

CCircuitSpeedPP::CCircuitSpeedPP(CCircuitMathsPluginBase* plugin)
    : CVxlPagedDialogLayoutPage(L"circuitmath_speed.ui"), m_plugin(plugin), m_threshold(plugin->GetSpeedCorrectionThreshold())
{
    SetLabel(L"Corrected Speed");
    // Each cast gives null if the layout has no such control or has one of another type, which is
    // why later code tests these pointers before using them.
    m_enable = dynamic_cast<CVxlCheckBox*>(FindControl("SpeedEnableChk"));
    m_fastest = dynamic_cast<CVxlCheckBox*>(FindControl("UseFastestChkBox"));
    m_list = dynamic_cast<CVxlCheckBox*>(FindControl("UseListChkBox"));
    m_longG = dynamic_cast<CVxlCheckBox*>(FindControl("LongGCorrection"));
    m_channel1 = dynamic_cast<CChannelEditText*>(FindControl("Chan1Select"));
    m_channel2 = dynamic_cast<CChannelEditText*>(FindControl("Chan2Select"));
    m_longGChannel = dynamic_cast<CChannelEditText*>(FindControl("LongGChanSelect"));
    m_brakeG = dynamic_cast<CVxlFloatEdit*>(FindControl("BrakeGEdit"));
    m_lag = dynamic_cast<CVxlFloatEdit*>(FindControl("GSensorLagEdit"));
    m_correction = dynamic_cast<CVxlFloatEdit*>(FindControl("SpeedCorrEdit"));
    // Unlike the control pointers, m_speeds is created here and so is used without null tests. Its
    // callback asks for a unit refresh after an edit, because the first channel in the list can
    // decide the unit of the correction threshold.
    m_speeds = std::make_unique<CSpeedChannelList>(
        this, dynamic_cast<CVxlListBox*>(FindControl("ChanList")), dynamic_cast<CVxlButton*>(FindControl("AddChanBtn")),
        dynamic_cast<CVxlButton*>(FindControl("RemoveChanBtn")), dynamic_cast<CVxlButton*>(FindControl("MoveUpChanBtn")),
        dynamic_cast<CVxlButton*>(FindControl("MoveDownChanBtn")), [this](bool edited) {
            if (edited) Changed(true);
            UpdateEnables();
        });
    for (CVxlCheckBox* box : {m_enable, m_longG})
        if (box) box->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnToggled));
    for (CVxlCheckBox* box : {m_fastest, m_list})
        if (box) box->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnMethodToggled));
    if (m_channel1) m_channel1->ChangedEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnChannel1Changed));
    for (CChannelEditText* edit : {m_channel2, m_longGChannel})
        if (edit) edit->ChangedEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnValueChanged));
    for (CVxlFloatEdit* edit : {m_brakeG, m_lag})
        if (edit) edit->ChangeEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnValueChanged));
    // This edit has its own handler because its text is in a unit that can change; the handler
    // keeps the SI value in m_threshold up to date.
    if (m_correction) m_correction->ChangeEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnThresholdChanged));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("LongGDefaults")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitSpeedPP::OnDefaults));
}

CCircuitSpeedPP::~CCircuitSpeedPP() = default;

void CCircuitSpeedPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    // Filling the controls can raise the same events as user edits. While this flag is set,
    // Changed and OnThresholdChanged return at once, so loading does not count as a modification.
    m_initialising = true;
    CChannelProfile* profile = ProfileOf(m_plugin);
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    // Null when there is no profile or no such unit; the brake threshold is then shown and stored
    // as the plain SI number.
    m_gUnit = units ? units->FindUnit("G") : nullptr;
    m_speedFilter = builtinmaths::FilterForUnit(profile, "m/s");
    m_accelerationFilter = builtinmaths::FilterForUnit(profile, "m/s/s");
    if (m_enable) m_enable->SetCheck(m_plugin->GetSpeedEnabled());
    if (m_fastest) m_fastest->SetCheck(m_plugin->GetUseFastest());
    if (m_list) m_list->SetCheck(m_plugin->GetUseList());
    if (m_longG) m_longG->SetCheck(m_plugin->GetLongGCorrection());
    if (auto* label = dynamic_cast<CVxlStatic*>(FindControl("CorrSpeedLabel")))
        label->SetLabel(L"Generate the 'Corr Speed' channel as follows :");
    const struct {
        CChannelEditText* edit;
        CQualifiedName name;
        CQuantityChannelFilter* filter;
    } edits[] = {{m_channel1, m_plugin->GetSpeedChannel1(), m_speedFilter.get()},
                 {m_channel2, m_plugin->GetSpeedChannel2(), m_speedFilter.get()},
                 {m_longGChannel, m_plugin->GetLongGChannel(), m_accelerationFilter.get()}};
    // The edits receive raw pointers to filters that the page's members hold, so a filter must not
    // be replaced while an edit still uses it.
    for (const auto& each : edits) {
        if (!each.edit) continue;
        each.edit->SetChannelProfile(profile);
        each.edit->SetChannelName(each.name);
        each.edit->SetChannelFilter(each.filter);
    }
    m_speeds->SetProfile(profile, m_speedFilter.get());
    m_speeds->SetNames(m_plugin->GetSpeedChannelList());
    if (m_brakeG) {
        m_brakeG->SetDecimalPlaces(2);
        // The plugin keeps the threshold in m/s/s, the unit in which the calculation reads long G.
        // Taking G as 9.81 m/s/s, a stored -1.0 appears as about -0.10.
        const float brake = m_plugin->GetBrakeGThreshold();
        m_brakeG->SetValue(m_gUnit ? m_gUnit->FromSI(brake) : brake);
    }
    if (m_lag) {
        m_lag->SetDecimalPlaces(3);
        m_lag->SetValue(static_cast<float>(m_plugin->GetGSensorLag() / kMicroseconds));
    }
    if (m_correction) m_correction->SetDecimalPlaces(2);
    // Must follow the check boxes, channel edits and list above, since the unit is looked up from
    // whichever source channel they now select. It also puts the first value into the correction
    // edit.
    UpdateSpeedUnit();
    m_initialising = false;
    // Cleared after loading, so that a page nobody has touched reports no changes when OnReport
    // asks.
    m_modified = false;
    UpdateEnables();
}

// Finds the unit in which to show the correction threshold and rewrites the edit in it. The number
// always comes from the SI value in m_threshold, not from the old text, so switching channels
// repeatedly does not build up rounding errors. For example, 0.5 m/s reads 1.80 with a km/h
// channel and returns to 0.50 with an m/s one.
void CCircuitSpeedPP::UpdateSpeedUnit()
{
    CChannelProfile* profile = ProfileOf(m_plugin);
    CQualifiedName source;
    // The first wheel channel takes precedence when both methods are ticked. Otherwise the head of
    // the list is used, even if the list method itself is unticked.
    if (m_fastest && m_fastest->GetCheck()) {
        if (m_channel1) source = m_channel1->GetChannelName();
    } else if (!m_speeds->GetNames().empty()) {
        source = m_speeds->GetNames().front();
    }
    CChannelDescriptor* descriptor = profile && source.IsValid() ? profile->FindDescriptor(source, nullptr) : nullptr;
    m_speedUnit = descriptor ? descriptor->GetUnit() : nullptr;
    // Reached when no channel is named, the profile does not know it, or it has no unit. If m/s
    // cannot be found either, the value is shown unconverted under a literal "m/s" label.
    if (!m_speedUnit) {
        IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
        m_speedUnit = units ? units->FindUnit("m/s") : nullptr;
    }
    if (auto* label = dynamic_cast<CVxlStatic*>(FindControl("SpeedCorrThresUnits")))
        label->SetLabel(m_speedUnit ? m_speedUnit->GetDisplay().c_str() : L"m/s");
    // OnInitPage calls this with the flag already set, so the old value is restored rather than
    // cleared; clearing it would end the suppression before loading is finished.
    const bool was = m_initialising;
    m_initialising = true;
    if (m_correction) m_correction->SetValue(m_speedUnit ? m_speedUnit->FromSI(m_threshold) : m_threshold);
    m_initialising = was;
}

// Works out the state of all dependent controls from the check boxes, so it can be called after
// any change and in any order. The master check box gates both methods, and the long G group also
// needs a method and its own box ticked.
void CCircuitSpeedPP::UpdateEnables()
{
    const bool on = m_enable && m_enable->GetCheck();
    const bool fastest = on && m_fastest && m_fastest->GetCheck();
    const bool list = on && m_list && m_list->GetCheck();
    // The wording follows the fastest box because, with both ticked, the list is only a fallback
    // for when the two wheel channels cannot be used.
    if (m_list)
        m_list->SetLabel(m_fastest && m_fastest->GetCheck() ? L"Other&wise, use the first available from :"
                                                            : L"&Use the first available from :");
    for (const char* name : {"CorrSpeedPanel", "CorrSpeedLabel", "UseFastestChkBox", "UseListChkBox", "GCorrectionPanel"})
        Enable(*this, name, on);
    for (const char* name : {"Chan1Select", "Chan2Select", "Chan1Label", "Chan2Label"}) Enable(*this, name, fastest);
    Enable(*this, "ChannelsLabel", list);
    m_speeds->UpdateEnables(list);
    // Long G correction works on the speed that one of the methods produces, so without a method
    // there is nothing to offer it for.
    const bool gOn = on && (fastest || list);
    Enable(*this, "LongGCorrection", gOn);
    for (const char* name : kLongGControls) Enable(*this, name, gOn && m_longG && m_longG->GetCheck());
}

// Pass true when the edit may have changed which channel supplies the threshold's unit; the
// threshold is then redisplayed without altering its SI value.
void CCircuitSpeedPP::Changed(bool unit)
{
    if (m_initialising) return;
    m_modified = true;
    if (unit) UpdateSpeedUnit();
}

int CCircuitSpeedPP::OnToggled(INT_PTR, INT_PTR, INT_PTR)
{
    Changed(false);
    UpdateEnables();
    return 0;
}

// Switching methods can move the unit's source from the first wheel channel to the list or back,
// so the unit is refreshed as well as the enables.
int CCircuitSpeedPP::OnMethodToggled(INT_PTR, INT_PTR, INT_PTR)
{
    Changed(true);
    UpdateEnables();
    return 0;
}

int CCircuitSpeedPP::OnChannel1Changed(INT_PTR, INT_PTR, INT_PTR)
{
    Changed(true);
    return 0;
}

int CCircuitSpeedPP::OnValueChanged(INT_PTR, INT_PTR, INT_PTR)
{
    Changed(false);
    return 0;
}

// Converts the typed number to SI at once, while the unit it was typed in is still current. With
// km/h shown, 3.6 becomes 1.0 in m_threshold.
int CCircuitSpeedPP::OnThresholdChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_initialising) return 0;
    // The fallback is the present threshold in the shown unit, so an edit that yields no value
    // converts back to what was already held.
    const float shown = ValueOr(m_correction, m_speedUnit ? m_speedUnit->FromSI(m_threshold) : m_threshold);
    const float si = m_speedUnit ? m_speedUnit->ToSI(shown) : shown;
    // An event that leaves the value as it was does not mark the page as modified.
    if (si != m_threshold) {
        m_threshold = si;
        m_modified = true;
    }
    return 0;
}

// Restores the same values that SetParams falls back to: -1.0 m/s/s, 0.5 m/s and no lag. The
// plugin does not see them until ApplyChanges runs.
int CCircuitSpeedPP::OnDefaults(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_brakeG) m_brakeG->SetValue(m_gUnit ? m_gUnit->FromSI(-1.0f) : -1.0f);
    m_threshold = 0.5f;
    // Shows the new threshold, so it has to come after the assignment. It suppresses change events
    // while writing, hence the explicit m_modified below.
    UpdateSpeedUnit();
    if (m_lag) m_lag->SetValue(0.0f);
    m_modified = true;
    return 0;
}

// Checks that the ticked options have the channels they need. A disabled page passes with anything
// in its controls, because ApplyChanges then stores nothing but the disabled state.
bool CCircuitSpeedPP::ValidateChanges()
{
    if (!m_enable || !m_enable->GetCheck()) return true;
    const bool fastest = m_fastest && m_fastest->GetCheck();
    const bool list = m_list && m_list->GetCheck();
    if (!fastest && !list) return Warn(m_hWnd, L"Select a method for calculating corrected speed.");
    // Both wheel channels are required even if the list is also ticked as a fallback. The test is
    // for a valid name, not for a channel that exists in the data.
    if (fastest && (!m_channel1 || !m_channel1->GetChannelName().IsValid() || !m_channel2 ||
                    !m_channel2->GetChannelName().IsValid()))
        return Warn(m_hWnd, L"Enter input wheel speed channels for calculating corrected speed by the fastest value method");
    if (list && m_speeds->GetNames().empty())
        return Warn(m_hWnd, L"Enter input wheel speed channels for calculating corrected speed using the channel list");
    if (m_longG && m_longG->GetCheck() && (!m_longGChannel || !m_longGChannel->GetChannelName().IsValid()))
        return Warn(m_hWnd, LoadResourceString(IDS_BUILTIN_ENTER_LONG_G).c_str());
    return true;
}

// Writes the page to the plugin and expects ValidateChanges to have passed. Settings of a part
// that is switched off are left as they were in the plugin, so they come back when it is switched
// on again.
void CCircuitSpeedPP::ApplyChanges()
{
    const bool on = m_enable && m_enable->GetCheck();
    m_plugin->SetSpeedEnabled(on);
    if (on) {
        if (m_fastest) m_plugin->SetUseFastest(m_fastest->GetCheck());
        if (m_list) m_plugin->SetUseList(m_list->GetCheck());
        if (m_channel1) m_plugin->SetSpeedChannel1(m_channel1->GetChannelName());
        if (m_channel2) m_plugin->SetSpeedChannel2(m_channel2->GetChannelName());
        m_plugin->SetSpeedChannelList(m_speeds->GetNames());
        const bool longG = m_longG && m_longG->GetCheck();
        m_plugin->SetLongGCorrection(longG);
        if (longG) {
            if (m_longGChannel) m_plugin->SetLongGChannel(m_longGChannel->GetChannelName());
            const float shown = ValueOr(m_brakeG, m_plugin->GetBrakeGThreshold());
            m_plugin->SetBrakeGThreshold(m_gUnit ? m_gUnit->ToSI(shown) : shown);
            // The fallback is brought to seconds first, so that one multiplication suits both it
            // and the typed value: 0.25 becomes 250000.
            m_plugin->SetGSensorLag(ValueOr(m_lag, static_cast<float>(m_plugin->GetGSensorLag() / kMicroseconds)) *
                                    kMicroseconds);
            // No conversion here, since m_threshold is already in SI whatever unit the edit shows.
            m_plugin->SetSpeedCorrectionThreshold(m_threshold);
        }
    }
    m_modified = false;
}

// ---- the distance page ----

CCircuitDistPP::CCircuitDistPP(CCircuitMathsPluginBase* plugin)
    : CVxlPagedDialogLayoutPage(L"circuitmath_dist.ui"), m_plugin(plugin)
{
    SetLabel(L"Corrected Distance");
    m_enable = dynamic_cast<CVxlCheckBox*>(FindControl("DistEnableChk"));
    m_stretch = dynamic_cast<CVxlCheckBox*>(FindControl("DistStretchCheck"));
    m_speedChannel = dynamic_cast<CChannelEditText*>(FindControl("CorrSpeedChanSelect"));
    m_maxPercent = dynamic_cast<CVxlFloatEdit*>(FindControl("MaxPctEdit"));
    for (CVxlCheckBox* box : {m_enable, m_stretch})
        if (box) box->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitDistPP::OnToggled));
    if (m_speedChannel) m_speedChannel->ChangedEvent.AppendHandler(MakeEventHandler(this, &CCircuitDistPP::OnValueChanged));
    if (m_maxPercent) m_maxPercent->ChangeEvent.AppendHandler(MakeEventHandler(this, &CCircuitDistPP::OnValueChanged));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("MaxPctDefault")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitDistPP::OnDefault));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("ReportBtn")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitDistPP::OnReport));
}

CCircuitDistPP::~CCircuitDistPP() = default;

// Loads the distance settings, or hides the stretch controls when the plugin cannot stretch laps.
// The modified flag is cleared last, after any events raised by filling the controls.
void CCircuitDistPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_initialising = true;
    CChannelProfile* profile = ProfileOf(m_plugin);
    m_speedFilter = builtinmaths::FilterForUnit(profile, "m/s");
    if (m_enable) m_enable->SetCheck(m_plugin->GetDistanceEnabled());
    if (auto* label = dynamic_cast<CVxlStatic*>(FindControl("CorrDistLabel")))
        label->SetLabel(FormatString(LoadResourceString(IDS_BUILTIN_GENERATE_DISTANCE).c_str(), L"Corr Dist").c_str());
    if (m_speedChannel) {
        m_speedChannel->SetChannelProfile(profile);
        m_speedChannel->SetChannelName(m_plugin->GetDistanceSpeedChannel());
        m_speedChannel->SetChannelFilter(m_speedFilter.get());
    }
    if (m_plugin->GetCanStretch()) {
        if (m_stretch) m_stretch->SetCheck(m_plugin->GetStretchLaps());
        if (m_maxPercent) {
            m_maxPercent->SetDecimalPlaces(1);
            m_maxPercent->SetValue(m_plugin->GetMaxStretchPercent());
        }
    } else {
        // The controls stay in the layout and keep their pointers, so ApplyChanges has to test
        // GetCanStretch itself before storing anything from them.
        for (const char* name : {"DistStretchPanel", "DistStretchCheck", "MaxPctLabel", "MaxPctEdit", "MaxPctDefault", "ReportBtn"})
            if (IVxlWindow* window = FindControl(name)) window->SetVisible(false);
    }
    m_initialising = false;
    m_modified = false;
    UpdateEnables();
}

void CCircuitDistPP::UpdateEnables()
{
    const bool on = m_enable && m_enable->GetCheck();
    for (const char* name : {"CorrDistPanel", "CorrSpeedChanSelect", "CorrDistLabel"}) Enable(*this, name, on);
    // The stretch controls were hidden in OnInitPage, so their enabled state does not matter.
    if (!m_plugin->GetCanStretch()) return;
    for (const char* name : {"DistStretchPanel", "DistStretchCheck", "ReportBtn"}) Enable(*this, name, on);
    // The limit has a meaning only while stretching is ticked; the report button depends on the
    // master check box alone.
    const bool stretch = on && m_stretch && m_stretch->GetCheck();
    for (const char* name : {"MaxPctLabel", "MaxPctEdit", "MaxPctDefault"}) Enable(*this, name, stretch);
}

int CCircuitDistPP::OnToggled(INT_PTR, INT_PTR, INT_PTR)
{
    m_modified = true;
    UpdateEnables();
    return 0;
}

int CCircuitDistPP::OnValueChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_initialising) m_modified = true;
    return 0;
}

// The percentage is stored as shown, so 5.0 needs no conversion. This differs from the -1.0 that
// SetParams uses when saved settings hold no limit.
int CCircuitDistPP::OnDefault(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_maxPercent) m_maxPercent->SetValue(5.0f);
    m_modified = true;
    return 0;
}

// The report is made by the track profile from the plugin's settings, not from the controls, so
// pending edits have to be applied first. Cancelling leaves the edits pending and shows no report.
int CCircuitDistPP::OnReport(INT_PTR, INT_PTR, INT_PTR)
{
    // The speed page counts too, because Apply stores both pages and the distance may be computed
    // from the corrected speed.
    const bool modified = m_modified || (m_owner && m_owner->GetSpeedPage() && m_owner->GetSpeedPage()->IsModified());
    if (modified) {
        if (::MessageBoxW(m_hWnd,
                          L"Any new settings need to be applied before the lap report can be displayed.\n\nClick OK to apply the settings.",
                          L"Warning", MB_OKCANCEL) != IDOK)
            return 0;
        if (m_owner) m_owner->Apply();
    }
    if (CDelvarTrackProfile* profile = m_plugin->GetProfile())
        profile->ShowLapStretchReport(m_owner ? m_owner->GetHwnd() : m_hWnd);
    return 0;
}

// The speed channel is the one required input; the stretch options have no check of their own.
bool CCircuitDistPP::ValidateChanges()
{
    if (m_enable && m_enable->GetCheck() && (!m_speedChannel || !m_speedChannel->GetChannelName().IsValid()))
        return Warn(m_hWnd, LoadResourceString(IDS_BUILTIN_ENTER_DISTANCE_SPEED).c_str());
    return true;
}

// As on the speed page, switching the feature off keeps its other settings in the plugin.
void CCircuitDistPP::ApplyChanges()
{
    const bool on = m_enable && m_enable->GetCheck();
    m_plugin->SetDistanceEnabled(on);
    if (on) {
        if (m_speedChannel) m_plugin->SetDistanceSpeedChannel(m_speedChannel->GetChannelName());
        if (m_plugin->GetCanStretch()) {
            if (m_stretch) m_plugin->SetStretchLaps(m_stretch->GetCheck());
            m_plugin->SetMaxStretchPercent(ValueOr(m_maxPercent, m_plugin->GetMaxStretchPercent()));
        }
    }
    m_modified = false;
}

// ---- the dialog ----

CCircuitMathDialog::CCircuitMathDialog(CCircuitMathsPluginBase* plugin, IEditMathContext* context)
    : m_plugin(plugin), m_context(context)
{
    // The pages are not made here: the caller supplies them through SetSpeedPage and
    // SetDistancePage before showing the dialog, and Apply accepts that either may be absent.
    m_apply = GetButtonPanel().AddButton(kApplyButtonId, IDS_MATHS_APPLY, kApplyColumn);
    m_apply->ClickEvent.AppendHandler(MakeEventHandler(this, &CCircuitMathDialog::OnApplyClicked));
}

void CCircuitMathDialog::SetSpeedPage(CCircuitSpeedPP* page)
{
    m_speed = page;
    AddPage(page);
}

void CCircuitMathDialog::SetDistancePage(CCircuitDistPP* page)
{
    m_distance = page;
    // The distance page needs its owner to apply both pages and to see whether the speed page has
    // changes when a report is requested.
    page->SetOwner(this);
    AddPage(page);
}

// Stores both pages or neither. A false result means a page has refused and already shown its
// warning, with the plugin unchanged by this call.
bool CCircuitMathDialog::Apply()
{
    // Both checks come before the first write; otherwise a bad distance page would leave the new
    // speed settings half applied.
    if ((m_speed && !m_speed->ValidateChanges()) || (m_distance && !m_distance->ValidateChanges())) return false;
    if (m_speed) m_speed->ApplyChanges();
    if (m_distance) m_distance->ApplyChanges();
    CMathBlock* block = m_plugin->GetBlock();
    // Sent after both pages have written, so that a listener sees the complete settings. Without a
    // context or a block the settings are still stored, but nobody is told.
    if (m_context && block) m_context->OnMathsChanged(block->GetDataBlock());
    return true;
}

int CCircuitMathDialog::OnApplyClicked(INT_PTR, INT_PTR, INT_PTR)
{
    Apply();
    return 0;
}
