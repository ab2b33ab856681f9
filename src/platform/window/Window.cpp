/*
 * Wraps common Win32 calls on one window handle: creating a window, reading text, centring and
 * changing style bits. Create stores the handle that the other methods work on, and just when
 * creation succeeds, so a failed attempt leaves an earlier handle in place.
 */
#include "platform/window/Window.h"

#include <algorithm>

#include "platform/ModuleInstance.h"

namespace platform {

HWND Window::Create(const wchar_t* className, HWND parent, const RECT* rect, const wchar_t* text, DWORD style,
                    DWORD exStyle, UINT id, void* createParam)
{
    const RECT place = rect ? *rect : RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    const int cx = rect ? place.right - place.left : CW_USEDEFAULT;
    const int cy = rect ? place.bottom - place.top : CW_USEDEFAULT;
    HWND hwnd = ::CreateWindowExW(exStyle, className, text, style, place.left, place.top, cx, cy, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ModuleInstance(), createParam);
    if (hwnd) m_hWnd = hwnd;
    return hwnd;
}

std::wstring ReadKeyedText(HWND hwnd, UINT lengthMessage, UINT textMessage, WPARAM key)
{
    const LRESULT length = ::SendMessageW(hwnd, lengthMessage, key, 0);
    if (length <= 0) return {};
    // One more character for the terminator the control writes; the resize below takes it off
    // again.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(hwnd, textMessage, key, reinterpret_cast<LPARAM>(text.data()));
    // Takes the smaller of both counts, so the text never grows past the announced length; an
    // error result, which is negative, gives an empty string.
    text.resize(copied > 0 ? std::min(static_cast<size_t>(copied), static_cast<size_t>(length)) : 0);
    return text;
}

std::wstring Window::GetWindowText() const
{
    std::wstring text(static_cast<size_t>(GetWindowTextLength()) + 1, L'\0');
    const int length = ::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

BOOL Window::CenterWindow(HWND over)
{
    RECT window{};
    if (!GetWindowRect(&window)) return FALSE;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT centre = work;
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) ::GetWindowRect(over, &centre);
    const int cx = window.right - window.left;
    const int cy = window.bottom - window.top;
    int x = (centre.left + centre.right) / 2 - cx / 2;
    int y = (centre.top + centre.bottom) / 2 - cy / 2;
    // The work area's left and top win when the window is larger than it. A 400 wide window
    // centred on x = 1800 in a 1920 wide work area starts at 1600 and is moved to 1520.
    x = std::max<int>(work.left, std::min<int>(x, work.right - cx));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - cy));
    return SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::ModifyLong(int index, DWORD remove, DWORD add, UINT swpFlags)
{
    const DWORD old = static_cast<DWORD>(GetWindowLongPtr(index));
    // Bits are removed first, so one named in both masks ends up set.
    const DWORD changed = (old & ~remove) | add;
    if (changed == old) return false;
    SetWindowLongPtr(index, static_cast<LONG_PTR>(changed));
    if (swpFlags != 0) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    }
    return true;
}

} // namespace platform
