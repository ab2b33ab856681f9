/*
 * Edits the settings of the drag calculation: the list of speed channels, the wheel lift
 * correction and the distance alignment. The constructor finds the controls and connects their
 * events, OnInitDialog loads the plug-in's values, and ApplyChanges stores them again, converting
 * between the displayed and the stored units. The flag m_modified links the handlers: edits set
 * it, loading and applying clear it, and the report button consults it to ask for changes to be
 * applied first. UpdateEnables keeps the controls in step with the two switches.
 */
#include "analysis/builtinmaths/DragPropPage.h"

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/profile/DelvarProfile.h"
#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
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

constexpr int kHelpId = 21;
// The plug-in keeps its times in microseconds and the page shows seconds.
constexpr double kMicroseconds = 1000000.0;
// The long G controls, enabled with the correction.
constexpr const char* kLongGControls[] = {"NoGChanCorrection",   "LongGChanLabel",       "LongGChanSelect",
                                          "LongGLagLabel",       "GSensorLagEdit",       "LongGLagUnits",
                                          "WheelAccelThresLabel", "WheelAccelThresEdit", "WheelAccelThresUnits",
                                          "TimeLimitLabel",      "TimeLimitEdit",        "TimeLimitUnits",
                                          "LongGDefaults"};


// Shows a resource text with an OK button only, so there is no answer to return.
void Warn(HWND owner, unsigned text)
{
    ::MessageBoxW(owner, LoadResourceString(text).c_str(), L"Warning", MB_OK);
}

}  // namespace

CDragPropPage::CDragPropPage(CDragMathsPlugin* plugin, IEditMathContext* context)
    : CVxlLayoutDialog(L"dragmathprops.ui"), m_plugin(plugin), m_context(context)
{
    m_allowResize.Assign(false);
    m_defaultCX.Assign(200);
    m_defaultCY.Assign(120);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_BUILTIN_CORRECTED_CAPTION).c_str());
    // The qualified call is needed because GetProfile on the plug-in itself gives the drag
    // profile, while the quantity manager and the filters need the channel profile.
    CChannelProfile* profile = plugin->CMathItem::GetProfile();
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    m_speedFilter = builtinmaths::FilterForUnit(profile, "m/s");
    m_accelerationFilter = builtinmaths::FilterForUnit(profile, "m/s/s");
    // May stay null; the threshold is then shown and stored without conversion.
    m_gUnit = units ? units->FindUnit("G") : nullptr;
    m_onOff = dynamic_cast<CVxlCheckBox*>(FindControl("OnOff"));
    m_longG = dynamic_cast<CVxlCheckBox*>(FindControl("LongGCorrection"));
    m_straightLine = dynamic_cast<CVxlCheckBox*>(FindControl("NoGChanCorrection"));
    m_align = dynamic_cast<CVxlCheckBox*>(FindControl("AlignSplitsCheck"));
    m_longGChannel = dynamic_cast<CChannelEditText*>(FindControl("LongGChanSelect"));
    m_speedChannel = dynamic_cast<CChannelEditText*>(FindControl("CorrSpeedChanSelect"));
    m_lag = dynamic_cast<CVxlFloatEdit*>(FindControl("GSensorLagEdit"));
    m_threshold = dynamic_cast<CVxlFloatEdit*>(FindControl("WheelAccelThresEdit"));
    m_timeLimit = dynamic_cast<CVxlFloatEdit*>(FindControl("TimeLimitEdit"));
    // The list object works the five controls itself and reports back through the callback: true
    // after an edit, false when only the selection moved. Both cases refresh the buttons, but only
    // an edit counts as a change to apply.
    m_speeds = std::make_unique<CSpeedChannelList>(
        this, dynamic_cast<CVxlListBox*>(FindControl("ChanList")), dynamic_cast<CVxlButton*>(FindControl("AddChanBtn")),
        dynamic_cast<CVxlButton*>(FindControl("RemoveChanBtn")), dynamic_cast<CVxlButton*>(FindControl("MoveUpChanBtn")),
        dynamic_cast<CVxlButton*>(FindControl("MoveDownChanBtn")), [this](bool edited) {
            if (edited) m_modified = true;
            UpdateEnables();
        });
    // These two switch other controls on and off, so they have a handler that also refreshes the
    // enabled state.
    for (CVxlCheckBox* box : {m_onOff, m_longG})
        if (box) box->ClickEvent.AppendHandler(MakeEventHandler(this, &CDragPropPage::OnToggled));
    for (CVxlCheckBox* box : {m_straightLine, m_align})
        if (box) box->ClickEvent.AppendHandler(MakeEventHandler(this, &CDragPropPage::OnValueChanged));
    for (CChannelEditText* edit : {m_longGChannel, m_speedChannel})
        if (edit) edit->ChangedEvent.AppendHandler(MakeEventHandler(this, &CDragPropPage::OnValueChanged));
    for (CVxlFloatEdit* edit : {m_lag, m_threshold, m_timeLimit})
        if (edit) edit->ChangeEvent.AppendHandler(MakeEventHandler(this, &CDragPropPage::OnValueChanged));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("LongGDefaults")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CDragPropPage::OnDefaults));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("ReportBtn")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CDragPropPage::OnReport));
}

