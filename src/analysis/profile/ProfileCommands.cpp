/*
 * Holds the profile's commands, menus and buttons as constant tables and gives out read-only spans
 * over them. A command row joins an id to its key, group and handler, and the menu and button rows
 * refer to it by that id, so an id placed in a menu needs its command row too. Rows tied to
 * certain kinds carry a mask of kind bits, and KindBit turns a kind's name into the bit to test
 * against it. The spans are not filtered by kind: callers get whole tables and must leave out what
 * does not fit.
 */
#include "analysis/profile/ProfileCommands.h"

#include "core/IdTable.h"

#include "analysis/profile/DelvarProfile.h"

#include <string>

namespace profile_cmd {

namespace {

using P = CDelvarProfile;
// Bits for the modifiers column, equal in value to FVIRTKEY, FSHIFT and FCONTROL of Windows
// accelerator tables. They combine by OR: V | S | C is 1 + 4 + 8 = 13. With V the key is a virtual
// key code such as VK_F8, without it a character such as 'p'.
constexpr int V = 1, S = 4, C = 8;
// The view group is Vw because V already names a modifier bit.
constexpr Group F = Group::File, W = Group::Window, Vw = Group::View, L = Group::Layout, T = Group::Tools;
// The kinds whose profiles may receive a CDelvarTrackProfile handler.
constexpr unsigned Track = kCircuit | kRally;

// A kind's own handler: the table gives it only to profiles of that kind.
template <class Kind>
constexpr Handler Of(int (Kind::*handler)(CVxlAction*))
{
    // A member pointer of a derived class may be cast to one of the base, but calling it on an
    // object that is not of that class is undefined. The kind mask at the end of a row must
    // therefore admit no kind beyond the class named in Of: a CDelvarRallyProfile handler goes
    // with kRally alone.
    return static_cast<Handler>(handler);
}

// Many rows share a handler, such as OnRangeCommand or OnAddComponent, so the handler must find
// out which command ran. Key and modifiers count together: VK_LEFT with V is kCursorLeft with a 1
// before the handler, with V | C it is kCursorLeftFast with a 10, and with V | S it is kPanLeft. A
// pair may recur where the kind masks do not overlap: VK_F7 with V | S is kInsertBeacon for
// circuit, kCreateStage for rally and kCreateRunAtCursor for drag. Rows that omit the mask take
// the default Command gives it.
const Command kCommands[] = {
    {kPrint, 6507, 0, 'p', C, F, 0, nullptr, 0, &P::OnPrint},
    {kPrintPreview, 6508, 0, 0, 0, F, 0, nullptr, 0, &P::OnPrintPreview},
    {kGetLoggedData, 6306, 0, VK_F8, V | C, F, 0, nullptr, 0, &P::OnGetLoggedData},
    {kDataWindow, -1, 0, VK_F8, V, W, 0, nullptr, 0, &P::OnShowDockWindow},
    {kValuesWindow, -1, 1, 'v', 0, W, 0, nullptr, 0, &P::OnValuesWindow},
    {kChannelsWindow, -1, 0, 'c', 0, W, 0, nullptr, 0, &P::OnShowDockWindow},
    {kTrackWindow, -1, 1, 't', 0, W, kFlagTrack, nullptr, 0, &P::OnTrackWindow},
    {kTransparentTrackWindow, -1, 1, 't', S | C, W, kFlagTrack, nullptr, 0, &P::OnTransparentTrackWindow},
    {kSelectData, -1, 0, VK_F8, V, Vw, 0, nullptr, 0, &P::OnShowDockWindow},
    {kPrevious, 6326, 0, 'p', 0, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kNext, 6325, 0, 'n', 0, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kZoomFullOut, -1, 0, VK_F2, V, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kZoomDefault, -1, 0, 'w', 0, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kZoomIn, -1, 0, VK_UP, V, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kZoomOut, -1, 0, VK_DOWN, V, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kPanLeft, -1, 0, VK_LEFT, V | S, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kPanRight, -1, 0, VK_RIGHT, V | S, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kCursorLeft, -1, 0, VK_LEFT, V, Vw, 0, nullptr, 1, &P::OnRangeCommand},
    {kCursorRight, -1, 0, VK_RIGHT, V, Vw, 0, nullptr, 1, &P::OnRangeCommand},
    {kCursorLeftFast, -1, 0, VK_LEFT, V | C, Vw, 0, nullptr, 10, &P::OnRangeCommand},
    {kCursorRightFast, -1, 0, VK_RIGHT, V | C, Vw, 0, nullptr, 10, &P::OnRangeCommand},
    {kSelectFastest, 6318, 0, 'f', C, Vw, kFlagSelectFastest, nullptr, 0, &P::OnRangeCommand},
    {kSwitchMainAndOverlay, -1, 0, 'q', 0, Vw, 0, nullptr, 0, &P::OnRangeCommand},
    {kTimeDistance, 6359, 1, VK_F9, V, Vw, kFlagTimeDistance, nullptr, 0, &P::OnTimeDistance},
    {kShowOverlays, 6425, 1, VK_F4, V, Vw, 0, nullptr, 0, &P::OnShowOverlays},
    {kSingleColorForMain, 6330, 1, 'j', 0, Vw, 0, nullptr, 0, &P::OnSingleColorForMain},
    {kStartAnimation, 6389, 0, 'a', 0, Vw, 0, nullptr, 0, &P::OnStartAnimation},
    {kCloseDockWindow, -1, 0, VK_ESCAPE, V, Vw, 0, nullptr, 0, &P::OnCloseDockWindow},
    {kLayoutEditor, -1, 0, VK_F7, V | C, L, 0, nullptr, 0, &P::OnLayoutEditor},
    {kNewWorkbook, -1, 0, 0, 0, L, 0, nullptr, 0, &P::OnNewWorkbook},
    {kPreviousWorkbook, -1, 0, VK_F11, V | C, L, 0, nullptr, 0, &P::OnSelectWorkbook},
    {kNextWorkbook, -1, 0, VK_F12, V | C, L, 0, nullptr, 0, &P::OnSelectWorkbook},
    {kNewWorksheet, -1, 0, 0, 0, L, 0, nullptr, 0, &P::OnNewWorksheet},
    {kSelectWorksheet, -1, 0, VK_F7, V, L, 0, nullptr, 0, &P::OnSelectWorksheetDialog},
    {kPreviousWorksheet, -1, 0, VK_F11, V, L, 0, nullptr, 0, &P::OnSelectWorksheet},
    {kPreviousWorksheetTab, -1, 0, VK_TAB, V | S | C, L, 0, nullptr, 0, &P::OnSelectWorksheet},
    {kNextWorksheet, -1, 0, VK_F12, V, L, 0, nullptr, 0, &P::OnSelectWorksheet},
    {kNextWorksheetTab, -1, 0, VK_TAB, V | C, L, 0, nullptr, 0, &P::OnSelectWorksheet},
    {kAddTimeDistance, 6396, 0, 0, 0, L, 0, "Vexlo.TimeDistance", 0, &P::OnAddComponent},
    {kAddOuting, 6396, 0, 0, 0, L, 0, "Vexlo.Outing", 0, &P::OnAddComponent},
    {kAddScatter, 6397, 0, 0, 0, L, 0, "Vexlo.Scatter", 0, &P::OnAddComponent},
    {kAddMixtureMap, 6442, 0, 0, 0, L, 0, "Vexlo.MixtureMap", 0, &P::OnAddComponent},
    {kAddHistogram, 6398, 0, 0, 0, L, 0, "Vexlo.Histogram", 0, &P::OnAddComponent},
    {kAddSuspensionHistogram, 6443, 0, 0, 0, L, 0, "Vexlo.SuspensionHistogram", 0, &P::OnAddComponent},
    {kAddFft, 6439, 0, 0, 0, L, 0, "Vexlo.FFT", 0, &P::OnAddComponent},
    {kAddList, 6524, 0, 0, 0, L, 0, "Vexlo.List", 0, &P::OnAddComponent},
    {kAddNumericGauge, 6525, 0, 0, 0, L, 0, "Vexlo.NumericGauge", 0, &P::OnAddComponent},
    {kAddVideo, 6435, 0, 0, 0, L, 0, "Vexlo.Video", 0, &P::OnAddComponent},
    {kAddTrackReport, -1, 0, 0, 0, L, 0, "Vexlo.TrackReport", 0, &P::OnAddComponent},
    {kAddTrackPosition, -1, 0, 0, 0, L, 0, "Vexlo.TrackPos", 0, &P::OnAddComponent},
    {kAddRainbowTrack, -1, 0, 0, 0, L, 0, "Vexlo.RainbowTrack", 0, &P::OnAddComponent},
    {kAddBar, 6520, 0, 0, 0, L, 0, "Vexlo.Bar", 0, &P::OnAddComponent},
    {kAddDial, 6523, 0, 0, 0, L, 0, "Vexlo.Dial", 0, &P::OnAddComponent},
    {kAddWheel, 6522, 0, 0, 0, L, 0, "Vexlo.Wheel", 0, &P::OnAddComponent},
    {kAddLight, 6521, 0, 0, 0, L, 0, "Vexlo.Light", 0, &P::OnAddComponent},
    {kAddTimeReport, -1, 0, 0, 0, L, 0, "Vexlo.TimeReport", 0, &P::OnAddComponent},
    {kAddChannelReport, -1, 0, 0, 0, L, 0, "Vexlo.ChannelReport", 0, &P::OnAddComponent},
    {kDetails, 6432, 0, 'd', C, T, 0, nullptr, 0, &P::OnToolDialog},
    {kVideo, -1, 0, 0, 0, T, 0, nullptr, 0, &P::OnToolDialog},
    {kDeviceConfig, -1, 0, 0, 0, T, 0, nullptr, 0, &P::OnToolDialog},
    {kMaths, 6345, 0, 'm', C, T, 0, nullptr, 0, &P::OnToolDialog},
    {kChannelStatus, 6513, 0, 'u', C, T, 0, nullptr, 0, &P::OnToolDialog},
    {kChannelEditor, 6416, 0, 'e', C, T, 0, nullptr, 0, &P::OnToolDialog},
    {kAliasEditor, -1, 0, 0, 0, T, 0, nullptr, 0, &P::OnToolDialog},
    {kChannelMappings, -1, 0, 0, 0, T, 0, nullptr, 0, &P::OnToolDialog},
    {kSetupSheets, 6514, 0, 't', C, T, 0, nullptr, 0, &P::OnToolDialog},
    {kUnits, -1, 0, 0, 0, T, 0, nullptr, 0, &P::OnToolDialog},
    // Each kind's insertion commands, editors and built-in maths.
    {kInsertBeacon, -1, 0, VK_F7, V | S, Vw, 0, nullptr, 0, Of(&CDelvarCircuitProfile::OnInsertBeacon), kCircuit},
    {kCreateStage, 6367, 0, VK_F7, V | S, Vw, 0, nullptr, 0, Of(&CDelvarRallyProfile::OnCreateStage), kRally},
    {kCreateRunAtCursor, 6367, 0, VK_F7, V | S, Vw, 0, nullptr, 0, Of(&CDelvarDragProfile::OnCreateRunAtCursor), kDrag},
    {kCreateRunAuto, 6428, 0, VK_F7, V | 0x10, Vw, 0, nullptr, 0, Of(&CDelvarDragProfile::OnCreateRunAuto), kDrag},
    {kTrackEditor, 6417, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarTrackProfile::OnTrackEditor), Track},
    {kCreateReferenceLap, -1, 0, 0, 0, F, 0, nullptr, 0, Of(&CDelvarTrackProfile::OnCreateReferenceLap), Track},
    {kLapEditor, 6418, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarCircuitProfile::OnLapEditor), kCircuit},
    {kStageEditor, 6418, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarRallyProfile::OnStageEditor), kRally},
    {kRunEditor, 6418, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarDragProfile::OnRunEditor), kDrag},
    {kKindMaths, -1, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarCircuitProfile::OnCircuitMaths), kCircuit},
    {kKindMaths, -1, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarRallyProfile::OnRallyMaths), kRally},
    {kKindMaths, -1, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarDragProfile::OnDragMaths), kDrag},
    {kClutchSlip, -1, 0, 0, 0, T, 0, nullptr, 0, Of(&CDelvarDragProfile::OnClutchSlip), kDrag},
};

