/*
 * Joins the band list with buttons to add, remove and edit bands. The list works in rows, top row
 * for the last band, and the group in band indices, so the handlers convert with count - row - 1.
 * Edits run in a dialog on a band outside the group and enter the group only after OK. Each change
 * ends in Refresh, which rebuilds the list and fires a single Modified.
 */
#include "display/editors/ColorBandGroupCtrl.h"

#include <memory>

#include "display/bands/ColorBand.h"
#include "display/editors/BandColorListCtrl.h"
#include "display/editors/ColorBandDialog.h"
#include "display/editors/EditorAction.h"
#include "ui/controls/VxlButton.h"

namespace {

// The bits of the band's flags the dialog switches.
constexpr int kBorderBits = CColorBand::kUseMin | CColorBand::kUseMax;

} // namespace

CColorBandGroupCtrl::CColorBandGroupCtrl()
    : CEditorPanel(L"colorbandgroupctrl.ui"), m_list(Control<CBandColorListCtrl>("BandList")),
      m_add(Control<CVxlButton>("AddBtn")), m_remove(Control<CVxlButton>("RemoveBtn")), m_edit(Control<CVxlButton>("EditBtn"))
{
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
    m_list->GetListView()->SetDefaultButton(m_edit);
    // This makes the Delete key in the list click Remove, so it ends up in OnRemove.
    m_list->SetDeleteButton(m_remove);
    m_list->Modified.AppendHandler(MakeAction(this, &CColorBandGroupCtrl::OnListModified));
    m_list->BandActivated.AppendHandler(MakeEventHandler(this, &CColorBandGroupCtrl::OnBandActivated));
    WhenClicked(m_add, this, &CColorBandGroupCtrl::OnAdd);
    WhenClicked(m_remove, this, &CColorBandGroupCtrl::OnRemove);
    WhenClicked(m_edit, this, &CColorBandGroupCtrl::OnEdit);
    SetFocusChild(m_list);
}

void CColorBandGroupCtrl::SetBandGroup(CColorBandGroup* group)
{
    m_group = group;
    m_list->SetBandGroup(group);
}

void CColorBandGroupCtrl::SetPrecision(int decimals)
{
    m_precision = decimals;
    m_list->SetPrecision(decimals);
}

void CColorBandGroupCtrl::Refresh()
{
    if (!IsCreated()) return;
    {
        // The list fires its own Modified while refreshing. With m_updating set, OnListModified
        // does not pass it on, so listeners get only the one below.
        Updating refreshing(m_updating);
        m_list->Refresh();
        UpdateEnabledStates();
    }
    Modified.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CColorBandGroupCtrl::OnEnabledChanged()
{
    CEditorPanel::OnEnabledChanged();
    UpdateEnabledStates();
}

void CColorBandGroupCtrl::UpdateEnabledStates()
{
    const bool enabled = IsEnabled();
    const bool selected = m_list->GetSelectedIndex() >= 0;
    m_list->SetEnabled(enabled);
    m_add->SetEnabled(enabled && m_group);
    m_remove->SetEnabled(enabled && m_group && selected);
    m_edit->SetEnabled(enabled && m_group && selected);
}

// Returns false and leaves the band alone if the dialog is cancelled.
bool CColorBandGroupCtrl::RunBandDialog(CColorBand& band)
{
    CColorBandDialog dialog(true, true, true, true, m_precision);
    CColorBandDialog::Values& values = dialog.GetValues();
    values = {band.GetUseMin(), band.GetMin(), band.GetUseMax(), band.GetMax(), band.GetVisible(), band.GetColor()};
    if (dialog.DoModalFor(this) != CVxlBaseDialog::kEndedByOK) return false;
    CColorBandGroup* owner = band.GetOwner();
    // The band has no owner while its values go in one by one, and gets it back once they are
    // complete.
    band.SetOwner(nullptr);
    const int borders = (values.useMin ? CColorBand::kUseMin : 0) | (values.useMax ? CColorBand::kUseMax : 0);
    // Only the two border bits are replaced; the band's other flags survive the edit.
    band.SetFlags((band.GetFlags() & ~kBorderBits) | borders);
    band.SetRange(values.min, values.max);
    band.SetVisible(values.visible);
    band.SetColor(values.color);
    band.SetOwner(owner);
    return true;
}

bool CColorBandGroupCtrl::EditBand(int index)
{
    CColorBand* band = m_group ? m_group->GetBand(index) : nullptr;
    if (!band) return false;
    // The dialog edits a copy: the group's bands may change while it runs.
    CColorBand copy(nullptr);
    copy.CopyFrom(*band);
    if (!RunBandDialog(copy)) return false;
    // Looked up again, because the pointer from before the dialog may no longer be valid.
    band = m_group->GetBand(index);
    if (!band) return false;
    CColorBandGroup* owner = band->GetOwner();
    band->CopyFrom(copy);
    // The copy was made without an owner, so the group's band is given its own owner back after
    // the copying.
    band->SetOwner(owner);
    return true;
}

void CColorBandGroupCtrl::OnListModified()
{
    UpdateEnabledStates();
    if (!m_updating) Modified.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

// The event already carries a band index, so no conversion from a row is needed here.
int CColorBandGroupCtrl::OnBandActivated(INT_PTR, INT_PTR, INT_PTR band)
{
    if (!EditBand(static_cast<int>(band))) return 0;
    // New borders may change the band's place in the order, so sorting comes before the list is
    // rebuilt.
    m_group->SortBands();
    Refresh();
    return 0;
}

void CColorBandGroupCtrl::OnAdd()
{
    if (!m_group) return;
    const int n = m_group->GetBandCount();
    int row = m_list->GetSelectedIndex();
    // Without a usable selection the last row is taken, which gives index 0 below. An empty group
    // gives row -1 and again index 0, as 0 + 1 - 1 = 0.
    if (row < 0 || row >= n) row = n - 1;
    auto band = std::make_unique<CColorBand>(m_group, 7, 0.0f, 1.0f, true, RGB(0, 0, 0));
    if (!RunBandDialog(*band)) return;
    m_group->AddBand(n - row - 1, std::move(band));
    Refresh();
}

void CColorBandGroupCtrl::OnRemove()
{
    const int row = m_list->GetSelectedIndex();
    if (!m_group || row < 0) return;
    // With 4 bands, row 1 stands for band 2, as 4 - 1 - 1 = 2.
    m_group->RemoveBand(m_group->GetBandCount() - row - 1);
    Refresh();
}

void CColorBandGroupCtrl::OnEdit()
{
    const int row = m_list->GetSelectedIndex();
    if (!m_group || row < 0) return;
    if (!EditBand(m_group->GetBandCount() - row - 1)) return;
    m_group->SortBands();
    Refresh();
}