CDragPropPage::~CDragPropPage() = default;

bool CDragPropPage::OnInitDialog()
{
    const bool result = CVxlLayoutDialog::OnInitDialog();
    // Filling the controls can raise their change events; while this is set OnValueChanged ignores
    // them.
    m_initialising = true;
    CChannelProfile* profile = m_plugin->CMathItem::GetProfile();
    if (m_onOff) m_onOff->SetCheck(m_plugin->CMathItem::IsActive());
    if (auto* label = dynamic_cast<CVxlStatic*>(FindControl("CorrDistLabel")))
        label->SetLabel(FormatString(LoadResourceString(IDS_BUILTIN_GENERATE_DISTANCE).c_str(), L"Corr Dist").c_str());
    // The profile has to be there before the names, because the list looks up the channel titles
    // as it fills.
    m_speeds->SetProfile(profile, m_speedFilter.get());
    m_speeds->SetNames(m_plugin->GetSpeedChannelList());
    if (m_longGChannel) {
        m_longGChannel->SetChannelProfile(profile);
        m_longGChannel->SetChannelName(m_plugin->GetLongGChannel());
        m_longGChannel->SetChannelFilter(m_accelerationFilter.get());
    }
    if (m_threshold) {
        m_threshold->SetDecimalPlaces(2);
        const float threshold = m_plugin->GetWheelAccelThreshold();
        // Stored in m/s/s and shown in G where that unit is known: 9.8 appears as about 1.
        m_threshold->SetValue(m_gUnit ? m_gUnit->FromSI(threshold) : threshold);
    }
    if (m_timeLimit) {
        m_timeLimit->SetDecimalPlaces(1);
        // A stored 1500000 appears as 1.5.
        m_timeLimit->SetValue(static_cast<float>(m_plugin->GetTimeLimit() / kMicroseconds));
    }
    if (m_lag) {
        m_lag->SetDecimalPlaces(3);
        m_lag->SetValue(static_cast<float>(m_plugin->GetGSensorLag() / kMicroseconds));
    }
    if (m_longG) m_longG->SetCheck(m_plugin->GetLongGCorrection());
    if (m_straightLine) m_straightLine->SetCheck(m_plugin->GetStraightLineWithoutG());
    if (m_speedChannel) {
        m_speedChannel->SetChannelProfile(profile);
        m_speedChannel->SetChannelName(m_plugin->GetDistanceSpeedChannel());
        m_speedChannel->SetChannelFilter(m_speedFilter.get());
    }
    if (m_align) m_align->SetCheck(m_plugin->GetAlignSplits());
    m_initialising = false;
    // Cleared after the last control is filled, since OnToggled and the list's callback do not
    // test m_initialising.
    m_modified = false;
    UpdateEnables();
    return result;
}

void CDragPropPage::UpdateEnables()
{
    const bool on = m_onOff && m_onOff->GetCheck();
    // The correction's controls need both switches: with the main one off they are disabled even
    // if the correction is ticked.
    const bool g = on && m_longG && m_longG->GetCheck();
    for (const char* name : {"CorrSpeedPanel", "GCorrectionPanel", "CorrDistPanel"})
        if (IVxlWindow* window = FindControl(name)) window->SetEnabled(on);
    // The list decides about its own buttons, which also depend on the selected row.
    m_speeds->UpdateEnables(on);
    for (const char* name : kLongGControls)
        if (IVxlWindow* window = FindControl(name)) window->SetEnabled(g);
}

