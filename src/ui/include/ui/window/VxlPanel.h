#pragma once
// A container without a Win32 window of its own: its children are children
// of its Win32 parent, placed inside its bounds.

#include "ui/window/VxlContainer.h"

class CVxlPanel : public CVxlContainer {
public:
    CVxlPanel() = default;

    // Creates the children; a panel itself has no handle (none is returned).
    HWND Create() override;
    void DestroyWindow() override;
    HWND GetHwnd() override { return GetParentHwnd(); }
    void CreateHwnd() override {}
    void UpdateLayout() override;
    bool GetClientRect(RECT* rect) override;
    void SetBounds(const RECT* rect) override;

    const RECT& GetBounds() const { return m_bounds; }

private:
    RECT m_bounds{};
};
