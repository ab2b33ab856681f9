#pragma once
// The up-down control beside a spin edit: made with the edit's window as its
// buddy, in the edit's parent window, and hooked into the edit's message map
// 1 (the parent reflects its notifications to it). It takes the 13 pixels on
// the right of the spin edit's layout cell.

#include <windows.h>
#include <optional>

#include "platform/controls/UpDownCtrl.h"
#include "platform/window/ContainedWindow.h"

class CVxlSpinButton {
public:
    // The width the spin edit adds to the edit's.
    static constexpr int kWidth = 13;
    static constexpr DWORD kMapId = 1;

    explicit CVxlSpinButton(platform::MessageMap* edit) : m_hook(edit, kMapId) {}
    ~CVxlSpinButton() { Destroy(); }
    CVxlSpinButton(const CVxlSpinButton&) = delete;
    CVxlSpinButton& operator=(const CVxlSpinButton&) = delete;

    // A position of none leaves the control's own.
    bool Create(HWND edit, HWND parent, DWORD style, int lower, int upper, std::optional<int> position);
    void Destroy();
    HWND GetHwnd() const { return m_upDown; }

    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const { return m_upDown.m_hWnd ? m_upDown.GetPos32() : 0; }
    // The edit's part of the cell; the button is moved to the rest.
    RECT Place(const RECT& cell);
    void Show(bool visible);
    void Enable(bool enabled);

    // The up-down position of a scaled value: rounded to the nearest integer
    // and held within the control's 32-bit range.
    static int ToPosition(double scaled);

private:
    platform::UpDownCtrl m_upDown;
    platform::ContainedWindow m_hook;
};
