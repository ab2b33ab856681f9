#pragma once
// The analysis profile's command vocabulary as data: one table of commands
// (id, bitmap, style, key, group, the profile flag it needs, the component
// type it adds) and the tables of the menus and tool bars built from it.
// The label of each command is the string of its id.

#include <windows.h>

#include <span>

class CDelvarProfile;
class CVxlAction;

namespace profile_cmd {

// Command ids (each also the id of its label string).
constexpr int kPrint = 13696;
constexpr int kPrintPreview = 13697;
constexpr int kGetLoggedData = 13590;
constexpr int kTrackWindow = 13580;
constexpr int kTransparentTrackWindow = 13584;
constexpr int kDataWindow = 13581;
constexpr int kValuesWindow = 13582;
constexpr int kChannelsWindow = 13583;
// The host frame's Messages window, which the View menu shows too.
constexpr int kMessagesWindow = 4542;
constexpr int kSelectData = 13655;
constexpr int kPrevious = 13643;
constexpr int kNext = 13644;
constexpr int kZoomFullOut = 13656;
constexpr int kZoomDefault = 13657;
constexpr int kZoomIn = 13658;
constexpr int kZoomOut = 13659;
constexpr int kPanLeft = 13660;
constexpr int kPanRight = 13661;
constexpr int kCursorLeft = 13662;
constexpr int kCursorRight = 13663;
constexpr int kCursorLeftFast = 13664;
constexpr int kCursorRightFast = 13665;
constexpr int kSelectFastest = 13645;
constexpr int kSwitchMainAndOverlay = 13646;
constexpr int kTimeDistance = 13647;
constexpr int kShowOverlays = 13654;
constexpr int kSingleColorForMain = 13666;
constexpr int kStartAnimation = 13650;
constexpr int kStopAnimationLabel = 13651;
constexpr int kCloseDockWindow = 70;
constexpr int kLayoutEditor = 13548;
constexpr int kNewWorkbook = 13540;
constexpr int kPreviousWorkbook = 13543;
constexpr int kNextWorkbook = 13544;
constexpr int kNewWorksheet = 13545;
constexpr int kSelectWorksheet = 13549;
constexpr int kPreviousWorksheet = 13550;
constexpr int kPreviousWorksheetTab = 13552;
constexpr int kNextWorksheet = 13551;
constexpr int kNextWorksheetTab = 13553;
constexpr int kDetails = 13570;
constexpr int kVideo = 13574;
constexpr int kDeviceConfig = 13571;
constexpr int kMaths = 13560;
constexpr int kChannelStatus = 13561;
constexpr int kChannelEditor = 13562;
constexpr int kAliasEditor = 13563;
constexpr int kChannelMappings = 13565;
constexpr int kSetupSheets = 13564;
constexpr int kUnits = 13566;
constexpr int kAddTimeDistance = 13672;
constexpr int kAddOuting = 13678;
constexpr int kAddScatter = 13670;
constexpr int kAddMixtureMap = 13671;
constexpr int kAddHistogram = 13683;
constexpr int kAddSuspensionHistogram = 13684;
constexpr int kAddFft = 13685;
constexpr int kAddList = 13673;
constexpr int kAddNumericGauge = 13676;
constexpr int kAddVideo = 13677;
constexpr int kAddBar = 13686;
constexpr int kAddDial = 13687;
constexpr int kAddWheel = 13688;
constexpr int kAddLight = 13689;
constexpr int kAddChannelReport = 13691;
constexpr int kAddTimeReport = 13692;
constexpr int kAddTrackPosition = 13675;
constexpr int kAddRainbowTrack = 13681;
constexpr int kAddTrackReport = 13682;
// The commands of one kind of analysis.
constexpr int kInsertBeacon = 13640;
constexpr int kCreateStage = 13652;
constexpr int kCreateRunAtCursor = 13641;
constexpr int kCreateRunAuto = 13642;
constexpr int kLapEditor = 13575;
constexpr int kStageEditor = 13578;
constexpr int kRunEditor = 13576;
constexpr int kKindMaths = 13568;
constexpr int kClutchSlip = 13577;
constexpr int kTrackEditor = 13567;
constexpr int kCreateReferenceLap = 13850;

// The data-select control's commands the profile's own hand on to.
constexpr int kDataSelectFastest = 13884;
constexpr int kDataSwitchMainAndReference = 13893;

// Popup label ids.
constexpr int kMenuFile = 60;
constexpr int kMenuView = 62;
constexpr int kMenuTools = 63;
constexpr int kMenuLayout = 11072;
constexpr int kMenuSelect = 11073;
constexpr int kMenuAdd = 11074;
constexpr int kMenuGauge = 11075;
constexpr int kMenuData = 11078;
// "Data", the select entry's text without a worksheet.
constexpr int kDataName = 11013;

// Profile flags that decide whether a command exists.
constexpr DWORD kFlagSelectFastest = 0x4;
constexpr DWORD kFlagTimeDistance = 0x10;
// Circuit and rally sessions: a track of their own.
constexpr DWORD kFlagTrack = 0x20;

// The kinds of analysis, as bits of a menu entry's kinds.
constexpr unsigned kCircuit = 0x1;
constexpr unsigned kRally = 0x2;
constexpr unsigned kDrag = 0x4;
constexpr unsigned kEngine = 0x8;
constexpr unsigned kEveryKind = kCircuit | kRally | kDrag | kEngine;

enum class Group { File, Window, View, Layout, Tools };

// What a command does when it runs (its handler in the profile).
using Handler = int (CDelvarProfile::*)(CVxlAction*);

struct Command {
    int id;
    int bitmap;             // -1 none
    BYTE style;             // 1 checkable
    int key;                // 0 none
    int modifiers;          // 1 virtual key, 4 Shift, 8 Ctrl, 0x10 Alt
    Group group;
    DWORD requiredFlag;     // 0: always; else only when the profile has it
    const char* component;  // the component type an add command makes
    int userValue;
    Handler handler;
    unsigned kinds = kEveryKind;   // only the profiles of these kinds have it
};

struct Popup {
    int labelId;
    int order;
};

// A submenu of a popup.
struct SubMenu {
    int parentLabelId;
    int labelId;
    int order;
    bool separatorBefore;
};

// The kind bit of a kind's name ("Circuit" ...); an unknown name is the
// engine's, as its profile is.
unsigned KindBit(const wchar_t* kindName);

// One menu entry; menuLabelId names a popup or a submenu. Order -1 keeps
// the default. Only the profiles of its kinds show it.
struct MenuEntry {
    int menuLabelId;
    int commandId;
    int order;
    bool separatorBefore;
    bool separatorAfter;
    unsigned kinds = kEveryKind;
};

struct Button {
    int commandId;
    bool breakBefore;
    bool breakAfter;
    // The bar keeps its buttons in priority order, lowest first (equal ones
    // as added).
    int priority = 100;
};

std::span<const Command> Commands();
const Command* FindCommand(int id);
// In the sequence they are added to the menu bar.
std::span<const Popup> Popups();
std::span<const SubMenu> SubMenus();
std::span<const MenuEntry> MenuEntries();
// The graph entries of the Add menu (before the Gauge submenu).
std::span<const MenuEntry> AddGraphEntries();
std::span<const Button> ProfileToolBar();
// Lent to the host's "project" band while the session is active.
std::span<const Button> ProjectBandButtons();

// Commands with a key but neither Ctrl nor Alt whose key is a letter: they
// must not fire while the user types into an edit or combo box.
bool IsBareLetter(int key, int modifiers);

} // namespace profile_cmd
