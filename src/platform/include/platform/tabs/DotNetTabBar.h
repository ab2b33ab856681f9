#pragma once
// A strip of flat owner-drawn tabs without pages: each tab a text and an
// optional image, with scroll buttons, a close button and tool tips on
// request. The items belong to the window: destroying it drops them. The
// bar tells its parent through WM_NOTIFY:
//   kSelChanging  before the selection changes (TabBarChange); answering 1
//                 keeps the old tab;
//   kSelChanged   after it changed;
//   kClose        the close button was released over itself.

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/gdi/ImageList.h"
#include "platform/window/WindowImpl.h"

namespace platform {

struct TabBarChange {
    NMHDR header;
    int oldItem;
    int newItem;
};

class DotNetTabBar : public WindowImpl<DotNetTabBar> {
public:
    static constexpr UINT kSelChanged = static_cast<UINT>(-551);
    static constexpr UINT kSelChanging = static_cast<UINT>(-552);
    static constexpr UINT kClose = static_cast<UINT>(-565);

    static constexpr DWORD kScrollButtons = 0x0001;
    static constexpr DWORD kBelowPages = 0x0002;
    static constexpr DWORD kCloseButton = 0x0008;
    static constexpr DWORD kBoldSelected = 0x2000;
    static constexpr DWORD kToolTips = 0x4000;

    // What a client point is over.
    enum class Part { Nothing, Tab, ScrollLeft, ScrollRight, Close };

    static WindowClassInfo GetWndClassInfo();

    DotNetTabBar() = default;
    ~DotNetTabBar();
    DotNetTabBar(const DotNetTabBar&) = delete;
    DotNetTabBar& operator=(const DotNetTabBar&) = delete;

    HWND CreateBar(HWND parent, DWORD style);

    // The first item of an empty bar is selected at once, with notifications.
    int InsertItem(int index, const wchar_t* text, int image);
    bool DeleteItem(int index);
    void DeleteAllItems();
    bool SetItemText(int index, const wchar_t* text);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const std::wstring* GetItemText(int index) const;
    int GetCurSel() const { return m_selected; }
    // With notifications: the parent may refuse. The index selected after.
    int SetCurSel(int index);
    // The tab under a client point, -1 elsewhere (buttons included).
    int HitTest(POINT client) const;
    Part HitTestPart(POINT client, int* item = nullptr) const;
    // Where the parts are drawn, in client coordinates; empty when absent.
    RECT GetItemRect(int index) const;
    RECT GetButtonRect(Part button) const;
    int GetFirstVisible() const { return m_firstVisible; }
    void UpdateLayout();
    ImageList& GetImageList() { return m_images; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    struct Item {
        std::wstring text;
        int image = -1;
        int width = 0;
    };

    LRESULT Notify(UINT code, int oldItem = -1, int newItem = -1);
    void Paint(HDC dc);
    void DrawTab(HDC dc, int index, const RECT& place);
    void OnLeftDown(POINT client);
    void OnLeftUp(POINT client);
    void Scroll(int by);
    void EnsureVisible(int index);
    int TabsRight() const;
    void UpdateToolTips();

    std::vector<Item> m_items;
    int m_selected = -1;
    int m_firstVisible = 0;
    Part m_pressed = Part::Nothing;
    ImageList m_images;
    HWND m_toolTips = nullptr;   // destroyed with the bar
};

} // namespace platform
