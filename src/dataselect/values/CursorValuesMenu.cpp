// The context menu of a channel row: the channel added to or taken off the
// session's active component, its properties, maths and status.
#include "dataselect/values/CursorValuesControl.h"

#include "analysis/session/DelvarSession.h"
#include "channels/dialogs/ChannelStatusDialog.h"
#include "data/AliasChannel.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "dataselect/values/CursorValuesView.h"
#include "interfaces/plugin/ISession.h"
#include "mathlang/eval/MathChannel.h"
#include "tdgraph/control/GraphControl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

constexpr int kAddRemoveChannel = 13980;
constexpr int kRemoveChannelLabel = 13988;
constexpr int kChannelProperties = 13983;
constexpr int kEditMaths = 13984;
constexpr int kChannelStatus = 13985;
constexpr int kPropertiesBitmap = 6319;
constexpr int kChannelShown = 0x1;
constexpr int kChannelAddable = 0x2;
constexpr int kChannelRemovable = 0x4;

} // namespace

void CCursorValuesControl::AddChannelActions()
{
    const struct {
        int id;
        int bitmap;
        int (CCursorValuesControl::*handler)(CVxlAction*);
    } actions[] = {
        {kChannelProperties, kPropertiesBitmap, &CCursorValuesControl::OnChannelProperties},
        {kAddRemoveChannel, -1, &CCursorValuesControl::OnAddRemoveChannel},
        {kEditMaths, -1, &CCursorValuesControl::OnEditMaths},
        {kChannelStatus, -1, &CCursorValuesControl::OnChannelStatus},
    };
    for (const auto& [id, bitmap, handler] : actions) {
        CVxlAction* action = GetActions()->AddAction(id, bitmap, 0);
        action->OnExecute = MakeActionEvent(this, handler);
        action->SetEnabled(false);
    }
}

// The menu's channel is kept by name, not in the actions' integer values:
// a pointer does not fit them.
CChannel* CCursorValuesControl::ActionChannel(CVxlAction*) const
{
    CursorValuesRow row;
    row.channelName = m_menuChannelName;
    return MainChannel(row);
}

void CCursorValuesControl::ShowChannelMenu(int rowIndex, POINT screen)
{
    CChannel* channel = GetRowChannel(rowIndex);
    if (!channel || !m_view || !m_view->m_hWnd) return;
    if (!m_channelMenu) {
        m_channelMenu = std::make_unique<CVxlPopupMenu>();
        auto* title = new CVxlMenuItem();
        title->SetOrder(1);
        title->SetSeparatorAfter(true);
        m_channelMenu->AddChild(title);
        int order = 1;
        for (const auto& [id, separator] : {std::pair{kAddRemoveChannel, true}, std::pair{kEditMaths, false},
                                            std::pair{kChannelStatus, true}, std::pair{kChannelProperties, false}}) {
            auto* item = new CVxlMenuItem(GetActions()->FindAction(id));
            item->SetOrder(++order);
            item->SetSeparatorAfter(separator);
            m_channelMenu->AddChild(item);
        }
    }
    channel->GetId().GetName(m_menuChannelName);
    if (CVxlMenu* first = m_channelMenu->GetItem(0); first && first->AsMenuItem()) {
        CChannelBlock* block = channel->GetChannelBlock();
        FormatChannelMenuText(channel, block ? block->GetLayerRange() : GetMainRange(), first->AsMenuItem());
    }
    CActionList* actions = GetActions();
    actions->FindAction(kChannelProperties)->SetEnabled(true);
    actions->FindAction(kEditMaths)->SetEnabled(channel->CanEditItem());
    actions->FindAction(kChannelStatus)
        ->SetEnabled(dynamic_cast<CAliasChannel*>(channel) || dynamic_cast<CMathChannel*>(channel));
    const int code = QueryChannel(channel);
    CVxlAction* addRemove = actions->FindAction(kAddRemoveChannel);
    addRemove->SetLabelId((code & kChannelRemovable) ? kRemoveChannelLabel : kAddRemoveChannel);
    addRemove->SetEnabled((code & (kChannelRemovable | kChannelAddable)) != 0);
    m_channelMenu->TrackPopup(m_view.get(), &screen, false, false);
}

int CCursorValuesControl::OnAddRemoveChannel(CVxlAction* action)
{
    AddOrRemoveChannel(ActionChannel(action));
    return 0;
}

void CCursorValuesControl::AddOrRemoveChannel(CChannel* channel)
{
    if (!channel) return;
    const int code = QueryChannel(channel);
    const auto argument = reinterpret_cast<INT_PTR>(channel);
    if (code & kChannelShown) {
        if ((code & kChannelRemovable) && RemoveChannelEvent.HasHandlers())
            RemoveChannelEvent.Fire(reinterpret_cast<INT_PTR>(this), argument, 0);
    } else if ((code & kChannelAddable) && AddChannelEvent.HasHandlers()) {
        AddChannelEvent.Fire(reinterpret_cast<INT_PTR>(this), argument, 0);
    }
}

int CCursorValuesControl::OnChannelProperties(CVxlAction* action)
{
    CChannel* channel = ActionChannel(action);
    if (!channel || !m_view || !channel->EditDescriptor(m_view->m_hWnd)) return 0;
    // The edited descriptor is kept with the session.
    if (auto* session = dynamic_cast<ISession*>(m_session)) session->SaveFile();
    SetDirty();
    return 0;
}

int CCursorValuesControl::OnEditMaths(CVxlAction* action)
{
    CChannel* channel = ActionChannel(action);
    if (channel && m_view && channel->EditItem(m_view->m_hWnd, nullptr)) SetDirty();
    return 0;
}

int CCursorValuesControl::OnChannelStatus(CVxlAction* action)
{
    CChannel* channel = ActionChannel(action);
    if (!channel || !m_view) return 0;
    CChannelStatusDialog dialog(nullptr);
    dialog.SetChannelProfile(GetChannelProfile());
    dialog.SetSelectedChannel(channel);
    dialog.DoModal(m_view->m_hWnd);
    return 0;
}
