/*
 * Gives the splitter base a window class name of its own.
 */
#include "ui/splitter/VxlVSplitterPanel.h"

platform::WindowClassInfo CVxlVSplitterPanel::GetWndClassInfo()
{
    return ClassInfo(L"VxlVSplitterPanel");
}
