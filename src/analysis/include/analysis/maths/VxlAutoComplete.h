#pragma once
// The completion list of the expression edit: a sorted popup list box below
// the edit that never keeps the keyboard focus. Getting the focus hands it
// back to the edit; a click asks the edit to accept the clicked name
// (kMsgCompletionAccept, posted before the click selects the item, so the
// edit reads the new selection). It has no scroll bar: the keys move the
// selection, which the list keeps in view, and a scroll bar's drawing made
// each keystroke that shows or fills the list cost several frames.

#include <vector>

#include "core/tstring.h"
#include "platform/controls/ListBox.h"
#include "platform/window/WindowImpl.h"

class IUnit;

class CVxlAutoComplete
    : public platform::WindowImpl<CVxlAutoComplete, platform::ListBoxT<platform::Window>,
                                  platform::WindowTraits<WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | LBS_SORT |
                                                         LBS_NOTIFY>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    // A hidden popup owned by the owner window (the dialog), in the default
    // GUI font; the edit gets the focus back and the accept requests.
    bool CreateFor(HWND owner, HWND edit);

    struct Item {
        tstring name;
        IUnit* unit;   // not owned; none for a channel without a unit
        bool operator==(const Item&) const = default;
    };
    // The list becomes the names given, already in the list's own order.
    // Under Wine every message to the list costs a round trip, so the list
    // keeps its items beside the control and changes only what differs.
    void SetItems(std::vector<Item> items);
    const std::vector<Item>& GetItems() const { return m_items; }
    IUnit* GetUnit(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(index)].unit : nullptr;
    }
    // Placed below the edit's window, as wide as it, and shown without
    // activation.
    void ShowBelow(HWND edit, int height);
    void Hide();
    bool IsShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    HWND m_edit = nullptr;       // not owned
    std::vector<Item> m_items;   // as the list shows them
    bool m_giveFocusBack = true;
    RECT m_place{};              // where it was last shown, in screen coordinates
};
