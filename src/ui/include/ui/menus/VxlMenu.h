#pragma once
// An entry of a menu tree: a popup (with entries of its own) or an item that
// shows an action. The tree outlives the Win32 menu handles that show it:
// handles are made on Attach and destroyed on Detach. Other menus take
// copies of its entries in through IVxlMenu.

#include <windows.h>

#include "core/tstring.h"
#include "interfaces/window/IVxlMenu.h"

class CVxlPopupMenu;
class CVxlMenuItem;
class IVxlWindow;

class CVxlMenu : public IVxlMenu {
public:
    static constexpr int kDefaultOrder = 100;

    // What RefreshItem brings up to date (bits).
    static constexpr int kRefreshEnabled = 1;
    static constexpr int kRefreshText = 2;
    static constexpr int kRefreshChecked = 4;

    CVxlMenu() = default;
    CVxlMenu(const CVxlMenu&) = delete;
    CVxlMenu& operator=(const CVxlMenu&) = delete;
    virtual ~CVxlMenu() = default;

    // IVxlMenu
    bool IsPopupEntry() override { return AsPopupMenu() != nullptr; }
    const wchar_t* GetEntryText() override { return GetText().c_str(); }
    int GetEntryOrder() override { return m_order; }
    bool HasSeparatorBefore() override { return m_separatorBefore; }
    bool HasSeparatorAfter() override { return m_separatorAfter; }
    int GetEntryCount() override;
    IVxlMenu* GetEntry(int index) override;
    IVxlAction* GetEntryAction() override;
    bool FireEntryCommand() override;
    void FireEntryOpening() override;

    virtual CVxlPopupMenu* AsPopupMenu() { return nullptr; }
    virtual CVxlMenuItem* AsMenuItem() { return nullptr; }
    virtual CVxlPopupMenu* GetParent() { return m_parent; }
    virtual void SetParent(CVxlPopupMenu* parent) { m_parent = parent; }
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    virtual HMENU GetHandle() = 0;
    virtual CVxlMenu* FindById(int id) = 0;
    virtual const tstring& GetText() = 0;
    virtual bool IsCheckable() { return false; }
    virtual bool IsChecked() { return false; }
    virtual bool IsEnabled() { return true; }
    virtual UINT GetMenuFlags() { return GetCheckFlags() | GetEnableFlags(); }
    virtual UINT GetEnableFlags() { return 0; }
    virtual void RefreshItem(CVxlMenu* child, int what) {}
    virtual int TrackPopup(IVxlWindow* window, POINT* point, bool clientCoordinates, bool focusWindow) { return 0; }
    virtual UINT GetCheckFlags() { return 0; }

    int GetOrder() const { return m_order; }
    void SetOrder(int order) { m_order = order; }
    bool GetSeparatorBefore() const { return m_separatorBefore; }
    void SetSeparatorBefore(bool on) { m_separatorBefore = on; }
    bool GetSeparatorAfter() const { return m_separatorAfter; }
    void SetSeparatorAfter(bool on) { m_separatorAfter = on; }
    DWORD GetUserValue() const { return m_userValue; }
    void SetUserValue(DWORD value) { m_userValue = value; }

protected:
    // Takes the order and the separator flags of the entry it copies.
    explicit CVxlMenu(IVxlMenu& source);

    // Puts this entry into the parent's menu before the next attached
    // sibling, or at the end: a command id for an item, the sub-menu handle
    // for a popup. Nothing when the parent has no handle.
    void InsertIntoParent(UINT_PTR idOrSubMenu);

private:
    friend class CVxlPopupMenu;

    int m_order = kDefaultOrder;
    bool m_separatorBefore = false;
    bool m_separatorAfter = false;
    DWORD m_userValue = 0;
    CVxlPopupMenu* m_parent = nullptr;   // not owned
    // How many merges still rely on this entry, when a merge made it; 0 for
    // entries that were there before any merge.
    int m_mergeCount = 0;
};
