/*
 * Keeps an ordered list of channel names in step with a list box and its add, remove and move
 * buttons. Each edit changes m_names first, then rebuilds the rows through Fill and calls the
 * owner's callback, which is expected to call UpdateEnables. Row i always stands for m_names[i],
 * and the handlers depend on this when they use the selected row as an index. SetProfile belongs
 * before SetNames, since the row texts come from the profile's channels.
 */
#include "analysis/builtinmaths/SpeedChannelList.h"

#include <algorithm>

#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListBox.h"
#include "ui/window/VxlWindow.h"

namespace {

// The channel list's "(Unavailable)" text of the channels library.
constexpr unsigned kUnavailableText = 26;

}  // namespace

CSpeedChannelList::CSpeedChannelList(CVxlWindow* owner, CVxlListBox* list, CVxlButton* add, CVxlButton* remove,
                                     CVxlButton* up, CVxlButton* down, std::function<void(bool)> changed)
    : m_owner(owner), m_list(list), m_add(add), m_remove(remove), m_up(up), m_down(down), m_changed(std::move(changed))
{
    // The handlers are bound to this object, so it must live as long as the controls can raise
    // events. Controls that are null are left out.
    if (m_add) m_add->ClickEvent.AppendHandler(MakeEventHandler(this, &CSpeedChannelList::OnAdd));
    if (m_remove) m_remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CSpeedChannelList::OnRemove));
    if (m_up) m_up->ClickEvent.AppendHandler(MakeEventHandler(this, &CSpeedChannelList::OnMoveUp));
    if (m_down) m_down->ClickEvent.AppendHandler(MakeEventHandler(this, &CSpeedChannelList::OnMoveDown));
    if (m_list) {
        m_list->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CSpeedChannelList::OnSelected));
        m_list->DblClickEvent.AppendHandler(MakeEventHandler(this, &CSpeedChannelList::OnDoubleClick));
    }
}

void CSpeedChannelList::SetProfile(CChannelProfile* profile, CChannelFilter* filter)
{
    m_profile = profile;
    // Neither pointer is owned here and the rows are not rebuilt; that happens on the next Fill.
    m_filter = filter;
}

void CSpeedChannelList::SetNames(const std::vector<CQualifiedName>& names)
{
    m_names = names;
    // A freshly loaded list starts without a selected row.
    Fill(-1);
}

int CSpeedChannelList::GetSelection() const
{
    // Gives -1 without a list box, which the handlers treat like no selection.
    return m_list ? m_list->GetCurSel() : -1;
}

void CSpeedChannelList::Fill(int selection)
{
    if (!m_list) return;
    m_list->ResetContent();
    for (const CQualifiedName& name : m_names) {
        CChannel* channel = m_profile ? m_profile->FindChannel(name) : nullptr;
        tstring text;
        if (channel) {
            text = channel->GetTitle(false);
        } else {
            // A name the profile does not know keeps its row, marked as unavailable; dropping it
            // would shift the rows against m_names.
            name.GetName(text);
            text += L" " + LoadResourceString(kUnavailableText);
        }
        m_list->AddString(text);
    }
    // A selection is set only once the list box has a window; -1 leaves the rows unselected.
    if (m_list->GetHwnd() && selection >= 0) m_list->SetCurSel(selection);
}

void CSpeedChannelList::UpdateEnables(bool on)
{
    m_on = on;
    const int selected = GetSelection();
    const int count = static_cast<int>(m_names.size());
    if (m_list) m_list->SetEnabled(on);
    if (m_add) m_add->SetEnabled(on);
    if (m_remove) m_remove->SetEnabled(on && selected >= 0);
    if (m_up) m_up->SetEnabled(on && selected > 0);
    // The last row cannot move down: with three names, row 2 leaves this button disabled and row 1
    // enables it.
    if (m_down) m_down->SetEnabled(on && selected >= 0 && selected < count - 1);
}

int CSpeedChannelList::OnAdd(INT_PTR, INT_PTR, INT_PTR)
{
    CChannelSelectDialog dialog(false);
    dialog.SetChannelProfile(m_profile);
    dialog.SetChannelFilter(m_filter);
    if (dialog.DoModal(m_owner ? m_owner->GetHwnd() : nullptr) != CChannelSelectDialog::kEndedByOK) return 0;
    CChannel* channel = dialog.GetSelectedChannel();
    if (!channel) return 0;
    // New names go to the end and are not compared with those present, so a channel may be listed
    // twice.
    m_names.push_back(channel->GetId());
    Fill(static_cast<int>(m_names.size()) - 1);
    if (m_changed) m_changed(true);
    return 0;
}

int CSpeedChannelList::OnRemove(INT_PTR, INT_PTR, INT_PTR)
{
    const int selected = GetSelection();
    if (selected < 0 || selected >= static_cast<int>(m_names.size())) return 0;
    m_names.erase(m_names.begin() + selected);
    // The selection stays at the same position or moves to the new last row: removing row 2 of
    // three selects row 1, and removing the only row gives -1, no selection.
    Fill(std::min(selected, static_cast<int>(m_names.size()) - 1));
    if (m_changed) m_changed(true);
    return 0;
}

void CSpeedChannelList::Move(int by)
{
    const int selected = GetSelection();
    const int target = selected + by;
    // The selection needs its own test: with none, -1 + 1 would give the valid-looking target 0.
    if (selected < 0 || target < 0 || target >= static_cast<int>(m_names.size())) return;
    std::swap(m_names[selected], m_names[target]);
    // The selection follows the moved name, so repeated clicks keep moving the same one.
    Fill(target);
    if (m_changed) m_changed(true);
}

int CSpeedChannelList::OnMoveUp(INT_PTR, INT_PTR, INT_PTR)
{
    Move(-1);
    return 0;
}

int CSpeedChannelList::OnMoveDown(INT_PTR, INT_PTR, INT_PTR)
{
    Move(1);
    return 0;
}

int CSpeedChannelList::OnSelected(INT_PTR, INT_PTR, INT_PTR)
{
    // False tells the owner that only the button states may need refreshing, not that the names
    // changed.
    if (m_changed) m_changed(false);
    return 0;
}

int CSpeedChannelList::OnDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    const int selected = GetSelection();
    if (selected < 0 || selected >= static_cast<int>(m_names.size())) return 0;
    CChannel* channel = m_profile ? m_profile->FindChannel(m_names[selected]) : nullptr;
    // An unavailable channel has nothing to edit, and a dialog that reports no change leaves the
    // rows alone.
    if (!channel || !channel->EditDescriptor(m_owner ? m_owner->GetHwnd() : nullptr)) return 0;
    // The edit may have changed the channel's title, so the rows are rebuilt with the same one
    // selected.
    Fill(selected);
    if (m_changed) m_changed(true);
    return 0;
}