bool CDragPropPage::ValidateChanges()
{
    // The checks stop at the first problem, so one warning appears at a time. ApplyChanges does
    // not repeat them and relies on the caller having run them.
    if (m_speeds->GetNames().empty()) {
        Warn(m_hWnd, IDS_BUILTIN_ENTER_SPEED_LIST);
        return false;
    }
    if (!m_speedChannel || !m_speedChannel->GetChannelName().IsValid()) {
        Warn(m_hWnd, IDS_BUILTIN_ENTER_DISTANCE_SPEED);
        return false;
    }
    // The acceleration channel is demanded only while the correction is ticked, so a disabled
    // field cannot block the dialog.
    if (m_longG && m_longG->GetCheck() && (!m_longGChannel || !m_longGChannel->GetChannelName().IsValid())) {
        Warn(m_hWnd, IDS_BUILTIN_ENTER_LONG_G);
        return false;
    }
    return true;
}

void CDragPropPage::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (m_onOff) m_plugin->SetActive(m_onOff->GetCheck());
    m_plugin->SetSpeedChannelList(m_speeds->GetNames());
    const bool longG = m_longG && m_longG->GetCheck();
    m_plugin->SetLongGCorrection(longG);
    // With the correction off its other settings are not written, so the plug-in keeps the earlier
    // values for when it is switched on again.
    if (longG) {
        if (m_straightLine) m_plugin->SetStraightLineWithoutG(m_straightLine->GetCheck());
        if (m_longGChannel) m_plugin->SetLongGChannel(m_longGChannel->GetChannelName());
        // The fallback is divided and the result multiplied by the same constant, as ValueOr works
        // in the seconds of the control: 0.05 is stored as 50000.
        m_plugin->SetGSensorLag(ValueOr(m_lag, static_cast<float>(m_plugin->GetGSensorLag() / kMicroseconds)) * kMicroseconds);
        const float shown = ValueOr(m_threshold, m_plugin->GetWheelAccelThreshold());
        m_plugin->SetWheelAccelThreshold(m_gUnit ? m_gUnit->ToSI(shown) : shown);
        m_plugin->SetTimeLimit(ValueOr(m_timeLimit, static_cast<float>(m_plugin->GetTimeLimit() / kMicroseconds)) *
                               kMicroseconds);
    }
    if (m_speedChannel) m_plugin->SetDistanceSpeedChannel(m_speedChannel->GetChannelName());
    if (m_align) m_plugin->SetAlignSplits(m_align->GetCheck());
    // The plug-in now matches the controls, so the report can open without asking.
    m_modified = false;
}

int CDragPropPage::OnToggled(INT_PTR sender, INT_PTR, INT_PTR)
{
    // The switch itself changes nothing that needs applying first.
    if (reinterpret_cast<CVxlCheckBox*>(sender) != m_onOff) m_modified = true;
    UpdateEnables();
    return 0;
}

int CDragPropPage::OnValueChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // Only changes by the user count, not the values loaded by OnInitDialog.
    if (!m_initialising) m_modified = true;
    return 0;
}

int CDragPropPage::OnDefaults(INT_PTR, INT_PTR, INT_PTR)
{
    // Changes the controls only; the plug-in sees these values when they are applied. They are the
    // lag, threshold and time limit that SetParams also falls back on, here in display units.
    if (m_lag) m_lag->SetValue(0.0f);
    if (m_threshold) m_threshold->SetValue(m_gUnit ? m_gUnit->FromSI(9.8f) : 9.8f);
    if (m_timeLimit) m_timeLimit->SetValue(1.5f);
    // Set directly, so the change is recorded even if a control raises no event for a value set in
    // code.
    m_modified = true;
    return 0;
}

int CDragPropPage::OnReport(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_modified) {
        // Cancel leaves the changes pending and opens no report.
        if (::MessageBoxW(m_hWnd, LoadResourceString(IDS_BUILTIN_APPLY_BEFORE_SPLITS).c_str(), L"Warning",
                          MB_OKCANCEL) != IDOK)
            return 0;
        if (ValidateChanges()) {
            ApplyChanges();
            CMathBlock* block = m_plugin->GetBlock();
            // The announcement comes before the report is opened, so that the context hears of the
            // new settings first.
            if (m_context && block) m_context->OnMathsChanged(block->GetDataBlock());
        }
    }
    // A plug-in without a drag profile has no report to show.
    if (CDelvarDragProfile* profile = m_plugin->GetProfile()) profile->ShowSplitStretchReport(m_hWnd);
    return 0;
}
