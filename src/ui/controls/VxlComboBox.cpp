/*
 * Wraps the system combo box and keeps its own list of entries, m_items, which can be filled
 * before the window exists. CreateHwnd puts that list into the new control, and from then on
 * adding, removing and resetting change both. An Item's index is the entry's position in the
 * control, which need not be its place in m_items, so InsertEntry and RemoveItem shift the others.
 * Selection and text are read from the control itself; without a window these reads give null,
 * false or an empty string.
 */
#include "ui/controls/VxlComboBox.h"

#include <algorithm>

#include "SharedTextBuffer.h"

platform::WindowClassInfo CVxlComboBox::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlComboBox";
    info.superclassOf = L"COMBOBOX";
    return info;
}

CVxlComboBox::CVxlComboBox()
{
    m_defaultCX.SetFromInt(80);
    m_defaultCY.SetFromInt(21);
    m_tabStop.SetFromInt(1);
}

CVxlComboBox::~CVxlComboBox() = default;

namespace {

// Puts the item's entry into the control. A sorted control inserts it before
// entries that the other items know by position: those move down by one.
int InsertEntry(platform::ComboBoxT<CVxlWindow>& control, std::vector<std::unique_ptr<CVxlComboBox::Item>>& items,
                CVxlComboBox::Item& item)
{
    // An unsorted control appends, so nothing has to move. In a sorted one that holds "b" at 0,
    // adding "a" returns 0 and "b" moves to 1.
    const int position = control.AddString(item.text.c_str());
    // A negative result means the control refused the entry; the item stays in the list with its
    // index as it was.
    if (position < 0) return position;
    for (auto& other : items) {
        if (other.get() != &item && other->index >= position) ++other->index;
    }
    item.index = position;
    control.SetItemData(position, reinterpret_cast<DWORD_PTR>(item.data));
    return position;
}

} // namespace

int CVxlComboBox::AddItem(const tstring& text, void* data)
{
    auto item = std::make_unique<Item>();
    item->text = text;
    item->data = data;
    // The Item lives on the heap, so this reference still holds after its pointer has moved into
    // the vector.
    Item& added = *item;
    // Taken before the push, this count is what the caller gets while there is no window; with one
    // it gets the position in the control.
    const int count = GetItemCount();
    m_items.push_back(std::move(item));
    if (!m_hWnd) return count;
    return InsertEntry(*this, m_items, added);
}

int CVxlComboBox::RemoveItem(const tstring& text)
{
    // Among equal texts the first in the list goes. The return value is the item count whether or
    // not one was found.
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item->text == text; });
    if (it == m_items.end()) return GetItemCount();
    const int position = (*it)->index;
    m_items.erase(it);
    if (m_hWnd && position >= 0) {
        DeleteString(position);
        // Entries after the removed one move up by one in the control, and their indexes follow.
        for (auto& other : m_items) {
            if (other->index > position) --other->index;
        }
    }
    return GetItemCount();
}

CVxlComboBox::Item* CVxlComboBox::FindItem(const tstring& text) const
{
    for (const auto& item : m_items) {
        if (item->text == text) return item.get();
    }
    return nullptr;
}

CVxlComboBox::Item* CVxlComboBox::FindItemByData(const void* data) const
{
    for (const auto& item : m_items) {
        if (item->data == data) return item.get();
    }
    return nullptr;
}

void CVxlComboBox::SelectString(const tstring& text)
{
    // The search starts at the top, ignores case and takes the first entry that begins with the
    // text, so "ab" can select "abc".
    if (m_hWnd) ComboBoxT::SelectString(-1, text.c_str());
}

void CVxlComboBox::SelectItemData(const void* data)
{
    if (!m_hWnd) return;
    // The first entry carrying this data is selected; if there is none, the selection stays as it
    // is.
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        if (GetItemData(index) != reinterpret_cast<DWORD_PTR>(data)) continue;
        ComboBoxT::SetCurSel(index);
        return;
    }
}

void CVxlComboBox::SetCurSel(int index)
{
    if (m_hWnd) ComboBoxT::SetCurSel(index);
}

