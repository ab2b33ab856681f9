#pragma once
// A drop-down list that keeps its own items (a text and an opaque data
// pointer each), so items can be added before the window exists; each
// window the combo box creates is filled from them. Layouts create it as
// "CVxlComboBox".
//
// Events fire with (CVxlComboBox*, a, b); see each event.

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "platform/controls/ComboBox.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlComboBox : public CVxlWindowImpl<CVxlComboBox, platform::ComboBoxT<CVxlWindow>> {
public:
    struct Item {
        tstring text;
        int tag = -1;
        void* data = nullptr;   // not owned
        // The entry's position in the control; -1 while it has none.
        int index = -1;
    };

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlComboBox();
    ~CVxlComboBox() override;

    // The new entry's position in the control (its sorted one when sorted);
    // without a window the number of items before it.
    int AddItem(const tstring& text, void* data);
    // Removes the first item with exactly that text; the number of items left.
    int RemoveItem(const tstring& text);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    Item* FindItem(const tstring& text) const;
    bool HasItem(const tstring& text) const { return FindItem(text) != nullptr; }
    Item* FindItemByData(const void* data) const;
    // The control's own prefix match.
    void SelectString(const tstring& text);
    // Selects the first entry holding the data; nothing when none does.
    void SelectItemData(const void* data);
    void SetCurSel(int index);
    void ResetContent();
    // None when nothing is selected or there is no window.
    void* GetSelectedData() const;
    bool GetSelectedText(tstring& text) const;
    // The window text (the edit field's text of an editable combo box).
    tstring GetText() const;

    void SetEditable(bool editable);
    bool IsEditable() const { return m_editable; }
    void SetSorted(bool sorted);
    bool IsSorted() const { return m_sorted; }

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    // The closed control is DefaultCY high; the rest is the drop-down list's.
    void SetBounds(const RECT* rect) override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // The user selected another entry: (combo box, 0, 0). Selections made by
    // the program do not fire it.
    CEvent SelChangeEvent;
    // (combo box, wParam, lParam) of WM_SETFOCUS and WM_KILLFOCUS.
    CEvent SetFocusEvent;
    CEvent KillFocusEvent;
    // (combo box, virtual key, lParam).
    CEvent KeyDownEvent;

protected:
    // The reflected selection change. Derived combo boxes that handle it
    // store what they need first, then call this.
    virtual void OnSelChange();
    // The height of the window: the closed control and its list.
    // The least height of the drop-down list under a placed box.
    static constexpr int kMinimumListHeight = 160;
    virtual int GetWindowHeight() { return m_defaultCY.GetValue(); }
    void ChangeStyle(DWORD remove, DWORD add);

    std::vector<std::unique_ptr<Item>> m_items;
    bool m_editable = false;
    bool m_sorted = false;
};
