#pragma once
// A single-selection list of text lines, each able to carry one pointer-sized
// value for its owner. The lines live in the system list box; lines added
// before the window exists are held until it is created and then put into
// it in order. Layouts create it as "CVxlListBox".
//
// Events fire with (CVxlListBox*, 0, 0) and only for the user's actions;
// selecting from code fires nothing.

#include <vector>

#include "core/tstring.h"
#include "platform/controls/ListBox.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlListBox : public CVxlWindowImpl<CVxlListBox, platform::ListBoxT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlListBox();
    ~CVxlListBox() override;

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }

    LRESULT ResetContent();
    void AddString(const tstring& text);
    // Removes the first line equal to the text (letter case counts); the
    // number of lines left, or LB_ERR when no line has that text.
    int DeleteString(const tstring& text);
    // The number of lines left, or LB_ERR for an index out of range.
    int DeleteString(int index);
    // Empty for an index out of range.
    tstring GetText(int index) const;
    int GetCount() const;
    int SetItemData(int index, DWORD_PTR value);
    DWORD_PTR GetItemData(int index) const;
    // -1 when nothing is selected.
    int GetCurSel() const;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CEvent SelChangedEvent;
    CEvent DblClickEvent;

private:
    struct PendingLine {
        tstring text;
        DWORD_PTR value = 0;
    };
    bool IsPendingIndex(int index) const { return index >= 0 && index < static_cast<int>(m_pending.size()); }

    // Lines added while there is no window.
    std::vector<PendingLine> m_pending;
};
