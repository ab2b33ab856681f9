/*
 * Wraps the system LISTBOX so that lines can be added, read and removed before its window exists.
 * Until then they wait in m_pending, each with its text and value, and the methods choose between
 * that list and the control by testing m_hWnd. CreateHwnd moves the waiting lines into the control
 * and empties the list. Selection changes and double clicks come back as reflected commands and
 * are fired as events.
 */
#include "ui/controls/VxlListBox.h"

#include "platform/window/Reflection.h"

platform::WindowClassInfo CVxlListBox::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlListBox";
    info.superclassOf = L"LISTBOX";
    return info;
}

CVxlListBox::CVxlListBox()
{
    m_defaultCX.SetFromInt(150);
    m_defaultCY.SetFromInt(200);
    m_clientEdge.SetFromInt(1);
    m_tabStop.SetFromInt(1);
}

CVxlListBox::~CVxlListBox()
{
    // Done here, while this class's members and its ProcessWindowMessage still exist; a base
    // destructor would run too late for both.
    DestroyWindow();
}

void CVxlListBox::CreateHwnd()
{
    // When creation fails the waiting lines stay in m_pending.
    if (!CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0)) return;
    for (const PendingLine& line : m_pending) {
        const int index = ListBoxT::AddString(line.text.c_str());
        // The value goes to the index the control reports; a negative index means the line was not
        // added.
        if (index >= 0) ListBoxT::SetItemData(index, line.value);
    }
    m_pending.clear();
}

DWORD CVxlListBox::GetWndStyle()
{
    // LBS_NOTIFY makes the control report selection changes and double clicks, which
    // ProcessWindowMessage depends on.
    return CVxlWindow::GetWndStyle() | LBS_NOTIFY | WS_VSCROLL;
}

LRESULT CVxlListBox::ResetContent()
{
    m_pending.clear();
    if (!m_hWnd) return 0;
    return SendMessage(LB_RESETCONTENT, 0, 0);
}

void CVxlListBox::AddString(const tstring& text)
{
    if (!m_hWnd) {
        m_pending.push_back(PendingLine{text, 0});
        return;
    }
    ListBoxT::AddString(text.c_str());
}

int CVxlListBox::DeleteString(const tstring& text)
{
    // The system's searches match prefixes and ignore letter case; a line is
    // removed only when its text is exactly the one asked for.
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        // Of several equal lines only the first is removed, and returning at once avoids walking
        // on over shifted indices.
        if (GetText(index) == text) return DeleteString(index);
    }
    return LB_ERR;
}

int CVxlListBox::DeleteString(int index)
{
    if (!m_hWnd) {
        if (!IsPendingIndex(index)) return LB_ERR;
        m_pending.erase(m_pending.begin() + index);
        // Answers as LB_DELETESTRING does, with the number of lines left: removing one of 3 gives
        // 2.
        return static_cast<int>(m_pending.size());
    }
    return ListBoxT::DeleteString(index);
}

tstring CVxlListBox::GetText(int index) const
{
    if (!m_hWnd) return IsPendingIndex(index) ? m_pending[static_cast<size_t>(index)].text : tstring();
    return tstring(ListBoxT::GetText(index).c_str());
}

int CVxlListBox::GetCount() const
{
    if (!m_hWnd) return static_cast<int>(m_pending.size());
    return ListBoxT::GetCount();
}

int CVxlListBox::SetItemData(int index, DWORD_PTR value)
{
    if (!m_hWnd) {
        if (!IsPendingIndex(index)) return LB_ERR;
        m_pending[static_cast<size_t>(index)].value = value;
        return 0;
    }
    return platform::SendAs<int>(m_hWnd, LB_SETITEMDATA, index, value);
}

DWORD_PTR CVxlListBox::GetItemData(int index) const
{
    // A bad index gives 0 here, the same answer as a line whose value was never set.
    if (!m_hWnd) return IsPendingIndex(index) ? m_pending[static_cast<size_t>(index)].value : 0;
    return ListBoxT::GetItemData(index);
}

int CVxlListBox::GetCurSel() const
{
    if (!m_hWnd) return -1;
    return ListBoxT::GetCurSel();
}

bool CVxlListBox::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId)
{
    if (mapId == 0 && message == OCM_COMMAND) {
        const auto self = reinterpret_cast<INT_PTR>(this);
        switch (platform::CommandCode(wParam)) {
        case LBN_SELCHANGE:
            SelChangedEvent.Fire(self, 0, 0);
            result = 0;
            return true;
        case LBN_DBLCLK:
            DblClickEvent.Fire(self, 0, 0);
            result = 0;
            return true;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
