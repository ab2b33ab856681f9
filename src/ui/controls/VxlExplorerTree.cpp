/*
 * Presents the shell namespace as a tree whose folders are read only when they are opened.
 * InitRoot inserts the desktop, ExpandItem adds one level of subfolders below an item, and text
 * and icons are fetched when the control asks for them. Each item's lParam owns a CItemData
 * record, which the deletion notification frees. m_path links the tree to its callers: SelectPath
 * walks from the path to an item, and UpdatePathFromSelection turns the selection back into a
 * path. Until Populate has run, SetPath only stores the path, and m_populated keeps selection
 * changes during building or teardown from overwriting it.
 */
#include "ui/controls/VxlExplorerTree.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/tpath.h"
#include "platform/com/ComPtr.h"
#include "platform/window/Reflection.h"

namespace {

constexpr UINT kScrollTimeMs = 100;
// Starts at 1 because TrackPopupMenu returns 0 when the user picks nothing.
constexpr UINT kFirstMenuCommand = 1;
constexpr UINT kLastMenuCommand = 0x7FFF;
constexpr int kShareOverlay = 1;

// An ID list from the shell allocator, freed with it.
struct ShellIdList {
    LPITEMIDLIST p = nullptr;
    ShellIdList() = default;
    ShellIdList(const ShellIdList&) = delete;
    ShellIdList& operator=(const ShellIdList&) = delete;
    ~ShellIdList() { ::CoTaskMemFree(p); }
    LPITEMIDLIST Release() { return std::exchange(p, nullptr); }
};

// The bytes of an ID list without its two-byte terminator.
size_t IdListBodySize(LPCITEMIDLIST list)
{
    // An ID list is a run of items, each starting with a two-byte length that counts itself,
    // closed by a zero length. Items of 20 and 30 bytes give 50. A null list counts as empty.
    if (!list) return 0;
    size_t size = 0;
    for (auto* at = reinterpret_cast<const BYTE*>(list); ; ) {
        USHORT length;
        // Copied out rather than dereferenced, since an item may start at an odd address.
        std::memcpy(&length, at, sizeof(length));
        if (length == 0) break;
        size += length;
        at += length;
    }
    return size;
}

// The parent's ID list followed by the child's, in a new zero-filled block.
LPITEMIDLIST ConcatIdLists(LPCITEMIDLIST parent, LPCITEMIDLIST child)
{
    const size_t head = IdListBodySize(parent);
    // The tail takes in the child's terminator: bodies of 20 and 30 bytes need a block of 52. With
    // a null child the zero fill supplies the terminator instead. The caller owns the block and
    // gets null when the allocation fails.
    const size_t tail = IdListBodySize(child) + sizeof(USHORT);
    auto* block = static_cast<BYTE*>(::CoTaskMemAlloc(head + tail));
    if (!block) return nullptr;
    std::memset(block, 0, head + tail);
    if (head) std::memcpy(block, parent, head);
    if (child) std::memcpy(block + head, child, tail);
    return reinterpret_cast<LPITEMIDLIST>(block);
}

// The file-system path of an absolute ID list; empty when it has none.
tstring PathOfIdList(LPCITEMIDLIST list)
{
    // Virtual folders have no path, so callers must take an empty result as a normal answer.
    wchar_t buffer[MAX_PATH]{};
    if (!list || !::SHGetPathFromIDListW(list, buffer)) return tstring();
    return tstring(buffer);
}

tstring Canonical(const tstring& path)
{
    tpath canonical(path);
    canonical.Canonicalize();
    return canonical.GetString();
}

bool SamePathIgnoringCase(const tstring& a, const tstring& b)
{
    return ::lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

bool IsDriveRoot(const tstring& component)
{
    return component.size() >= 2 && component[1] == L':';
}

// Shows the wait cursor until the scope ends.
class WaitCursor {
public:
    WaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;   // not owned
};

} // namespace

CVxlExplorerTree::CVxlExplorerTree() = default;

CVxlExplorerTree::~CVxlExplorerTree()
{
    // Must happen here, while this class still handles messages: the deletion notifications that
    // free the records would no longer reach it from the base destructor.
    DestroyWindow();
    if (m_activeView) m_activeView->Release();
}

void CVxlExplorerTree::DestroyWindow()
{
    // The items' records are freed by the deletion notifications.
    if (m_hWnd) {
        // Cleared first, because deleting the selected item can move the selection, and that
        // notification would then replace m_path.
        m_populated = false;
        DeleteAllItems();
    }
    CVxlTree::DestroyWindow();
}

void CVxlExplorerTree::SetPath(const tstring& path)
{
    m_path = path;
    // Before Populate there is nothing to search; the stored path is picked up by its SelectPath
    // call.
    if (!m_hWnd || !m_populated) return;
    SetRedraw(false);
    SelectPath();
    SetRedraw(true);
}

tstring CVxlExplorerTree::GetPath()
{
    // When the selection is a virtual folder, m_path keeps its former value and that is what the
    // caller gets.
    if (m_hWnd) UpdatePathFromSelection();
    return m_path;
}

void CVxlExplorerTree::Populate()
{
    if (!m_hWnd) return;
    SetRedraw(false);
    InitRoot(true);
    SelectPath();
    SetRedraw(true);
    // Set last: InitRoot selects the desktop root, and with the flag already on, that would
    // overwrite m_path before SelectPath could use it.
    m_populated = true;
}

void CVxlExplorerTree::Refresh()
{
    if (!m_hWnd) return;
    // The rebuild passes through several selections. Listeners are kept from hearing of them and
    // get the single event fired at the end, once the tree is complete.
    SelChangedEvent.Enable(false);
    m_populated = false;
    SetRedraw(false);
    DeleteAllItems();
    // The image list set by Populate is still in place, so it isn't requested again.
    InitRoot(false);
    SelectPath();
    SetRedraw(true);
    m_populated = true;
    SelChangedEvent.Enable(true);
    SelChangedEvent.Fire(reinterpret_cast<INT_PTR>(static_cast<CVxlTree*>(this)), 0, 0);
}

CVxlExplorerTree::CItemData* CVxlExplorerTree::GetItemRecord(HTREEITEM item) const
{
    // The record belongs to the item, so the pointer is good only until that item is deleted, be
    // it by a collapse, a refresh or teardown.
    if (!m_hWnd || !item) return nullptr;
    return reinterpret_cast<CItemData*>(GetItemData(item));
}

void CVxlExplorerTree::InitRoot(bool withImages)
{
    SendMessage(TVM_SETSCROLLTIME, kScrollTimeMs, 0);
    if (withImages) {
        SHFILEINFOW info{};
        auto images = reinterpret_cast<HIMAGELIST>(
            ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        // The system's list is shared: the tree never destroys it.
        if (images) SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    }
    ShellIdList desktop;
    if (FAILED(::SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOP, &desktop.p)) || !desktop.p) return;
    platform::ComPtr<IShellFolder> desktopFolder;
    if (FAILED(::SHGetDesktopFolder(&desktopFolder)) || !desktopFolder) return;

    auto* data = new CItemData;
    data->relative = desktop.Release();
    // Relative to the desktop, the desktop's two lists are the same, so the root shares one block.
    // FreeItemData compares the pointers to avoid freeing it twice. The null parentFolder is what
    // marks the root elsewhere.
    data->absolute = data->relative;
    HTREEITEM root = InsertFolder(TVI_ROOT, data, true, false);
    if (!root) return;
    SelectItem(root);
    // Opened at once because FindPath starts its search among the root's children.
    OpenItem(root);
}

HTREEITEM CVxlExplorerTree::InsertFolder(HTREEITEM parent, CItemData* data, bool hasChildren, bool shared)
{
    // Takes over the record: the tree frees it through TVN_DELETEITEMW, or this method does so
    // when the insertion fails. The caller must not touch it after a null return.
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    // Text and both icons are left to TVN_GETDISPINFOW, so an item that is never displayed costs
    // no shell lookup.
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    // Claims children that aren't inserted yet, which makes the control draw the expand button
    // that later triggers ExpandItem.
    insert.item.cChildren = hasChildren ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(data);
    if (shared) {
        insert.item.mask |= TVIF_STATE;
        insert.item.state = INDEXTOOVERLAYMASK(kShareOverlay);
        insert.item.stateMask = TVIS_OVERLAYMASK;
    }
    HTREEITEM item = InsertItem(&insert);
    if (!item) FreeItemData(data);
    return item;
}

void CVxlExplorerTree::OpenItem(HTREEITEM item)
{
    // The children go in first, as there would otherwise be nothing for the control to unfold.
    ExpandItem(item);
    Expand(item, TVE_EXPAND);
}

void CVxlExplorerTree::ExpandItem(HTREEITEM item)
{
    CItemData* data = GetItemRecord(item);
    // A programmatic expansion may or may not be announced; enumerate once.
    if (!data || GetChildItem(item)) return;
    WaitCursor wait;

    platform::ComPtr<IShellFolder> folder;
    // Only the root has no parent folder, and its folder is the desktop itself. Any other item is
    // bound through its parent with the relative list.
    if (!data->parentFolder) {
        ::SHGetDesktopFolder(&folder);
    } else {
        IShellFolder* bound = nullptr;
        if (SUCCEEDED(data->parentFolder->BindToObject(data->relative, nullptr, IID_IShellFolder,
                                                       reinterpret_cast<void**>(&bound))))
            folder.Attach(bound);
    }
    if (!folder) return;

    platform::ComPtr<IEnumIDList> enumerator;
    // A folder with nothing to list may answer S_FALSE and give no enumerator, which a test with
    // FAILED would let through.
    if (folder->EnumObjects(m_hWnd, SHCONTF_FOLDERS, &enumerator) != S_OK || !enumerator) return;
    std::vector<LPITEMIDLIST> children;
    // Each list returned by Next belongs to the caller. It stays in the vector until a record
    // takes it over as its relative list.
    for (LPITEMIDLIST child = nullptr; enumerator->Next(1, &child, nullptr) == S_OK && child; child = nullptr)
        children.push_back(child);
    enumerator.Reset();

    std::stable_sort(children.begin(), children.end(), [&](LPITEMIDLIST a, LPITEMIDLIST b) {
        // CompareIDs puts a signed order in the low 16 bits of its result: 0xFFFF there becomes -1
        // as a short, so a sorts before b. Without the cast it would read as 65535.
        return static_cast<short>(LOWORD(folder->CompareIDs(0, a, b))) < 0;
    });

    for (LPITEMIDLIST child : children) {
        auto* record = new CItemData;
        record->relative = child;
        record->absolute = ConcatIdLists(data->absolute, child);
        record->parentFolder = folder.Get();
        // Every record holds its own reference, released in FreeItemData, so the folder outlives
        // this call for as long as any child needs it.
        record->parentFolder->AddRef();

        LPCITEMIDLIST one = child;
        SFGAOF attributes = SFGAO_REMOVABLE | SFGAO_SHARE;
        folder->GetAttributesOf(1, &one, &attributes);
        // A removable or shared folder is given an expand button without asking for
        // SFGAO_HASSUBFOLDER, a query that may have to read the medium. Such an item can therefore
        // turn out to be empty when opened.
        bool hasChildren = (attributes & (SFGAO_REMOVABLE | SFGAO_SHARE)) != 0;
        if (!hasChildren) {
            attributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_DISPLAYATTRMASK | SFGAO_CANRENAME;
            if (FAILED(folder->GetAttributesOf(1, &one, &attributes))) attributes = 0;
            hasChildren = (attributes & SFGAO_HASSUBFOLDER) != 0;
        }
        InsertFolder(item, record, hasChildren, (attributes & SFGAO_SHARE) != 0);
    }
}

void CVxlExplorerTree::FreeItemData(CItemData* data)
{
    if (!data) return;
    // The root's two pointers are equal and must be freed once. The desktop's absence of a parent
    // folder is handled below.
    if (data->absolute != data->relative) ::CoTaskMemFree(data->absolute);
    ::CoTaskMemFree(data->relative);
    if (data->parentFolder) data->parentFolder->Release();
    delete data;
}

void CVxlExplorerTree::UpdatePathFromSelection()
{
    CItemData* data = GetItemRecord(GetSelectedItem());
    if (!data || !data->relative) return;
    // The preset flag stands for the root, which has no parent folder to ask and is taken as a
    // file-system folder. For the others the parent's answer replaces it.
    SFGAOF attributes = SFGAO_FILESYSTEM;
    if (data->parentFolder) {
        LPCITEMIDLIST one = data->relative;
        if (FAILED(data->parentFolder->GetAttributesOf(1, &one, &attributes))) attributes = 0;
    }
    if (!(attributes & SFGAO_FILESYSTEM)) return;
    tstring path = PathOfIdList(data->absolute);
    // m_path changes only when a real path was found, so passing over a virtual folder keeps the
    // last usable one.
    if (!path.empty()) m_path = path;
}

void CVxlExplorerTree::SelectPath()
{
    HTREEITEM found = FindPath(m_path, nullptr);
    if (!found) return;
    // FindPath has already moved the selection; its result only tells what to scroll to.
    EnsureVisible(found);
    // Bringing a deep item into view can shift the tree sideways, so it is moved back to the left
    // edge.
    SendMessage(WM_HSCROLL, SB_LEFT, 0);
}

HTREEITEM CVxlExplorerTree::FindPath(const tstring& path, HTREEITEM parent)
{
    // The copy is needed: SelectPath passes m_path itself, and each SelectItem below can rewrite
    // m_path through TVN_SELCHANGEDW.
    tstring adjusted = path;
    if (adjusted.size() == 1) adjusted += L":\\";
    else if (adjusted.size() == 2 && adjusted[1] == L':') adjusted += L"\\";
    adjusted = Canonical(adjusted);

    // Splits off one component per call. "C:\Windows" gives "C:\" after the backslash is put back,
    // and "Windows" as the rest. The search selects and opens each match on the way down, so a
    // path that exists only in part leaves its deepest match selected.
    const size_t separator = adjusted.find(L'\\');
    tstring first = separator == tstring::npos ? adjusted : tstring(adjusted.substr(0, separator).c_str());
    const tstring rest = separator == tstring::npos ? tstring() : tstring(adjusted.substr(separator + 1).c_str());
    const bool driveRoot = IsDriveRoot(first);
    if (driveRoot) first += L"\\";

    HTREEITEM candidate = nullptr;
    ShellIdList drives;
    platform::ComPtr<IShellFolder> desktopFolder;
    bool seekDrives = false;
    if (parent) {
        CItemData* data = GetItemRecord(parent);
        const tstring parentPath = data ? PathOfIdList(data->absolute) : tstring();
        // The drives folder has no path, so below it "C:\" stays as it is. Below drive C,
        // "Windows" becomes "C:\Windows", since the items are compared by full path.
        if (!parentPath.empty()) {
            wchar_t combined[MAX_PATH]{};
            if (::PathCombineW(combined, parentPath.c_str(), first.c_str())) first = Canonical(tstring(combined));
        }
        candidate = GetChildItem(parent);
    } else {
        HTREEITEM root = GetRootItem();
        if (!root) return nullptr;
        wchar_t desktopDirectory[MAX_PATH]{};
        if (SUCCEEDED(::SHGetFolderPathW(m_hWnd, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT,
                                         desktopDirectory)) &&
            SamePathIgnoringCase(adjusted, tstring(desktopDirectory)))
            return root;
        if (driveRoot) {
            // Drives aren't children of the desktop but of the drives folder, which has no path to
            // compare and must be recognised by its ID list.
            seekDrives = SUCCEEDED(::SHGetSpecialFolderLocation(m_hWnd, CSIDL_DRIVES, &drives.p)) && drives.p &&
                         SUCCEEDED(::SHGetDesktopFolder(&desktopFolder)) && desktopFolder;
            if (!seekDrives) return nullptr;
        }
        candidate = GetChildItem(root);
    }

    for (; candidate; candidate = GetNextSiblingItem(candidate)) {
        CItemData* data = GetItemRecord(candidate);
        if (!data || !data->relative) continue;
        if (seekDrives) {
            // Both lists are relative to the desktop, as CompareIDs requires of the folder it is
            // called on. Zero means the same object.
            if (desktopFolder->CompareIDs(SHCIDS_CANONICALONLY, drives.p, data->relative) != 0) continue;
            SelectItem(candidate);
            OpenItem(candidate);
            // The whole path is passed on, since the drives folder used up none of its components.
            return FindPath(adjusted, candidate);
        }
        if (!SamePathIgnoringCase(PathOfIdList(data->absolute), first)) continue;
        SelectItem(candidate);
        // Opening inserts the children, which the next call reads through GetChildItem.
        OpenItem(candidate);
        if (rest.empty()) return parent;
        return FindPath(rest, candidate);
    }
    return parent;
}

// Returns a reference that the caller must release. The desktop is the fallback when nothing is
// selected, the root is selected or binding fails; the result is null only if that fails too.
IShellFolder* CVxlExplorerTree::GetSelectedFolder()
{
    CItemData* data = GetItemRecord(GetSelectedItem());
    if (data && data->parentFolder) {
        IShellFolder* bound = nullptr;
        if (SUCCEEDED(data->parentFolder->BindToObject(data->relative, nullptr, IID_IShellFolder,
                                                       reinterpret_cast<void**>(&bound))) &&
            bound)
            return bound;
    }
    IShellFolder* desktop = nullptr;
    ::SHGetDesktopFolder(&desktop);
    return desktop;
}

// Returns true once the user has chosen a command, whether the handler or the shell carried it out
// and whatever InvokeCommand reports. Cancelling or failing to build the menu gives false.
bool CVxlExplorerTree::ShowContextMenu(HWND owner, IShellFolder* folder, UINT count, LPCITEMIDLIST* items,
                                       UINT flags, const POINT* point, IVerbHandler* verbs)
{
    if (!folder || !point) return false;
    platform::ComPtr<IContextMenu> menu;
    IContextMenu* made = nullptr;
    if (FAILED(folder->GetUIObjectOf(owner, count, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&made))) ||
        !made)
        return false;
    menu.Attach(made);

