#pragma once
// The framework's date and time field over the common-controls date and
// time picker. The control chooses the display format only; owners read and
// set the value with the picker's own messages (GetSystemTime,
// SetSystemTime). Layouts create it as "CVxlDateTime".
//
// Format by the properties: "LongDate" gives the long date; otherwise "Time"
// gives the time with spin buttons; otherwise the short date ("ShortDate" is
// kept but the short date is what remains when neither of the others is
// set). The format is fixed when the window is made.

#include "platform/controls/DateTimePickerCtrl.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlDateTime : public CVxlWindowImpl<CVxlDateTime, platform::DateTimePickerCtrlT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlDateTime();
    ~CVxlDateTime() override;

    void CreateHwnd() override;
    DWORD GetWndStyle() override;

    CBoolProperty m_longDate;
    CBoolProperty m_shortDate;
    CBoolProperty m_time;
};
