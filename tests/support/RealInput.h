#pragma once
// Input as the user gives it, through the system's input queue (SendInput),
// and what the screen shows of a window afterwards.

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "ModalDialogs.h"
#include "platform/gdi/ScreenPixels.h"

// Presses the keys in order and releases them in reverse: {VK_CONTROL,
// VK_TAB} is Ctrl+Tab. The keys reach the focus window once its thread
// reads its queue.
inline void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// One key going down, or up.
inline void SendKey(WORD key, bool release = false)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

// The mouse moved to a point of the screen, and a left click at a point of
// a window's client area.
using modal::ClickAt;
using modal::MouseAt;

// The mouse moved to a point of the screen, with button flags or none.
inline void SendMouse(POINT screen, DWORD buttons = 0)
{
    INPUT input = MouseAt(screen, buttons);
    ::SendInput(1, &input, sizeof(INPUT));
}

// A right click at a point of the screen, the pointer then taken to the
// screen's corner farthest from it. A menu the click opens shows with its
// corner at the point: a pointer left there enters the menu as it shows, and
// on a loaded machine that late move lands between the keys pressed in the
// menu and clears the entry they chose.
inline void RightClickAt(POINT screen)
{
    const POINT away{screen.x < ::GetSystemMetrics(SM_CXSCREEN) / 2 ? ::GetSystemMetrics(SM_CXSCREEN) - 1 : 0,
                     screen.y < ::GetSystemMetrics(SM_CYSCREEN) / 2 ? ::GetSystemMetrics(SM_CYSCREEN) - 1 : 0};
    INPUT inputs[4] = {MouseAt(screen), MouseAt(screen, MOUSEEVENTF_RIGHTDOWN), MouseAt(screen, MOUSEEVENTF_RIGHTUP),
                       MouseAt(away)};
    ::SendInput(4, inputs, sizeof(INPUT));
}

// The pixels the screen shows of a rectangle of a window's client area.
class ScreenPixels {
public:
    ScreenPixels(HWND window, RECT area)
    {
        ::MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
        m_pixels = platform::CopyScreenPixels(area);
        if (m_pixels.empty()) return;
        m_width = area.right - area.left;
        m_height = area.bottom - area.top;
    }
    // Its whole client area.
    explicit ScreenPixels(HWND window) : ScreenPixels(window, ClientRect(window)) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const
    {
        const DWORD pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Pixels not of the colour.
    int CountOtherThan(COLORREF colour) const
    {
        int count = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) count += At(x, y) != colour;
        }
        return count;
    }

private:
    static RECT ClientRect(HWND window)
    {
        RECT rect{};
        ::GetClientRect(window, &rect);
        return rect;
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<DWORD> m_pixels;   // BGRX rows, top row first
};
