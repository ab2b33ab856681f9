#pragma once
// A folder browser over the shell namespace: the desktop at the root, folders
// only, with the shell's names, icons and context menus. Children are
// enumerated when a folder is expanded and dropped when it is collapsed. A
// file-system path turns into a selection (SetPath) and the selection back
// into a path (GetPath). Layouts create it as "CVxlExplorerTree".
//
// An item's display name and icon indexes are asked of the shell once and
// kept with the item, so painting does not go back to the shell.

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "core/tstring.h"
#include "ui/controls/VxlTree.h"

// Lets the caller of ShowContextMenu carry out commands itself.
class IVerbHandler {
public:
    // True when the handler has dealt with the verb; the shell then does not.
    virtual bool HandleVerb(const char* verb) = 0;

protected:
    ~IVerbHandler() = default;
};

class CVxlExplorerTree : public CVxlTree, public IShellBrowser, public ICommDlgBrowser {
public:
    // One per tree item, in its lParam; freed when the tree deletes the item.
    struct CItemData {
        LPITEMIDLIST relative = nullptr;
        // From the desktop; the same pointer as relative for the root.
        LPITEMIDLIST absolute = nullptr;
        IShellFolder* parentFolder = nullptr;   // one reference; none for the root

        // What the shell said, asked on the first paint.
        bool hasText = false;
        bool hasImage = false;
        bool hasSelectedImage = false;
        tstring text;
        int image = 0;
        int selectedImage = 0;
    };

    CVxlExplorerTree();
    ~CVxlExplorerTree() override;

    // The items go first, while their deletion notices still reach the tree.
    void DestroyWindow() override;

    void SetPath(const tstring& path);
    tstring GetPath();
    // Builds the tree and selects the stored path; once the window exists.
    void Populate();
    // Builds the tree again and selects the stored path.
    void Refresh();
    bool IsPopulated() const { return m_populated; }
    // The selected folder with a reference for the caller; the desktop when
    // nothing (or the root) is selected or the folder cannot be bound.
    IShellFolder* GetSelectedFolder();
    // Shows the shell's menu for the items of the folder at the screen point
    // and carries out the chosen command; true when one was chosen.
    bool ShowContextMenu(HWND owner, IShellFolder* folder, UINT count, LPCITEMIDLIST* items, UINT flags,
                         const POINT* point, IVerbHandler* verbs);
    bool ShowBackgroundMenu(POINT point);

    CItemData* GetItemRecord(HTREEITEM item) const;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // IUnknown: the count never deletes; the window object owns the tree.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IOleWindow / IShellBrowser
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenuSB(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMenusSB(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusTextSB(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAcceleratorSB(MSG*, WORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BrowseObject(PCUIDLIST_RELATIVE, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetViewStateStream(DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetControlWindow(UINT, HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryActiveShellView(IShellView** view) override;
    HRESULT STDMETHODCALLTYPE OnViewWindowActive(IShellView*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetToolbarItems(LPTBBUTTONSB, UINT, UINT) override { return E_NOTIMPL; }
    // ICommDlgBrowser
    HRESULT STDMETHODCALLTYPE OnDefaultCommand(IShellView*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnStateChange(IShellView*, ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IncludeObject(IShellView*, PCUITEMID_CHILD) override { return S_OK; }

private:
    void InitRoot(bool withImages);
    // Enumerates the item's sub-folders once; a no-op while it has children.
    void ExpandItem(HTREEITEM item);
    // Enumerates when needed, then opens the item.
    void OpenItem(HTREEITEM item);
    HTREEITEM InsertFolder(HTREEITEM parent, CItemData* data, bool hasChildren, bool shared);
    void UpdatePathFromSelection();
    void SelectPath();
    HTREEITEM FindPath(const tstring& path, HTREEITEM parent);
    void FillDisplayInfo(NMTVDISPINFOW* info);
    void FreeItemData(CItemData* data);
    bool OnRightClick();
    bool HandleExplorerNotify(const NMHDR* header, LRESULT& result);

    ULONG m_references = 1;
    IShellView* m_activeView = nullptr;   // nothing sets it; released when set
    tstring m_path;
    IContextMenu2* m_trackedMenu = nullptr;   // only while a shell menu is tracked
    bool m_populated = false;
};
