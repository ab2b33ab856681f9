#pragma once
// The framework's slider over the common-controls track bar, with tick
// marks. Range and position go through the track bar's own messages. Layouts
// create it as "CVxlTrackBar".
//
// ScrollEvent fires on every scroll notification with (CVxlTrackBar*,
// wParam, lParam) of the WM_HSCROLL: the scroll code in the low word of
// wParam, the thumb position in its high word for the thumb codes, and the
// track bar's window handle in lParam.

#include "platform/controls/TrackBarCtrl.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlTrackBar : public CVxlWindowImpl<CVxlTrackBar, platform::TrackBarCtrlT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlTrackBar();
    ~CVxlTrackBar() override;

    void CreateHwnd() override;
    DWORD GetWndStyle() override { return CVxlWindow::GetWndStyle() | TBS_AUTOTICKS; }
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CEvent ScrollEvent;
};
