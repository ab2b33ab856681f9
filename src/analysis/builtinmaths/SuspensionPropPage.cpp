/*
 * Edits the settings of the suspension maths item: automatic or manual choice of position
 * channels, filter time and motion ratios. OnInitPage copies the item's values into the controls
 * and ApplyChanges copies them back, while the click handlers in between touch only the controls.
 * The item keeps its filter time in microseconds and the page shows seconds, so both directions
 * convert. Controls are found by name and may be null, which is why each use is guarded.
 */
#include "analysis/builtinmaths/SuspensionPropPage.h"

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlRadioButton.h"

using builtinmaths::ValueOr;

namespace {

// Both tables follow the item's corner order, as the same index picks the check box, the edit and
// the corner.
constexpr const char* kCheckNames[] = {"FrontLeftChk", "FrontRightChk", "RearLeftChk",
                                       "RearRightChk", "FrontChk",      "RearChk"};
constexpr const char* kEditNames[] = {"FrontLeftSelect", "FrontRightSelect", "RearLeftSelect",
                                      "RearRightSelect", "FrontSelect",      "RearSelect"};
constexpr double kMicroseconds = 1000000.0;
// The same time as the default of 80000 microseconds in CSuspensionMathsPlugin::SetParams.
constexpr float kDefaultFilterSeconds = 0.08f;


}  // namespace

CSuspensionPropPage::CSuspensionPropPage(CSuspensionMathsPlugin* plugin)
    : CVxlPagedDialogLayoutPage(L"suspensionmathprops.ui"), m_plugin(plugin)
{
    m_label.Assign(IDS_BUILTIN_SUSPENSION_PAGE);
    m_defaultCX.Assign(200);
    m_defaultCY.Assign(180);
    m_auto = dynamic_cast<CVxlRadioButton*>(FindControl("AutoSelectRadio"));
    m_manual = dynamic_cast<CVxlRadioButton*>(FindControl("ManSelectRadio"));
    for (int corner = 0; corner < CSuspensionMathsPlugin::kCornerCount; ++corner) {
        m_checks[corner] = dynamic_cast<CVxlCheckBox*>(FindControl(kCheckNames[corner]));
        m_edits[corner] = dynamic_cast<CChannelEditText*>(FindControl(kEditNames[corner]));
        if (m_checks[corner])
            m_checks[corner]->ClickEvent.AppendHandler(MakeEventHandler(this, &CSuspensionPropPage::OnSelectionChanged));
    }
    m_filter = dynamic_cast<CVxlFloatEdit*>(FindControl("FilterEdit"));
    m_front = dynamic_cast<CVxlFloatEdit*>(FindControl("MRFrontEdit"));
    m_rear = dynamic_cast<CVxlFloatEdit*>(FindControl("MRRearEdit"));
    if (m_auto) m_auto->ClickEvent.AppendHandler(MakeEventHandler(this, &CSuspensionPropPage::OnAutoSelect));
    // Choosing manual keeps whatever corners are on show, including an automatic preview, and
    // merely unlocks them for editing.
    if (m_manual) m_manual->ClickEvent.AppendHandler(MakeEventHandler(this, &CSuspensionPropPage::OnSelectionChanged));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("DefaultFilterBtn")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CSuspensionPropPage::OnDefaultFilter));
    if (auto* button = dynamic_cast<CVxlButton*>(FindControl("DefaultMRBtn")))
        button->ClickEvent.AppendHandler(MakeEventHandler(this, &CSuspensionPropPage::OnDefaultRatios));
}

CSuspensionPropPage::~CSuspensionPropPage() = default;

void CSuspensionPropPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    const bool automatic = m_plugin->GetAutoSelect();
    if (m_auto) m_auto->SetCheck(automatic);
    if (m_manual) m_manual->SetCheck(!automatic);
    CChannelProfile* profile = m_plugin->GetProfile();
    // In automatic mode the choice is made afresh from the current profile and written to the item
    // at once, so what ShowCorners reads further down matches the channels now present. The
    // selection runs on a copy and goes back through the setters.
    if (automatic) {
        CSuspensionMathsPlugin::Corners corners = m_plugin->GetCorners();
        m_plugin->AutoSelect(corners, profile);
        for (int corner = 0; corner < CSuspensionMathsPlugin::kCornerCount; ++corner) {
            m_plugin->SetCornerEnabled(corner, corners[corner].enabled);
            m_plugin->SetPositionChannel(corner, corners[corner].position);
        }
    }
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    IQuantity* length = units ? units->FindQuantity("m") : nullptr;
    // The filter is made once and owned by the page; the edits receive a plain pointer, so it must
    // live as long as they use it. Without a profile or a length quantity no filter is set.
    if (length && !m_lengthFilter) m_lengthFilter = std::make_unique<CQuantityChannelFilter>(length);
    for (CChannelEditText* edit : m_edits) {
        if (!edit) continue;
        edit->SetChannelProfile(profile);
        edit->SetChannelFilter(m_lengthFilter.get());
    }
    // Names are shown after each edit has its profile and filter.
    ShowCorners(m_plugin->GetCorners());
    if (m_filter) {
        m_filter->SetDecimalPlaces(3);
        m_filter->SetValue(static_cast<float>(m_plugin->GetFilterTime() / kMicroseconds));
    }
    float front = 1.0f, rear = 1.0f;
    m_plugin->GetMotionRatios(front, rear);
    if (m_front) {
        m_front->SetDecimalPlaces(2);
        m_front->SetValue(front);
    }
    if (m_rear) {
        m_rear->SetDecimalPlaces(2);
        m_rear->SetValue(rear);
    }
    // Comes last because it reads the radio button and check boxes set above.
    UpdateEnables();
}

void CSuspensionPropPage::ShowCorners(const CSuspensionMathsPlugin::Corners& corners)
{
    for (int corner = 0; corner < CSuspensionMathsPlugin::kCornerCount; ++corner) {
        if (m_checks[corner]) m_checks[corner]->SetCheck(corners[corner].enabled);
        if (m_edits[corner]) m_edits[corner]->SetChannelName(corners[corner].position);
    }
}

// A channel edit opens only in manual mode and with its own box ticked; the boxes themselves
// depend on the mode alone.
void CSuspensionPropPage::UpdateEnables()
{
    const bool manual = m_manual && m_manual->GetCheck();
    for (int corner = 0; corner < CSuspensionMathsPlugin::kCornerCount; ++corner) {
        if (m_checks[corner]) m_checks[corner]->SetEnabled(manual);
        if (m_edits[corner]) m_edits[corner]->SetEnabled(manual && m_checks[corner] && m_checks[corner]->GetCheck());
    }
}

// In automatic mode the corner controls are not written back, so a preview on the page does not
// reach the item as a manual choice. The item's present filter time and ratios are read first and
// passed as fallbacks to ValueOr.
void CSuspensionPropPage::ApplyChanges()
{
    const bool automatic = m_auto && m_auto->GetCheck();
    m_plugin->SetAutoSelect(automatic);
    if (!automatic) {
        for (int corner = 0; corner < CSuspensionMathsPlugin::kCornerCount; ++corner)
            if (m_checks[corner]) m_plugin->SetCornerEnabled(corner, m_checks[corner]->GetCheck());
        for (int corner = 0; corner < CSuspensionMathsPlugin::kCornerCount; ++corner)
            if (m_edits[corner]) m_plugin->SetPositionChannel(corner, m_edits[corner]->GetChannelName());
    }
    const float seconds = ValueOr(m_filter, static_cast<float>(m_plugin->GetFilterTime() / kMicroseconds));
    // Widened to double before scaling, so 0.08 seconds comes back as very nearly 80000
    // microseconds.
    m_plugin->SetFilterTime(static_cast<double>(seconds) * kMicroseconds);
    float front = 1.0f, rear = 1.0f;
    m_plugin->GetMotionRatios(front, rear);
    m_plugin->SetMotionRatios(ValueOr(m_front, front), ValueOr(m_rear, rear));
}

int CSuspensionPropPage::OnAutoSelect(INT_PTR, INT_PTR, INT_PTR)
{
    // A preview: the plug-in keeps its corners until the page is applied.
    CSuspensionMathsPlugin::Corners preview = m_plugin->GetCorners();
    m_plugin->AutoSelect(preview, m_plugin->GetProfile());
    ShowCorners(preview);
    UpdateEnables();
    return 0;
}

int CSuspensionPropPage::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateEnables();
    return 0;
}

// Only the edit changes here; the item receives the value in ApplyChanges, and the same goes for
// the default ratios.
int CSuspensionPropPage::OnDefaultFilter(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_filter) m_filter->SetValue(kDefaultFilterSeconds);
    return 0;
}

int CSuspensionPropPage::OnDefaultRatios(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_front) m_front->SetValue(1.0f);
    if (m_rear) m_rear->SetValue(1.0f);
    return 0;
}