    HMENU popup = ::CreatePopupMenu();
    if (!popup) return false;
    if (FAILED(menu->QueryContextMenu(popup, 0, kFirstMenuCommand, kLastMenuCommand, flags))) {
        ::DestroyMenu(popup);
        return false;
    }
    platform::ComPtr<IContextMenu2> tracked;
    menu.As(tracked);
    // While the menu is open its messages arrive at m_hWnd, and ProcessWindowMessage forwards them
    // through this pointer. It is null if the menu has no IContextMenu2. It owns no reference, so
    // it is cleared before tracked lets go.
    m_trackedMenu = tracked.Get();
    const UINT chosen = ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, point->x, point->y, 0, m_hWnd,
                                         nullptr);
    m_trackedMenu = nullptr;
    tracked.Reset();

    bool done = false;
    if (chosen >= kFirstMenuCommand) {
        // The shell counts from the first ID it was given, so command 1 is offset 0.
        const UINT_PTR offset = chosen - kFirstMenuCommand;
        char verb[128]{};
        menu->GetCommandString(offset, GCS_VERBA, nullptr, verb, sizeof(verb) - 1);
        // The handler sees the verb first, and the shell's own command runs only if it declines.
        if (!verbs || !verbs->HandleVerb(verb)) {
            CMINVOKECOMMANDINFO invoke{};
            invoke.cbSize = sizeof(invoke);
            invoke.hwnd = owner;
            // A value with a zero high word is read as a command offset, not as a string pointer.
            invoke.lpVerb = MAKEINTRESOURCEA(offset);
            invoke.nShow = SW_SHOWNORMAL;
            menu->InvokeCommand(&invoke);
        }
        done = true;
    }
    ::DestroyMenu(popup);
    return done;
}

