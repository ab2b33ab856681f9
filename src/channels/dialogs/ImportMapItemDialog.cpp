/*
 * Edits a single import mapping: a logged name, an analysis name and an optional unit. The
 * controls come from a layout by name, and one that is missing or of another class is simply left
 * out of the work. Opening the dialog loads the item into the controls, and the override check box
 * decides which unit controls are enabled. On OK the names are checked first and then everything
 * is written to the caller's item, which stays unchanged until that point and has to outlive the
 * dialog.
 */
#include "channels/dialogs/ImportMapItemDialog.h"

#include "../res/ChannelStrings.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "data/files/ImportMap.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"

namespace {

constexpr COLORREF kTransparent = RGB(0, 255, 255);

} // namespace

CImportMapItemDialog::CImportMapItemDialog(CChannelProfile* profile, CImportMapItem* item)
    : CVxlLayoutDialog(L"impmapdlg.ui"), m_profile(profile), m_item(item)
{
    SetLabel(LoadResourceString(IDS_MAPPING_ITEM_CAPTION).c_str());
    FindControls();
}

void CImportMapItemDialog::FindControls()
{
    // The target class is deduced from the member, so each lookup casts to the member's own type.
    // The result is null when the control is missing or of another class, which is why later uses
    // test for null.
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_loggedName, "LoggedName");
    find(m_selectChannel, "SelectChannelButton");
    find(m_analysisName, "AnalysisName");
    find(m_unitOverride, "UnitOverride");
    find(m_quantityLabel, "QtyLabel");
    find(m_quantities, "QtyCombo");
    find(m_unitLabel, "UnitLabel");
    find(m_units, "UnitCombo");
    find(m_unitlessOnly, "UnitlessOnly");
    if (m_selectChannel) {
        m_selectChannel->AddImage(IDB_SELECT_CHANNEL, kTransparent);
        m_selectChannel->SetImages(0, -1, -1, 1);
        m_selectChannel->SetToolTipText(LoadResourceString(IDS_SELECT_CHANNEL_TIP).c_str());
        m_selectChannel->ClickEvent.AppendHandler(MakeEventHandler(this, &CImportMapItemDialog::OnSelectChannelClicked));
    }
    if (m_unitOverride)
        m_unitOverride->ClickEvent.AppendHandler(MakeEventHandler(this, &CImportMapItemDialog::OnUnitOverrideClicked));
    if (m_quantities)
        m_quantities->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CImportMapItemDialog::OnQuantityChanged));
}

// Loads the item into the controls. The quantity list gets its manager before a quantity is chosen
// in it, and the enabled states are set last, once the override box has its value.
bool CImportMapItemDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    IQuantityMgr* quantities = m_profile ? m_profile->GetQuantityMgr() : nullptr;
    if (m_quantities) m_quantities->SetQuantityMgr(quantities);
    // The default when there is no item; an item's own setting replaces it below.
    if (m_unitlessOnly) m_unitlessOnly->SetCheck(true);
    IUnit* unit = nullptr;
    if (m_item) {
        if (m_loggedName) m_loggedName->SetText(FromUtf8(m_item->from));
        if (m_analysisName) m_analysisName->SetText(FromUtf8(m_item->to));
        if (quantities && !m_item->unit.empty()) unit = quantities->FindUnit(m_item->unit);
        if (m_unitlessOnly) m_unitlessOnly->SetCheck(m_item->unitlessOnly);
    }
    // No unit (or one the quantities do not know): the unit of unitless
    // channels, not overridden.
    if (!unit && quantities) unit = quantities->FindUnit(std::string());
    if (unit) {
        IQuantity* quantity = unit->GetQuantity();
        if (m_quantities) m_quantities->SetQuantity(quantity);
        // The quantity goes in first because it determines which units the unit list can offer.
        if (m_units) {
            m_units->SetQuantity(quantity);
            m_units->SetUnit(unit);
        }
        // The unitless unit has an empty symbol, so an item without a unit opens with the box
        // clear, and one with a known unit such as "m" opens with it checked.
        if (m_unitOverride) m_unitOverride->SetCheck(!unit->GetSymbol().empty());
    }
    UpdateEnables();
    if (m_loggedName && m_loggedName->GetHwnd()) {
        // Selects the whole name, so that typing replaces it.
        m_loggedName->SetSel(0, -1, true);
        FocusControl(m_loggedName->GetHwnd());
    }
    return true;
}

