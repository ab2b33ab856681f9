/*
 * Lets the user choose the three channels the clutch slip calculation reads. The constructor finds
 * the controls and builds the channel filters, OnInitDialog fills the controls from the plug-in,
 * and ApplyChanges writes the choices back. When the context allows it, an extra Apply button
 * validates, stores and announces the changes without ending the dialog itself.
 */
#include "analysis/builtinmaths/ClutchSlipPropPage.h"

#include "BuiltinMathsStrings.h"
#include "MathsStrings.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/IEditMathContext.h"
#include "ui/controls/VxlButton.h"

namespace {

constexpr int kHelpId = 22;
constexpr int kApplyMode = 1;
constexpr int kApplyColumn = 2;

// Gives null when there is no quantity manager or it does not know the symbol; the edit is then
// handed a null filter.
std::unique_ptr<CQuantityChannelFilter> FilterFor(IQuantityMgr* units, const char* symbol)
{
    IQuantity* quantity = units ? units->FindQuantity(symbol) : nullptr;
    return quantity ? std::make_unique<CQuantityChannelFilter>(quantity) : nullptr;
}

}  // namespace

CClutchSlipPropPage::CClutchSlipPropPage(CClutchSlipMathsPlugin* plugin, IEditMathContext* context)
    : CVxlLayoutDialog(L"clutchslipmathprops.ui"), m_plugin(plugin), m_context(context)
{
    m_allowResize.Assign(false);
    m_defaultCX.Assign(200);
    m_defaultCY.Assign(120);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_BUILTIN_CLUTCH_CAPTION).c_str());
    CChannelProfile* profile = plugin ? plugin->GetProfile() : nullptr;
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    m_speedFilter = FilterFor(units, "rad/s");
    m_gearFilter = FilterFor(units, "");
    m_engine = dynamic_cast<CChannelEditText*>(FindControl("EngineRPMChanSelect"));
    m_driveShaft = dynamic_cast<CChannelEditText*>(FindControl("DriveShaftRPMChanSelect"));
    m_gear = dynamic_cast<CChannelEditText*>(FindControl("GearChanSelect"));
    // The mode is a set of bits, so only this bit is tested. Without it m_apply is not set here
    // and no button is added.
    if (context && (context->GetMode() & kApplyMode)) {
        m_apply = GetButtonPanel().AddButton(kApplyButtonId, IDS_MATHS_APPLY, kApplyColumn);
        m_apply->ClickEvent.AppendHandler(MakeEventHandler(this, &CClutchSlipPropPage::OnApplyClicked));
    }
}

CClutchSlipPropPage::~CClutchSlipPropPage() = default;

bool CClutchSlipPropPage::OnInitDialog()
{
    const bool result = CVxlLayoutDialog::OnInitDialog();
    CChannelProfile* profile = m_plugin ? m_plugin->GetProfile() : nullptr;
    const struct {
        CChannelEditText* edit;
        CQualifiedName name;
        CQuantityChannelFilter* filter;
    } edits[] = {{m_engine, m_plugin->GetEngineChannel(), m_speedFilter.get()},
                 {m_driveShaft, m_plugin->GetDriveShaftChannel(), m_speedFilter.get()},
                 {m_gear, m_plugin->GetGearChannel(), m_gearFilter.get()}};
    // The three controls are set up alike; one that the layout lacks is skipped.
    for (const auto& each : edits) {
        if (!each.edit) continue;
        each.edit->SetChannelProfile(profile);
        each.edit->SetChannelName(each.name);
        // The edits receive plain pointers, and both speed edits share one filter. The page holds
        // the filters in its members, so they must not be replaced while the edits use them.
        each.edit->SetChannelFilter(each.filter);
    }
    return result;
}

bool CClutchSlipPropPage::ValidateChanges()
{
    const struct {
        CChannelEditText* edit;
        unsigned message;
    } required[] = {{m_engine, IDS_BUILTIN_ENTER_ENGINE},
                    {m_driveShaft, IDS_BUILTIN_ENTER_DRIVE_SHAFT},
                    {m_gear, IDS_BUILTIN_ENTER_GEAR}};
    for (const auto& each : required) {
        // A control that was not found counts as an empty one. The first failure ends the check,
        // so the user sees one warning at a time, in the order of the table.
        if (each.edit && each.edit->GetChannelName().IsValid()) continue;
        ::MessageBoxW(m_hWnd, LoadResourceString(each.message).c_str(), L"Warning", MB_OK);
        return false;
    }
    return true;
}

void CClutchSlipPropPage::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // Where a control is absent the plug-in keeps the channel it had.
    if (m_engine) m_plugin->SetEngineChannel(m_engine->GetChannelName());
    if (m_driveShaft) m_plugin->SetDriveShaftChannel(m_driveShaft->GetChannelName());
    if (m_gear) m_plugin->SetGearChannel(m_gear->GetChannelName());
}

int CClutchSlipPropPage::OnApplyClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // Validation comes first so that an incomplete choice leaves the plug-in untouched.
    if (!ValidateChanges()) return 0;
    ApplyChanges();
    CMathBlock* block = m_plugin->GetBlock();
    // The plug-in must hold the new names before the context is told of the change. Without a
    // block the names are stored but nothing is announced.
    if (m_context && block) m_context->OnMathsChanged(block->GetDataBlock());
    return 0;
}