bool CVxlExplorerTree::ShowBackgroundMenu(POINT)
{
    return false;
}

bool CVxlExplorerTree::OnRightClick()
{
    const DWORD position = ::GetMessagePos();
    // The coordinates are signed: on a monitor left of the primary one, a low word of 0xFF9C means
    // -100, which only the cast to short preserves.
    POINT screen{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    TVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(&hit.pt);
    HTREEITEM item = HitTest(&hit);
    if (!item || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) return true;
    CItemData* data = GetItemRecord(item);
    if (!data) return true;
    platform::ComPtr<IShellFolder> folder;
    if (data->parentFolder) folder = data->parentFolder;
    else ::SHGetDesktopFolder(&folder);
    LPCITEMIDLIST one = data->relative;
    // The menu belongs to the item under the pointer, which need not be the selected one. A
    // command may have renamed or removed folders, so the tree is rebuilt; data is invalid from
    // then on.
    if (ShowContextMenu(m_hWnd, folder.Get(), 1, &one, CMF_EXPLORE, &screen, nullptr)) Refresh();
    return true;
}

void CVxlExplorerTree::FillDisplayInfo(NMTVDISPINFOW* info)
{
    TVITEMW& item = info->item;
    CItemData* data = reinterpret_cast<CItemData*>(item.lParam);
    if (!data) return;
    SHFILEINFOW shell{};
    // SHGFI_PIDL makes the shell read this argument as an ID list, despite its string type.
    const auto pidl = reinterpret_cast<LPCWSTR>(data->absolute);
    if (item.mask & TVIF_TEXT) {
        // Each answer is kept in the record, so the shell is asked once per item until the record
        // is freed. A failed lookup isn't remembered and is tried again at the next request.
        if (!data->hasText &&
            ::SHGetFileInfoW(pidl, 0, &shell, sizeof(shell), SHGFI_DISPLAYNAME | SHGFI_PIDL)) {
            data->text = shell.szDisplayName;
            data->hasText = true;
        }
        if (data->hasText && item.pszText && item.cchTextMax > 0)
            ::lstrcpynW(item.pszText, data->text.c_str(), item.cchTextMax);
    }
    if (item.mask & TVIF_IMAGE) {
        if (!data->hasImage &&
            ::SHGetFileInfoW(pidl, 0, &shell, sizeof(shell),
                             SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_LINKOVERLAY | SHGFI_PIDL)) {
            data->image = shell.iIcon;
            data->hasImage = true;
        }
        if (data->hasImage) item.iImage = data->image;
    }
    if (item.mask & TVIF_SELECTEDIMAGE) {
        if (!data->hasSelectedImage &&
            ::SHGetFileInfoW(pidl, 0, &shell, sizeof(shell),
                             SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON | SHGFI_PIDL)) {
            data->selectedImage = shell.iIcon;
            data->hasSelectedImage = true;
        }
        if (data->hasSelectedImage) item.iSelectedImage = data->selectedImage;
    }
}

bool CVxlExplorerTree::HandleExplorerNotify(const NMHDR* header, LRESULT& result)
{
    switch (header->code) {
    case TVN_GETDISPINFOW:
        FillDisplayInfo(reinterpret_cast<NMTVDISPINFOW*>(const_cast<NMHDR*>(header)));
        result = 0;
        return true;
    case TVN_ITEMEXPANDINGW: {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
        // The reset deletes the children along with their records, so ExpandItem finds none next
        // time and reads the folder afresh.
        if (change->action & TVE_COLLAPSE) Expand(change->itemNew.hItem, TVE_COLLAPSE | TVE_COLLAPSERESET);
        else if (change->action & TVE_EXPAND) ExpandItem(change->itemNew.hItem);
        result = 0;
        return true;
    }
    case TVN_DELETEITEMW: {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
        FreeItemData(reinterpret_cast<CItemData*>(change->itemOld.lParam));
        result = 0;
        return true;
    }
    case TVN_SELCHANGEDW:
        if (m_populated) UpdatePathFromSelection();
        // Reported as unhandled so that the base class still processes the selection change.
        return false;
    case NM_RCLICK:
        result = 1;
        return OnRightClick();
    default:
        return false;
    }
}

bool CVxlExplorerTree::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& result, DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_INITMENUPOPUP:
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            // Only a menu opened by ShowContextMenu gets these; otherwise they go to the base
            // class.
            if (!m_trackedMenu) break;
            result = m_trackedMenu->HandleMenuMsg(message, wParam, lParam);
            return true;
        case OCM_NOTIFY:
            if (HandleExplorerNotify(platform::NotifyHeader(lParam), result)) return true;
            break;
        }
    }
    return CVxlTree::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

HRESULT CVxlExplorerTree::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellBrowser))
        *out = static_cast<IShellBrowser*>(this);
    else if (IsEqualIID(iid, IID_ICommDlgBrowser))
        *out = static_cast<ICommDlgBrowser*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CVxlExplorerTree::AddRef()
{
    return ++m_references;
}

ULONG CVxlExplorerTree::Release()
{
    // Reaching zero deletes nothing: the control's C++ owner decides its lifetime, so no interface
    // pointer may be used after that.
    return --m_references;
}

HRESULT CVxlExplorerTree::GetWindow(HWND* window)
{
    if (!window) return E_POINTER;
    *window = m_hWnd;
    return S_OK;
}

HRESULT CVxlExplorerTree::QueryActiveShellView(IShellView** view)
{
    if (!view) return E_POINTER;
    *view = m_activeView;
    // The caller receives its own reference. With no active view it gets null and still S_OK.
    if (m_activeView) m_activeView->AddRef();
    return S_OK;
}
