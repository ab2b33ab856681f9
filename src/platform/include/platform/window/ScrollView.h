#pragma once
// Scrolling of a window whose content can be larger than its client area:
// scroll bars shown only when needed, line and page steps (1/100 and 1/10
// of the content), the wheel, the keyboard scroll keys, and followers that
// move with the offset (headings beside a scrolled grid).
//
// The owning window passes its messages through ProcessMessage first.
#include <windows.h>

#include <functional>

namespace platform {

class ScrollView {
public:
    // The owner's handle, read at each use.
    explicit ScrollView(HWND* window) : m_window(window) {}

    // The size of the whole content; the bars follow at once.
    void SetContentSize(SIZE content);
    SIZE GetContentSize() const { return m_content; }
    POINT GetOffset() const { return m_offset; }
    // Clamped to the content; the client area is scrolled by the change.
    void ScrollTo(POINT offset);
    // Re-fits the bars to the current client size (after WM_SIZE).
    void UpdateBars();
    // The client size left beside the bars that are shown.
    SIZE GetClientSize() const;

    // WM_HSCROLL, WM_VSCROLL, WM_MOUSEWHEEL, WM_MOUSEHWHEEL, WM_KEYDOWN of
    // the scroll keys and WM_SIZE; true when handled.
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Called after every change of the offset, with the old and new offset.
    std::function<void(POINT before, POINT after)> onScroll;

private:
    int Step(int content, int divisor) const;
    void ScrollBy(int dx, int dy);
    void OnScrollBar(int bar, int code);
    void OnWheel(int bar, int delta);
    // False for keys that do not scroll.
    bool OnKeyDown(WPARAM key);

    HWND* m_window;   // not owned
    SIZE m_content{0, 0};
    POINT m_offset{0, 0};
    bool m_updating = false;
};

} // namespace platform
