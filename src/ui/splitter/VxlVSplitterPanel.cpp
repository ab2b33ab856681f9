#include "ui/VxlVSplitterPanel.h"

platform::WindowClassInfo CVxlVSplitterPanel::GetWndClassInfo()
{
    return ClassInfo(L"VxlVSplitterPanel");
}