// The numbers do not follow the order of the rows: kMenuAdd has 500 but stands before kMenuLayout
// with 400. Keep both in mind when adding a popup.
const Popup kPopups[] = {
    {kMenuFile, 100}, {kMenuView, 300}, {kMenuAdd, 500}, {kMenuLayout, 400}, {kMenuData, 600}, {kMenuTools, 700},
};

// Each row names the parent first, then the submenu. kMenuSelect and kMenuGauge are not among the
// popups, so their entries reach a menu only through these rows.
const SubMenu kSubMenus[] = {
    {kMenuLayout, kMenuSelect, 100, false},
    {kMenuAdd, kMenuGauge, 500, true},
};

// A row's kind mask should agree with its command's: kLapEditor is kCircuit in both tables.
// kKindMaths stands twice under kMenuTools with masks that do not overlap, Track and kDrag, so a
// profile matches one row at most and an engine profile neither. The two differ in the fifth
// field, which is true on the last row of a run: for drag kClutchSlip still follows and carries
// the true instead.
const MenuEntry kMenuEntries[] = {
    {kMenuFile, kGetLoggedData, -1, true, false},
    {kMenuView, kDataWindow, -1, false, false},
    {kMenuView, kChannelsWindow, -1, false, true},
    {kMenuView, kTrackWindow, -1, false, false, kCircuit | kRally},
    {kMenuView, kTransparentTrackWindow, -1, false, true, kCircuit | kRally},
    {kMenuView, kValuesWindow, -1, false, false},
    {kMenuFile, kPrint, -1, true, false},
    {kMenuFile, kPrintPreview, -1, false, true},
    {kMenuFile, kCreateReferenceLap, -1, false, true, Track},
    {kMenuLayout, kLayoutEditor, -1, false, true},
    {kMenuLayout, kNewWorkbook, -1, false, false},
    {kMenuLayout, kNewWorksheet, -1, false, true},
    {kMenuSelect, kSelectWorksheet, -1, false, true},
    {kMenuSelect, kPreviousWorkbook, -1, false, false},
    {kMenuSelect, kNextWorkbook, -1, false, true},
    {kMenuSelect, kPreviousWorksheet, -1, false, false},
    {kMenuSelect, kNextWorksheet, -1, false, false},
    {kMenuGauge, kAddList, -1, false, false},
    {kMenuGauge, kAddNumericGauge, -1, false, false},
    {kMenuGauge, kAddBar, -1, false, false},
    {kMenuGauge, kAddDial, -1, false, false},
    {kMenuGauge, kAddWheel, -1, false, false},
    {kMenuGauge, kAddLight, -1, false, false},
    // The Data menu: the select entry first, then the selection and zoom
    // commands of the data; a command the profile lacks is left out.
    {kMenuData, kSelectData, 0, false, true},
    // A kind's insertion commands follow the select entry.
    {kMenuData, kInsertBeacon, 1, false, true, kCircuit},
    {kMenuData, kCreateStage, 1, false, true, kRally},
    {kMenuData, kCreateRunAtCursor, 1, false, false, kDrag},
    {kMenuData, kCreateRunAuto, 1, false, true, kDrag},
    {kMenuData, kTimeDistance, -1, false, false},
    {kMenuData, kShowOverlays, -1, false, false},
    {kMenuData, kSingleColorForMain, -1, false, true},
    {kMenuData, kPrevious, -1, false, false},
    {kMenuData, kNext, -1, false, false},
    {kMenuData, kSelectFastest, -1, false, false},
    {kMenuData, kSwitchMainAndOverlay, -1, false, true},
    {kMenuData, kZoomFullOut, -1, false, false},
    {kMenuData, kZoomDefault, -1, false, true},
    {kMenuData, kStartAnimation, -1, false, false},
    // A kind's editors come first, its maths last.
    {kMenuTools, kTrackEditor, 1, false, true, Track},
    {kMenuTools, kLapEditor, 1, false, true, kCircuit},
    {kMenuTools, kStageEditor, 1, false, true, kRally},
    {kMenuTools, kRunEditor, 1, false, true, kDrag},
    {kMenuTools, kDetails, -1, false, false},
    {kMenuTools, kSetupSheets, -1, false, false},
    {kMenuTools, kVideo, -1, false, true},
    {kMenuTools, kDeviceConfig, -1, false, true},
    {kMenuTools, kMaths, -1, false, false},
    {kMenuTools, kUnits, -1, false, true},
    {kMenuTools, kChannelEditor, -1, false, false},
    {kMenuTools, kChannelStatus, -1, false, false},
    {kMenuTools, kAliasEditor, -1, false, false},
    {kMenuTools, kChannelMappings, -1, false, true},
    {kMenuTools, kKindMaths, -1, false, true, Track},
    {kMenuTools, kKindMaths, -1, false, false, kDrag},
    {kMenuTools, kClutchSlip, -1, false, true, kDrag},
};