// The logged name can be edited only with a profile. The five unit controls follow the override
// box, and a missing box counts as not checked.
void CImportMapItemDialog::UpdateEnables()
{
    if (m_loggedName) m_loggedName->SetEnabled(m_profile != nullptr);
    const bool override = m_unitOverride && m_unitOverride->GetCheck();
    for (CVxlWindow* window : std::initializer_list<CVxlWindow*>{m_quantityLabel, m_quantities, m_unitLabel, m_units, m_unitlessOnly})
        if (window) window->SetEnabled(override);
}

// Both names are required, the logged one being tested first. A missing edit control is refused
// like an empty one, and ApplyChanges relies on this when it uses the two name controls without
// testing them.
bool CImportMapItemDialog::ValidateChanges()
{
    auto refuse = [this](UINT message, CVxlEdit* edit) {
        ::MessageBoxW(m_hWnd, LoadResourceString(message).c_str(), LoadResourceString(IDS_MAPPING_MISSING_NAME).c_str(),
                      MB_ICONERROR);
        // Puts the user in the field that has to be filled.
        if (edit && edit->GetHwnd()) FocusControl(edit->GetHwnd());
        return false;
    };
    if (!m_loggedName || m_loggedName->GetText().empty()) return refuse(IDS_MAPPING_LOGGED_EMPTY, m_loggedName);
    if (!m_analysisName || m_analysisName->GetText().empty()) return refuse(IDS_MAPPING_ANALYSIS_EMPTY, m_analysisName);
    return true;
}

void CImportMapItemDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (!m_item) return;
    m_item->from = ToUtf8(m_loggedName->GetText());
    m_item->to = ToUtf8(m_analysisName->GetText());
    m_item->unitlessOnly = m_unitlessOnly && m_unitlessOnly->GetCheck();
    IUnit* unit = m_units ? m_units->GetUnit() : nullptr;
    // An empty symbol stands for no override. With the box checked and a unit m chosen, "m" is
    // stored; with the box clear, the unit still shown in the list is ignored.
    m_item->unit = m_unitOverride && m_unitOverride->GetCheck() && unit ? unit->GetSymbol() : std::string();
}

// Copies the name of a chosen channel into the logged name field. The item itself changes only
// when this dialog is applied, so a wrong choice can still be cancelled.
void CImportMapItemDialog::OnSelectChannel()
{
    if (!m_profile) return;
    CChannelSelectDialog select(false);
    select.SetChannelProfile(m_profile);
    if (select.DoModal(m_hWnd) != kEndedByOK) return;
    CChannel* channel = select.GetSelectedChannel();
    if (!channel || !m_loggedName) return;
    tstring name;
    channel->GetId().GetName(name);
    m_loggedName->SetText(name);
}

int CImportMapItemDialog::OnSelectChannelClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnSelectChannel();
    return 0;
}

int CImportMapItemDialog::OnUnitOverrideClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateEnables();
    return 0;
}

// Refills the unit list for the newly chosen quantity and preselects the unit that has the
// quantity's own symbol. If there is none, the list keeps whatever SetQuantity left selected.
int CImportMapItemDialog::OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR)
{
    IQuantity* quantity = m_quantities ? m_quantities->GetQuantity() : nullptr;
    if (!m_units) return 0;
    m_units->SetQuantity(quantity);
    if (IUnit* base = quantity ? quantity->FindUnit(quantity->GetSymbol()) : nullptr) m_units->SetUnit(base);
    return 0;
}
