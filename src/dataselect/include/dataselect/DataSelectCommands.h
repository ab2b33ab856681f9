#pragma once
// The data-select control's command vocabulary as data: one table of
// commands (id, bitmap, style, key, initial state, the profile flag it
// needs, its handler) and the tables of the menus and tool bar buttons
// built from it. The label of each command is the string of its id.

#include <windows.h>

#include <span>

class CDataSelectControl;
class CVxlAction;

namespace dataselect_cmd {

constexpr int kCloseLogFiles = 13880;
constexpr int kOpenLogFile = 13881;
constexpr int kCloseAllLogFiles = 13883;
constexpr int kSelectFastest = 13884;
constexpr int kDetails = 13885;
constexpr int kShowAll = 13886;
constexpr int kShowSelected = 13887;
constexpr int kShowFastest = 13888;
constexpr int kShowFastest3 = 13889;
constexpr int kShowWithin1Percent = 13890;
constexpr int kSwitchMainAndReference = 13893;
constexpr int kZeroOffset = 13894;
constexpr int kZeroAllOffsets = 13895;
constexpr int kSetOffset = 13896;
constexpr int kSelectMain = 13897;
constexpr int kSelectMainEnter = 13898;
constexpr int kSelectReference = 13899;
constexpr int kSelectReferenceEnter = 13900;
constexpr int kSelectOverlay = 13901;
constexpr int kSelectOverlayEnter = 13902;
constexpr int kViewDeviceConfig = 13903;
constexpr int kVideo = 13904;
constexpr int kPrevious = 13643;
constexpr int kNext = 13644;

// Label ids of menus and the control's questions.
constexpr int kMenuFile = 60;
constexpr int kMenuTools = 63;
constexpr int kDataLabel = 11023;
constexpr int kContextMenuLabel = 11521;
constexpr int kFiltersMenuLabel = 11522;
constexpr int kChangeLinkQuestion = 11525;
constexpr int kChangeLinkCaption = 11526;
constexpr int kCloseAllQuestion = 11527;
constexpr int kCloseAllCaption = 11528;
constexpr int kUnreadableLogText = 11529;
constexpr int kUnreadableLogReason = 11530;
constexpr int kOpenLogCaption = 11531;
constexpr int kCutBeforeChannelsReason = 11532;
constexpr int kCutBeforePartsReason = 11533;
constexpr int kCutLogChannelsText = 11534;
constexpr int kCutLogText = 11535;

// The profile flags the control reads.
constexpr DWORD kFlagFastest = 0x4;
constexpr DWORD kFlagFilters = 0x8;

// The priority of the control's entries merged into the host's bars (the
// framework's default is 100).
constexpr int kMergePriority = 50;

using Handler = int (CDataSelectControl::*)(CVxlAction*);

struct Command {
    int id;
    int bitmap;           // -1 none
    BYTE style;           // 1 for the filter commands
    int key;              // 0 none
    int modifiers;        // 1 virtual key, 4 Shift, 8 Ctrl, 0x10 Alt
    bool enabled;         // the initial state
    DWORD requiredFlag;   // 0: always; else only when the profile has it
    int userValue;
    Handler handler;
};

// An entry of the context menu; a submenu entry names the Filters menu.
struct MenuEntry {
    int commandId;
    bool separatorAfter;
    DWORD requiredFlag;
};

struct Button {
    int commandId;
    bool breakBefore;
    bool breakAfter;
    DWORD requiredFlag;
};

std::span<const Command> Commands();
const Command* FindCommand(int id);
std::span<const MenuEntry> ContextMenu();
// The Filters submenu of the context menu (only with kFlagFilters).
std::span<const int> FilterCommands();
// The File menu merged into the host's menu bar, and the buttons lent to
// the host's "project" tool bar.
std::span<const int> FileMenu();
std::span<const int> ProjectButtons();
// The control's own tool bar.
std::span<const Button> ToolBar();

} // namespace dataselect_cmd
