#pragma once
// The plain framework window that self-painting controls derive from: a
// window of its own class with the framework's window behaviour and nothing
// drawn by itself.

#include "ui/window/VxlWindowImpl.h"

class CVxlCustom : public CVxlWindowImpl<CVxlCustom, CVxlWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"VxlCustom";
        info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        info.cursor = IDC_ARROW;
        info.background = COLOR_WINDOW + 1;
        return info;
    }
};
