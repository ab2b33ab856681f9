/*
 * Gives the splitter base its window class name and a button-face background.
 */
#include "ui/splitter/VxlHSplitterPanel.h"

platform::WindowClassInfo CVxlHSplitterPanel::GetWndClassInfo()
{
    return ClassInfo(L"VxlHSplitterPanel");
}

CVxlHSplitterPanel::CVxlHSplitterPanel()
{
    m_backgroundColor = ::GetSysColor(COLOR_BTNFACE);
}
