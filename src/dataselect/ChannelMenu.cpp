/*
 * Shows the context menu of a channel, sets the state of the actions behind it and runs the
 * dialogs they lead to. CChannelMenu::Show builds the menu on its first call and keeps it; later
 * calls rewrite the title and update the actions before the popup appears. The code passed in is a
 * set of bits that decides whether the shared action adds or removes.
 */
#include "dataselect/ChannelMenu.h"

#include "analysis/session/DelvarSession.h"
#include "channels/dialogs/ChannelStatusDialog.h"
#include "data/AliasChannel.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "interfaces/plugin/ISession.h"
#include "mathlang/eval/MathChannel.h"
#include "tdgraph/control/GraphControl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace channel_menu;

CChannelMenu::CChannelMenu() = default;
CChannelMenu::~CChannelMenu() = default;

void UpdateChannelActions(CActionList* actions, CChannel* channel, int code)
{
    auto enable = [actions](int id, bool enabled) {
        if (CVxlAction* action = actions->FindAction(id)) action->SetEnabled(enabled);
    };
    enable(kChannelProperties, channel != nullptr);
    enable(kEditMaths, channel && channel->CanEditItem());
    // dynamic_cast gives null for a null channel, so this is also disabled when there is none.
    enable(kChannelStatus, dynamic_cast<CAliasChannel*>(channel) || dynamic_cast<CMathChannel*>(channel));
    if (CVxlAction* addRemove = actions->FindAction(kAddRemoveChannel)) {
        // One action serves both directions. With both bits set it reads as remove; with neither
        // it keeps the add label and is disabled.
        addRemove->SetLabelId((code & kCanRemove) ? kRemoveChannelLabel : kAddRemoveChannel);
        addRemove->SetEnabled(channel && (code & (kCanRemove | kCanAdd)) != 0);
    }
}

void CChannelMenu::Show(CActionList* actions, CChannel* channel, int code, IVxlWindow* window, POINT screen)
{
    if (!channel) return;
    // The items are made from the actions of the first call, so later calls have to pass the same
    // list.
    if (!m_menu) {
        m_menu = std::make_unique<CVxlPopupMenu>();
        // The title names the channel; choosing it does nothing.
        auto title = std::make_unique<CVxlMenuItem>();
        title->SetOrder(1);
        title->SetSeparatorAfter(true);
        m_menu->AddChild(std::move(title));
        // The title has order 1, so the increment before use gives the four items 2 to 5.
        int order = 1;
        for (const auto& [id, separator] : {std::pair{kAddRemoveChannel, true}, std::pair{kEditMaths, false},
                                            std::pair{kChannelStatus, true}, std::pair{kChannelProperties, false}}) {
            auto item = std::make_unique<CVxlMenuItem>(actions->FindAction(id));
            item->SetOrder(++order);
            item->SetSeparatorAfter(separator);
            m_menu->AddChild(std::move(item));
        }
    }
    if (CVxlMenu* first = m_menu->GetItem(0); first && first->AsMenuItem()) {
        CChannelBlock* block = channel->GetChannelBlock();
        FormatChannelMenuText(channel, block ? block->GetLayerRange() : nullptr, first->AsMenuItem());
    }
    UpdateChannelActions(actions, channel, code);
    m_menu->TrackPopup(window, &screen, false, false);
}

bool EditChannelProperties(CChannel* channel, HWND owner, CDelvarSession* session)
{
    if (!channel || !channel->EditDescriptor(owner)) return false;
    // The edited descriptor is kept with the session.
    if (auto* saved = dynamic_cast<ISession*>(session)) saved->SaveFile();
    return true;
}

bool EditChannelMaths(CChannel* channel, HWND owner)
{
    return channel && channel->EditItem(owner, nullptr);
}

void ShowChannelStatus(CChannel* channel, CChannelProfile* profile, HWND owner)
{
    if (!channel) return;
    CChannelStatusDialog dialog(nullptr);
    dialog.SetChannelProfile(profile);
    dialog.SetSelectedChannel(channel);
    dialog.DoModal(owner);
}
