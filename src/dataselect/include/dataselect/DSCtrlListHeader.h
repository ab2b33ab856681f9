#pragma once
// The header of a range panel's list: the items of the three port columns
// are owner-drawn with the swatch of their range-key kind. The list view is
// subclassed for the header's WM_DRAWITEM (sent to the list, the header's
// parent) and WM_THEMECHANGED, through the window framework's router.
#include <windows.h>

#include <memory>

#include "platform/window/ContainedWindow.h"

class CDSCtrlRangePanel;
class CVxlTheme;

class CDSCtrlListHeader final : public platform::MessageMap {
public:
    CDSCtrlListHeader(CDSCtrlRangePanel* panel, HWND list);
    ~CDSCtrlListHeader();
    CDSCtrlListHeader(const CDSCtrlListHeader&) = delete;
    CDSCtrlListHeader& operator=(const CDSCtrlListHeader&) = delete;

    // Marks the header items of the port columns owner-drawn.
    void SetOwnerDrawn(int first, int count);

    // The list's messages.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    HWND Header() const;
    bool DrawItem(const DRAWITEMSTRUCT* item);
    void CloseTheme();

    CDSCtrlRangePanel* m_panel;   // not owned
    HWND m_list;                  // not owned
    platform::ContainedWindow m_listHook{this, 0};
    std::unique_ptr<CVxlTheme> m_theme;
    void* m_headerTheme = nullptr;   // HTHEME of class "Header", opened on first use
    int m_first = 0, m_count = 0;    // the owner-drawn items
};
