#pragma once
// A tree view with named style properties, an image list of its own,
// right-click selection with a context-menu event, and guarded in-place label
// editing. Items are inserted and read through the tree-view operations.
// Layouts create it as "CVxlTree".
//
// Events fire with (CVxlTree*, a, b); items are HTREEITEM values. The
// context-menu position is packed as in a message: x in the low 16 bits, y
// in the high 16 bits, both signed (GET_X_LPARAM, GET_Y_LPARAM).

#include <windows.h>
#include <commctrl.h>

#include "platform/controls/TreeViewCtrl.h"
#include "platform/gdi/ImageList.h"
#include "platform/window/ContainedWindow.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlTree : public CVxlWindowImpl<CVxlTree, platform::TreeViewCtrlT<CVxlWindow>> {
public:
    static constexpr DWORD kLabelEditorMapId = 10;

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlTree();
    ~CVxlTree() override;

    // The image list outlives the window: it is taken back first.
    void DestroyWindow() override;
    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }

    // Begins an edit: hooks the edit window; BeginLabelEditEvent may cancel.
    virtual int OnBeginLabelEdit(NMTVDISPINFOW* info);
    // The answer to the end of an edit: non-zero keeps the new label.
    virtual int OnEndLabelEdit(NMTVDISPINFOW* info);

    // The new image's index, or -1. Images are drawn on cyan, which becomes
    // transparent.
    int AddImage(HBITMAP bitmap);
    int AddIcon(HICON icon);
    // Sorts the parent's children (not deeper); compare gets their lParam
    // values and the parameter.
    void SortChildren(HTREEITEM parent, PFNTVCOMPARE compare, LPARAM parameter);
    // Selects the item at the client point, if any.
    void SelectItemAt(POINT point);
    bool IsEditingLabel() const { return m_editing; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_hasButtons;
    CBoolProperty m_linesAtRoot;
    CBoolProperty m_hasLines;
    CBoolProperty m_showSelectionAlways;
    CBoolProperty m_trackSelect;
    // Applied at creation.
    CBoolProperty m_editLabels;

    // (tree, selected item or none, 0); the control expands or collapses too.
    CEvent DblClkEvent;
    // (tree, item or none, packed screen position).
    CEvent ContextMenuEvent;
    // (tree, new item, old item).
    CEvent SelChangedEvent;
    // (tree, item, 0); a non-zero result cancels the edit at once.
    CEvent BeginLabelEditEvent;
    // (tree, item, new text or none when cancelled); the result is the
    // answer: non-zero keeps the new label. Without handlers the old label
    // stays.
    CEvent EndLabelEditEvent;
    // (tree, virtual key, lParam), after the control handled the key.
    CEvent KeyDownEvent;

private:
    bool HandleReflectedNotify(const NMHDR* header, LRESULT& result);
    void AnnounceContextMenu(POINT position);
    int AddToImages(int added);
    void OnHasButtonsChanged();
    void OnLinesAtRootChanged();
    void OnHasLinesChanged();
    void OnShowSelectionAlwaysChanged();
    void OnTrackSelectChanged();

    platform::ImageList m_images;
    platform::ContainedWindow m_labelEditor;
    bool m_editing = false;
};