// The graph components of each kind; the track and report entries come
// with their components.
const MenuEntry kAddGraphEntries[] = {
    {kMenuAdd, kAddTimeDistance, -1, false, false},
    {kMenuAdd, kAddOuting, -1, false, false},
    {kMenuAdd, kAddHistogram, -1, false, false},
    {kMenuAdd, kAddSuspensionHistogram, -1, false, false, kCircuit | kRally},
    {kMenuAdd, kAddScatter, -1, false, false},
    {kMenuAdd, kAddMixtureMap, -1, false, false},
    {kMenuAdd, kAddFft, -1, false, false, kCircuit | kRally | kDrag},
    {kMenuAdd, kAddVideo, -1, false, true},
    {kMenuAdd, kAddTrackReport, -1, false, false, kCircuit | kRally},
    {kMenuAdd, kAddTrackPosition, -1, false, false, kCircuit | kRally},
    {kMenuAdd, kAddRainbowTrack, -1, false, true, kCircuit | kRally},
    {kMenuAdd, kAddTimeReport, -1, false, false, kCircuit | kDrag},
    {kMenuAdd, kAddChannelReport, -1, false, true},
};

// A button whose command the kind lacks is left out.
const Button kToolBar[] = {
    {kRunEditor, false, false},     {kDetails, false, false},      {kSetupSheets, false, false},
    {kMaths, false, false},         {kChannelEditor, false, false}, {kChannelStatus, false, false},
    {kTrackEditor, false, false, 0}, {kLapEditor, false, false, 0},   {kStageEditor, false, false, 0},
};

