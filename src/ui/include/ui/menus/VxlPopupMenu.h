#pragma once
// A popup menu: an ordered list of entries (items and popups), kept sorted by
// their order; it owns the entries handed over to it. It creates its Win32 menu on demand, keeps the
// separators its entries ask for, is shown as a context menu and can take
// copies of another menu's entries in and out again.

#include <memory>
#include <vector>

#include "ui/window/Event.h"
#include "ui/properties/StringResProperty.h"
#include "ui/menus/VxlMenu.h"
#include "interfaces/window/WindowInterfaces.h"

class CVxlPopupMenu : public CVxlMenu, public IMenuHandler {
public:
    // A label id of -1 gives no label.
    explicit CVxlPopupMenu(int labelId = -1);
    ~CVxlPopupMenu() override;
    // A popup with the order, separators and text of the entry; no entries.
    static std::unique_ptr<CVxlPopupMenu> CopyOf(IVxlMenu& entry);

    // CVxlMenu
    CVxlPopupMenu* AsPopupMenu() override { return this; }
    void Attach() override;
    void Detach() override;
    HMENU GetHandle() override { return m_menu; }
    CVxlMenu* FindById(int id) override;
    const tstring& GetText() override { return m_label.GetText(); }
    UINT GetMenuFlags() override { return CVxlMenu::GetMenuFlags() | MF_POPUP; }
    void RefreshItem(CVxlMenu* child, int what) override;
    int TrackPopup(IVxlWindow* window, POINT* point, bool clientCoordinates, bool focusWindow) override;

    // Takes ownership of the entry; the result is the entry, for the caller
    // to go on setting it up.
    CVxlMenu* AddChild(std::unique_ptr<CVxlMenu> child, bool updateSeparators = true);
    // Shows an entry that stays its holder's, who must keep it alive while
    // it is here (an entry deleted takes itself out of its popup).
    void AddBorrowedChild(CVxlMenu* child, bool updateSeparators = true);
    // Hands an owned child back to the caller (null for a borrowed one, or
    // one that is not a child here): dropping the result deletes it.
    std::unique_ptr<CVxlMenu> RemoveChild(CVxlMenu* child, bool updateSeparators = true);
    virtual void RemoveAll();
    // Takes copies of the entries of the popup in (popups of the same text
    // merge, items of a command this menu has are shared); the popup hears
    // when this one opens. The copies call the other's entries back: it is
    // unmerged before it goes.
    virtual void Merge(IVxlMenu* other);
    // Takes out what the merge of the same menu added; entries that were
    // there before it stay.
    virtual void Unmerge(IVxlMenu* other);
    // Fires the opening event, and tells the popups merged into this one.
    void FireOpening();
    // A menu whose one entry is this popup, for as long as the popup lives:
    // merged into a bar, the popup arrives as a top-level menu of its own.
    IVxlMenu* AsTopLevelMenu();

    // IMenuHandler
    bool ExecuteCommand(int commandId, int* result, const POINT* point) override;
    bool OnInitMenuPopup(HMENU menu) override;

    CVxlMenu* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_children.size()); }
    CVxlMenuItem* FindItemByCommand(int commandId) const;
    CVxlMenuItem* FindItemByPosition(int position) const;
    CVxlPopupMenu* FindPopupByText(const tstring& text) const;
    CVxlMenu* GetNextChild(CVxlMenu* child) const;
    CVxlMenu* GetPreviousChild(CVxlMenu* child) const;
    // The child's position in the menu handle (separators counted), -1 when
    // the menu shows no entry for it.
    int PositionOf(CVxlMenu* child) const;
    void UpdateSeparators();
    void SetLabelText(const tstring& text);

    CStringResProperty m_label;
    // Fired with (0, this popup, 0) just before the popup is shown.
    CEvent OpeningEvent;

private:
    class CTopLevel;

    CVxlPopupMenu(IVxlMenu& entry, int labelId);
    int IndexOf(CVxlMenu* child) const;
    void InsertChild(CVxlMenu* child, bool updateSeparators);

    HMENU m_menu = nullptr;              // owned
    // In menu order, owned and borrowed entries alike; every owned entry is
    // in it too.
    std::vector<CVxlMenu*> m_children;
    std::vector<std::unique_ptr<CVxlMenu>> m_owned;
    std::vector<IVxlMenu*> m_merged;     // not owned: popups merged in, once per merge
    std::unique_ptr<CTopLevel> m_topLevel;
};
