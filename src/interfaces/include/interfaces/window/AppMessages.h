#pragma once
// Every private window message of the program and its plug-ins, in one
// table: a value has one meaning, whichever window receives it, so a message
// that a window forwards or a class that grows a second handler can never
// be taken for another. Messages cross module boundaries (a plug-in's
// component posts to the host's canvas), hence this header. Values in the
// WM_APP range only: WM_USER values belong to the window classes of the
// system's controls, which a message sent to the wrong window would reach.

#include <windows.h>

#include "interfaces/DistinctValues.h"

// Deferred delivery of a notifier's merged events; lParam the notifier.
constexpr UINT kMsgDeliverNotifications = WM_APP + 0x01;
// Asks a window whether its action handler translates a keyboard message
// (the MSG pointer in wParam): 2 when it did, 1 when not.
constexpr UINT kMsgAcceleratorQuery = WM_APP + 0x04;
// Forwarded TTN_GETDISPINFOW of a tool tip (the same wParam and lParam),
// sent to the framework window the tool tip names as its owner.
constexpr UINT kMsgToolTipText = WM_APP + 0x05;
// A command bar rebuilds its menu bar after a merge or unmerge.
constexpr UINT kMsgCommandBarRefresh = WM_APP + 0x06;
// The cursor-values window paints the values its cursor notices made stale.
constexpr UINT kMsgRedrawValues = WM_APP + 0x07;
// A container or view lays its children out again.
constexpr UINT kMsgRelayout = WM_APP + 0x08;
// A list view's first fill after its window was made.
constexpr UINT kMsgFirstFill = WM_APP + 0x09;
// From a component to the worksheet canvas; lParam the component.
constexpr UINT kMsgDeleteControl = WM_APP + 0x0A;
constexpr UINT kMsgPasteControl = WM_APP + 0x0B;
constexpr UINT kMsgLayoutChanged = WM_APP + 0x0C;
// A folder watcher's sink saw a change; lParam the sink, which its own
// window checks before acting.
constexpr UINT kMsgFolderChanged = WM_APP + 0x0E;
// The data-select control opens log files: wParam 0 the start-up opening,
// 1 the list in lParam.
constexpr UINT kMsgOpenLogFiles = WM_APP + 0x0F;
// A time/distance graph removes a pane left without traces.
constexpr UINT kMsgRemoveEmptyPane = WM_APP + 0x10;
// The worksheet added a component; lParam the component.
constexpr UINT kMsgControlAdded = WM_APP + 0x12;
// A session tree begins editing the label of the item in lParam.
constexpr UINT kMsgBeginLabelEdit = WM_APP + 0x14;
// An expression edit's completion list takes the highlighted entry, or
// gives the focus back to the edit.
constexpr UINT kMsgCompletionAccept = WM_APP + 0x11;
constexpr UINT kMsgCompletionFocusBack = WM_APP + 0x1E;
// A list view that gained or lost the focus offers its default button to
// the dialog.
constexpr UINT kMsgOfferDefaultButton = WM_APP + 0x15;
// A component's Undo Delete: the canvas restores what was deleted last.
constexpr UINT kMsgUndoDeleteControl = WM_APP + 0x16;
// A component no longer active takes its tool bar out of the host rebar,
// unless it has become active again since.
constexpr UINT kMsgHideControlBar = WM_APP + 0x13;
// The session window opens the layout editor.
constexpr UINT kMsgOpenLayoutEditor = WM_APP + 0x17;
// A tab panel rebuilds its tabs.
constexpr UINT kMsgRebuildTabs = WM_APP + 0x18;
// The main frame's start-up, once the message loop runs.
constexpr UINT kMsgStartUp = WM_APP + 0x19;
// The Channel Status dialog refreshes its rows.
constexpr UINT kMsgRefreshStatus = WM_APP + 0x1A;
// The open-log-file dialog's first show (wParam 0) and first refresh (1).
constexpr UINT kMsgOpenDialogShow = WM_APP + 0x1B;
// A pane put back from auto-hide into its docking bar hears of it.
constexpr UINT kMsgAutoHideDocked = WM_APP + 0x1C;
// A command bar opens the menu of the button in wParam.
constexpr UINT kMsgOpenBarMenu = WM_APP + 0x1D;
// A drag record over (answer non-zero to accept) and dropped on a window;
// lParam the record.
constexpr UINT WM_DRAG_OVER = WM_APP + 0x32;
constexpr UINT WM_DRAG_DROP = WM_APP + 0x33;
// DirectShow graph events for the video window.
constexpr UINT kMsgGraphEvent = WM_APP + 0x34;
// The start page runs the action in wParam after the click's handling.
constexpr UINT kMsgRunAction = WM_APP + 0x41;
// The details dialog rebuilds its values and rows after an edit, an
// expansion or a collapse.
constexpr UINT kMsgRefreshDetails = WM_APP + 0x46;
// The video page shows the chosen camera view's first file, once shown.
constexpr UINT kMsgVideoPreviewRefresh = WM_APP + 0x47;
// The main frame brings the Messages window up: the user's command logged
// an error or a warning.
constexpr UINT kMsgShowMessages = WM_APP + 0x48;
// The splash screen shows the bitmap in wParam.
constexpr UINT kMsgSplashBitmap = WM_APP + 0x60;
// A session tree applies the label typed, after the edit has ended.
constexpr UINT kMsgApplyRename = WM_APP + 0x3F0;

namespace appmessages {

constexpr UINT kAll[] = {kMsgDeliverNotifications, kMsgAcceleratorQuery, kMsgToolTipText, kMsgCommandBarRefresh,
                         kMsgRelayout,             kMsgFirstFill,        kMsgDeleteControl, kMsgPasteControl,
                         kMsgLayoutChanged,        kMsgFolderChanged,    kMsgOpenLogFiles,  kMsgRemoveEmptyPane,
                         kMsgControlAdded,         kMsgBeginLabelEdit,   kMsgOfferDefaultButton,
                         kMsgUndoDeleteControl,    kMsgRebuildTabs,      kMsgStartUp,       kMsgRefreshStatus,
                         kMsgOpenDialogShow,       kMsgAutoHideDocked,   kMsgOpenBarMenu,   WM_DRAG_OVER,
                         WM_DRAG_DROP,             kMsgGraphEvent,       kMsgRunAction,     kMsgSplashBitmap,
                         kMsgApplyRename,          kMsgCompletionAccept, kMsgCompletionFocusBack,
                         kMsgOpenLayoutEditor,     kMsgHideControlBar,
                         kMsgRefreshDetails,       kMsgRedrawValues,     kMsgVideoPreviewRefresh,
                         kMsgShowMessages};

constexpr bool AllInAppRange()
{
    for (const UINT message : kAll) {
        if (message < WM_APP || message > 0xBFFF) return false;
    }
    return true;
}
static_assert(AllDistinct(kAll), "two private messages share a value");
static_assert(AllInAppRange(), "a private message lies outside the WM_APP range");

}  // namespace appmessages
