#pragma once
// The context menu of a channel in the session's tool windows: its title
// names the channel and its rate, then "&Add Channel to Component" (or
// "&Remove Channel from Component" when the active component can take the
// channel off), "Edit &Maths...", "Channel Stat&us..." and "Channel
// Proper&ties...". The commands are the owner's actions of those ids.

#include <windows.h>

#include <memory>

#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

class CChannel;
class CChannelProfile;
class CDelvarSession;
class CVxlPopupMenu;
class IVxlWindow;

namespace channel_menu {

constexpr int kAddRemoveChannel = 13980;
constexpr int kRemoveChannelLabel = 13988;
constexpr int kChannelProperties = 13983;
constexpr int kEditMaths = 13984;
constexpr int kChannelStatus = 13985;
constexpr int kPropertiesBitmap = 6319;
// The drop code of the active component.
constexpr int kShown = 0x1;
constexpr int kCanAdd = 0x2;
constexpr int kCanRemove = 0x4;

}   // namespace channel_menu

// The owner's handlers of the menu's four commands.
template <class Owner>
struct ChannelMenuHandlers {
    int (Owner::*properties)(CVxlAction*);
    int (Owner::*addRemove)(CVxlAction*);
    int (Owner::*maths)(CVxlAction*);
    int (Owner::*status)(CVxlAction*);
};

// The four commands added to an action list, each running the owner's
// handler.
template <class Owner>
void AddChannelMenuActions(CActionList* actions, Owner* owner, const ChannelMenuHandlers<Owner>& handlers)
{
    using namespace channel_menu;
    const struct {
        int id;
        int bitmap;
        int (Owner::*handler)(CVxlAction*);
    } rows[] = {
        {kChannelProperties, kPropertiesBitmap, handlers.properties},
        {kAddRemoveChannel, -1, handlers.addRemove},
        {kEditMaths, -1, handlers.maths},
        {kChannelStatus, -1, handlers.status},
    };
    for (const auto& row : rows) {
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, 0);
        action->OnExecute = MakeActionEvent(owner, row.handler);
    }
}

class CChannelMenu {
public:
    CChannelMenu();
    ~CChannelMenu();
    CChannelMenu(const CChannelMenu&) = delete;
    CChannelMenu& operator=(const CChannelMenu&) = delete;

    // Shows the menu of the channel at a screen point, its actions' states
    // set from the channel and the drop code; the chosen action runs.
    void Show(CActionList* actions, CChannel* channel, int code, IVxlWindow* window, POINT screen);

private:
    std::unique_ptr<CVxlPopupMenu> m_menu;
};

// The commands. Each returns whether something changed.
bool EditChannelProperties(CChannel* channel, HWND owner, CDelvarSession* session);
bool EditChannelMaths(CChannel* channel, HWND owner);
void ShowChannelStatus(CChannel* channel, CChannelProfile* profile, HWND owner);
// The states the menu's actions take for the channel (also for tool bars).
void UpdateChannelActions(CActionList* actions, CChannel* channel, int code);
