#pragma once
// A popup menu: an ordered list of entries (items and popups), owned, kept
// sorted by their order. It creates its Win32 menu on demand, keeps the
// separators its entries ask for, is shown as a context menu and can be
// merged into and out of another tree.

#include <vector>

#include "ui/window/Event.h"
#include "ui/properties/StringResProperty.h"
#include "ui/menus/VxlMenu.h"
#include "ui/window/WindowInterfaces.h"

class CVxlPopupMenu : public CVxlMenu, public IMenuHandler {
public:
    // A label id of -1 gives no label.
    explicit CVxlPopupMenu(int labelId = -1);
    // Order, separators and user value, with the other's text as label; no
    // entries.
    CVxlPopupMenu(CVxlPopupMenu& other);
    ~CVxlPopupMenu() override;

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

    virtual void AddChild(CVxlMenu* child, bool updateSeparators = true);
    // The child is not deleted: the caller owns it again.
    virtual bool RemoveChild(CVxlMenu* child, bool updateSeparators = true);
    virtual void RemoveAll();
    virtual void Merge(CVxlMenu* other);
    // Takes out what the merge of the same menu added; entries that were
    // there before it stay.
    virtual void Unmerge(CVxlMenu* other);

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
    int IndexOf(CVxlMenu* child) const;

    HMENU m_menu = nullptr;              // owned
    std::vector<CVxlMenu*> m_children;   // owned
};