// None of these commands names a kind in its row of kCommands, while the tool bar also holds
// commands tied to one kind, such as kLapEditor.
const Button kProjectBand[] = {
    {kGetLoggedData, true, true}, {kPrint, true, false}, {kPrintPreview, false, true},
};

} // namespace

// The arrays live as long as the program, so a span or a row pointer taken from them can be kept.
std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(int id)
{
    // The id alone does not tell kinds apart. kKindMaths has three rows, for circuit, rally and
    // drag, so a caller that needs the handler of one kind must walk Commands() and test the mask
    // as well.
    return FindById(Commands(), id);
}

std::span<const Popup> Popups() { return kPopups; }
std::span<const SubMenu> SubMenus() { return kSubMenus; }
std::span<const MenuEntry> MenuEntries() { return kMenuEntries; }
// The Add menu's direct entries are only in this table, while those of its gauge submenu are in
// MenuEntries(), so building the whole menu takes both.
std::span<const MenuEntry> AddGraphEntries() { return kAddGraphEntries; }
std::span<const Button> ProfileToolBar() { return kToolBar; }
std::span<const Button> ProjectBandButtons() { return kProjectBand; }

unsigned KindBit(const wchar_t* kindName)
{
    // Building a wstring from a null pointer is undefined, so null is replaced first.
    const std::wstring kind = kindName ? kindName : L"";
    if (kind == L"Circuit") return kCircuit;
    if (kind == L"Rally") return kRally;
    if (kind == L"Drag") return kDrag;
    // Any name but the three above ends here, so an unknown kind is treated as an engine and gets
    // no track or drag rows. The comparison is exact in case: "circuit" also yields kEngine.
    return kEngine;
}

// Tells whether a shortcut is a plain letter, one that typing text would also produce. S is not
// tested, so a shifted letter still counts. From the command table, 'v' without modifiers
// (kValuesWindow) gives true, while 'p' with C (kPrint) gives false.
bool IsBareLetter(int key, int modifiers)
{
    // A key of 0 marks a command without a shortcut, such as kPrintPreview.
    if (!key || (modifiers & (C | 0x10))) return false;
    // Virtual key codes of letters equal the capitals 'A' to 'Z'. The range of the small letters
    // must not be accepted here, because other keys lie in it: VK_F8 is 0x77, the same number as
    // 'w'.
    if (modifiers & V) return key >= 'A' && key <= 'Z';
    // Without V the key is a character, so both cases count as letters.
    return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

} // namespace profile_cmd