void CVxlComboBox::ResetContent()
{
    if (m_hWnd) ComboBoxT::ResetContent();
    m_items.clear();
}

void* CVxlComboBox::GetSelectedData() const
{
    if (!m_hWnd) return nullptr;
    const int selected = GetCurSel();
    if (selected < 0) return nullptr;
    return reinterpret_cast<void*>(GetItemData(selected));
}

bool CVxlComboBox::GetSelectedText(tstring& text) const
{
    if (!m_hWnd) return false;
    const int selected = GetCurSel();
    if (selected < 0) return false;
    // CB_GETLBTEXT is told no buffer size, so the length has to be asked for first.
    const int length = GetLBTextLen(selected);
    if (length < 0) return false;
    wchar_t* buffer = SharedTextBuffer(static_cast<size_t>(length));
    platform::SendAs<void>(m_hWnd, CB_GETLBTEXT, selected, buffer);
    text = buffer;
    return true;
}

// Reads the window's own text, which in an editable box may match no entry.
tstring CVxlComboBox::GetText() const
{
    if (!m_hWnd) return tstring();
    const int length = GetWindowTextLength();
    wchar_t* buffer = SharedTextBuffer(static_cast<size_t>(length));
    ::GetWindowTextW(m_hWnd, buffer, length + 1);
    return tstring(buffer);
}

void CVxlComboBox::SetEditable(bool editable)
{
    if (editable == m_editable) return;
    m_editable = editable;
    if (editable) {
        ChangeStyle(CBS_DROPDOWNLIST, CBS_DROPDOWN);
    } else {
        ChangeStyle(CBS_DROPDOWN, CBS_DROPDOWNLIST);
    }
}

void CVxlComboBox::SetSorted(bool sorted)
{
    if (sorted == m_sorted) return;
    m_sorted = sorted;
    ChangeStyle(sorted ? 0 : CBS_SORT, sorted ? CBS_SORT : 0);
}

void CVxlComboBox::ChangeStyle(DWORD remove, DWORD add)
{
    if (m_hWnd) ModifyStyle(remove, add);
}

void CVxlComboBox::CreateHwnd()
{
    if (!CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0)) return;
    SetRedraw(false);
    ComboBoxT::ResetContent();
    // Clearing all indexes first keeps positions left from an earlier window from being shifted
    // along while the list fills again.
    for (auto& item : m_items) item->index = -1;
    for (auto& item : m_items) InsertEntry(*this, m_items, *item);
    SetRedraw(true);
}

DWORD CVxlComboBox::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle() | WS_VSCROLL;
    style |= m_editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    if (m_sorted) style |= CBS_SORT;
    return style;
}

// The window's height is that of the closed box and of its list together:
// a list at least kMinimumListHeight high below the cell, or a box placed in
// a cell of its own height would not drop down at all.
void CVxlComboBox::SetBounds(const RECT* rect)
{
    // Works on a copy, as the caller's rectangle is const. A window that is already taller keeps
    // its height.
    RECT window = *rect;
    const int height = std::max(GetWindowHeight(), static_cast<int>(rect->bottom - rect->top) + kMinimumListHeight);
    window.bottom = window.top + height;
    CVxlWindow::SetBounds(&window);
}

void CVxlComboBox::OnSelChange()
{
    SelChangeEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

bool CVxlComboBox::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    if (mapId == 0) {
        const auto self = reinterpret_cast<INT_PTR>(this);
        switch (message) {
        case WM_SETFOCUS:
            SetFocusEvent.Fire(self, static_cast<INT_PTR>(wParam), lParam);
            // The break lets the system control handle the message as well, after the handlers
            // have been told.
            break;
        case WM_KILLFOCUS:
            KillFocusEvent.Fire(self, static_cast<INT_PTR>(wParam), lParam);
            break;
        case WM_KEYDOWN:
            KeyDownEvent.Fire(self, static_cast<INT_PTR>(wParam), lParam);
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOW));
            // This brush fills the area around the text, so it has to match the text background
            // set just above.
            result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
            return true;
        case OCM_COMMAND:
            if (platform::CommandCode(wParam) != CBN_SELCHANGE) break;
            OnSelChange();
            result = 0;
            return true;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
