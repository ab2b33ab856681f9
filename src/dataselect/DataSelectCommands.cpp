/*
 * Lays down, as constant tables, which commands the data-select control has and where each one
 * appears. The command table ties an id to its key, bitmap, initial state, needed profile flag,
 * user value and handler; the other tables list ids for the menus, the project bar and the tool
 * bar. The control makes its actions from the first table and then looks them up by id for the
 * rest, so an id listed elsewhere shows only if its action was made.
 */
#include "dataselect/DataSelectCommands.h"

#include "core/IdTable.h"

#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DataSelectControl.h"

namespace dataselect_cmd {

namespace {

using D = CDataSelectControl;
// Modifier bits, joined with | in the table: V | C is 9. V stands on the rows whose key is a VK_
// code and is left out for letters.
constexpr int V = 1, C = 8, A = 0x10;

// A key of 0 means no shortcut. The same letter may serve twice if the modifiers differ: 'o' with
// C opens a log, 'o' alone fills the overlay port. The OnFilter rows share one handler, and their
// user values 0 to 4 are positions in the list CreateFilters builds.
const Command kCommands[] = {
    {kOpenLogFile, 6515, 0, 'o', C, true, 0, 0, &D::OnOpenLogFile},
    {kCloseAllLogFiles, 6510, 0, 'a', C, false, 0, 0, &D::OnCloseAllLogFiles},
    {kCloseLogFiles, 6512, 0, VK_DELETE, V, true, 0, 0, &D::OnCloseLogFiles},
    {kDetails, 6432, 0, 'd', C, false, 0, 0, &D::OnDetails},
    {kViewDeviceConfig, -1, 0, 0, 0, false, 0, 0, &D::OnViewDeviceConfig},
    {kVideo, -1, 0, 0, 0, false, 0, 0, &D::OnVideo},
    {kPrevious, 6326, 0, 'p', 0, true, 0, 0, &D::OnPrevious},
    {kNext, 6325, 0, 'n', 0, true, 0, 0, &D::OnNext},
    {kSelectFastest, 6318, 0, 'f', C, true, kFlagFastest, 0, &D::OnSelectFastest},
    {kZeroOffset, -1, 0, 0, 0, true, 0, 0, &D::OnZeroOffset},
    {kZeroAllOffsets, -1, 0, 0, 0, true, 0, 0, &D::OnZeroAllOffsets},
    {kSetOffset, -1, 0, 0, 0, true, 0, 0, &D::OnSetOffset},
    {kShowAll, -1, 1, 0, 0, true, 0, 0, &D::OnFilter},
    {kShowSelected, -1, 1, 0, 0, true, 0, 1, &D::OnFilter},
    {kShowFastest, -1, 1, 0, 0, true, 0, 2, &D::OnFilter},
    {kShowFastest3, -1, 1, 0, 0, true, 0, 3, &D::OnFilter},
    {kShowWithin1Percent, -1, 1, 0, 0, true, 0, 4, &D::OnFilter},
    {kSwitchMainAndReference, 6450, 0, 'q', 0, true, 0, 0, &D::OnSwitchMainAndReference},
    // The user value of the list's select commands is the port they fill.
    {kSelectMain, -1, 0, 'm', 0, true, 0, kMainPort, &D::OnSelectFromList},
    {kSelectMainEnter, -1, 0, VK_RETURN, V, true, 0, kMainPort, &D::OnSelectFromList},
    {kSelectReference, -1, 0, 'r', 0, true, 0, kReferencePort, &D::OnSelectFromList},
    {kSelectReferenceEnter, -1, 0, VK_RETURN, V | C, true, 0, kReferencePort, &D::OnSelectFromList},
    {kSelectOverlay, -1, 0, 'o', 0, true, 0, kOverlayPort, &D::OnSelectFromList},
    {kSelectOverlayEnter, -1, 0, VK_RETURN, V | A, true, 0, kOverlayPort, &D::OnSelectFromList},
};

// The order is that of the menu on screen; the filters follow as a submenu of their own.
const MenuEntry kContextMenu[] = {
    {kOpenLogFile, false, 0},
    {kCloseAllLogFiles, true, 0},
    {kCloseLogFiles, true, 0},
    {kViewDeviceConfig, true, 0},
    {kDetails, false, 0},
    {kVideo, true, 0},
    {kSelectFastest, false, kFlagFastest},
    {kSwitchMainAndReference, true, 0},
    {kSetOffset, false, 0},
    {kZeroOffset, false, 0},
    {kZeroAllOffsets, true, 0},
};

// This order affects the menu alone, since the filter is picked by the command's user value.
const int kFilterCommands[] = {kShowAll, kShowSelected, kShowFastest, kShowFastest3, kShowWithin1Percent};
const int kFileMenu[] = {kOpenLogFile, kCloseAllLogFiles};
// The same list is used to lend the buttons and to take them back, so both must see the same ids.
const int kProjectButtons[] = {kOpenLogFile, kCloseAllLogFiles};

const Button kToolBar[] = {
    {kOpenLogFile, false, false, 0},
    {kCloseAllLogFiles, false, false, 0},
    {kCloseLogFiles, true, false, 0},
    {kDetails, true, false, 0},
    {kSelectFastest, true, false, kFlagFastest},
    {kSwitchMainAndReference, false, false, 0},
};

} // namespace

// The span views a static table, so it stays valid for as long as the program runs.
std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(int id)
{
    return FindById(Commands(), id);
}

std::span<const MenuEntry> ContextMenu() { return kContextMenu; }
std::span<const int> FilterCommands() { return kFilterCommands; }
std::span<const int> FileMenu() { return kFileMenu; }
std::span<const int> ProjectButtons() { return kProjectButtons; }
std::span<const Button> ToolBar() { return kToolBar; }

} // namespace dataselect_cmd
