/*
 * Wraps the Windows date and time picker, choosing its display format from properties when the
 * window style is built.
 */
#include "ui/controls/VxlDateTime.h"

platform::WindowClassInfo CVxlDateTime::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlDateTime";
    info.superclassOf = DATETIMEPICK_CLASSW;
    return info;
}

CVxlDateTime::CVxlDateTime()
    : m_longDate("LongDate", false, &m_properties),
      m_shortDate("ShortDate", true, &m_properties),
      m_time("Time", false, &m_properties)
{
    m_alignY.SetFromInt(2);
    m_defaultCX.SetFromInt(120);
    m_defaultCY.SetFromInt(20);
    m_clientEdge.SetFromInt(1);
    m_tabStop.SetFromInt(1);
}

CVxlDateTime::~CVxlDateTime()
{
    // The window goes while this object's members still exist.
    DestroyWindow();
}

void CVxlDateTime::CreateHwnd()
{
    CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0);
}

DWORD CVxlDateTime::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle();
    // LongDate wins over Time; with neither, the picker shows its short date format, which needs
    // no style bit.
    if (m_longDate.GetValue()) {
        style |= DTS_LONGDATEFORMAT;
    } else if (m_time.GetValue()) {
        style |= DTS_TIMEFORMAT;
    }
    return style;
}
