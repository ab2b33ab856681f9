/*
 * Shows a slider and a play button for a CVxlVideo, and pairs the two in a preview. User input
 * goes to the video as Play, Pause and SetPosition; the video answers through UpdateState,
 * UpdatePosition and ResetRange, which bring button and slider into line. While the video runs, a
 * timer moves the thumb. During a drag m_hold blocks such updates, so that the thumb follows the
 * user alone.
 */
#include "ui/controls/VxlVideoControl.h"

#include <commctrl.h>

#include "platform/ModuleInstance.h"
#include "platform/window/Reflection.h"
#include "../res/VideoResources.h"

CVxlVideoControl::CVxlVideoControl()
{
    m_defaultCY.SetFromInt(22);
}

CVxlVideoControl::~CVxlVideoControl()
{
    // The hook comes off before the slider is destroyed, so it receives none of the messages of
    // that destruction. The timer is stopped while m_hWnd still names its window.
    if (m_slider) {
        if (m_hWnd) ::KillTimer(m_hWnd, kPositionTimer);
        m_sliderHook.UnsubclassWindow();
        ::DestroyWindow(m_slider);
    }
    if (m_playControl) ::DestroyWindow(m_playControl);
    DestroyWindow();
}

// The slider takes the focus so that the keyboard moves the position. The slider's handle is
// returned then.
HWND CVxlVideoControl::SetFocus()
{
    if (m_slider && ::IsWindow(m_slider)) {
        ::SetFocus(m_slider);
        return m_slider;
    }
    return CVxlView::SetFocus();
}

LRESULT CVxlVideoControl::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (CVxlView::OnCreate(message, wParam, lParam, handled) == -1) return -1;
    // Both children must exist before UpdateState, which enables them and sets the picture. They
    // are created without a size and get one from Layout on WM_SIZE.
    CreateSlider();
    CreatePlayControl();
    UpdateState();
    handled = true;
    return 0;
}

void CVxlVideoControl::CreateSlider()
{
    m_slider = ::CreateWindowExW(0, TRACKBAR_CLASSW, L"SlideControl",
                                 WS_CHILD | WS_VISIBLE | TBS_NOTICKS | TBS_FIXEDLENGTH | TBS_HORZ, 0, 0, 0, 0, m_hWnd,
                                 nullptr, platform::ModuleInstance(), nullptr);
    if (m_slider) m_sliderHook.SubclassWindow(m_slider);
}

void CVxlVideoControl::CreatePlayControl()
{
    // The images outlive the window, so a second creation must not add them again. The order of
    // adding decides the indexes that kPlayImage and kRunningImage have to match.
    if (m_images.GetImageCount() == 0) {
        m_images.AddBitmap(IDB_VIDEO_PLAY);
        m_images.AddBitmap(IDB_VIDEO_STOP);
    }
    m_playControl = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"PlayControl",
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT |
                                          TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                                      0, 0, 0, 0, m_hWnd, nullptr, platform::ModuleInstance(), nullptr);
    if (!m_playControl) return;
    ::SendMessageW(m_playControl, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(m_playControl, TB_SETBITMAPSIZE, 0, MAKELONG(16, 16));
    ::SendMessageW(m_playControl, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetHandle()));
    // The toolbar has to know the size of TBBUTTON before the first button is added, hence the
    // order of these messages.
    TBBUTTON button{};
    button.iBitmap = kPlayImage;
    button.idCommand = kPlayPauseCommand;
    button.fsState = TBSTATE_ENABLED;
    // -1 gives the button no label.
    button.iString = -1;
    ::SendMessageW(m_playControl, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
}

// The range is the same for every file; durations are scaled to it in UpdatePosition. MAKELONG
// packs the limits in 16 bits each, so kRange must fit in that.
void CVxlVideoControl::ResetRange()
{
    if (m_slider) {
        ::SendMessageW(m_slider, TBM_SETTHUMBLENGTH, kThumbLength, 0);
        ::SendMessageW(m_slider, TBM_SETRANGE, TRUE, MAKELONG(0, kRange));
        ::SendMessageW(m_slider, TBM_SETLINESIZE, 0, kLineSize);
        ::SendMessageW(m_slider, TBM_SETPAGESIZE, 0, kPageSize);
    }
    UpdatePosition();
}

void CVxlVideoControl::UpdatePosition()
{
    if (!m_video || m_hold || !m_slider) return;
    const LONGLONG duration = m_video->GetDuration();
    // Multiplies before dividing, as the integer quotient of position and duration would be 0
    // until the end. A quarter of the duration puts the thumb at kRange / 4; an unknown duration
    // of 0 puts it at the start.
    const LONGLONG thumb = duration == 0 ? 0 : m_video->GetPosition() * kRange / duration;
    ::SendMessageW(m_slider, TBM_SETPOS, TRUE, static_cast<LPARAM>(thumb));
}

// Reads the state from the video afresh and only displays it, so the video can call this from
// ChangeState without causing another change. Setting the timer again under the same id replaces
// it, so repeated calls do not add timers.
void CVxlVideoControl::UpdateState()
{
    const bool hasFile = m_video && m_video->HasFile();
    const bool running = hasFile && m_video->IsRunning();
    if (m_slider) {
        ::EnableWindow(m_slider, hasFile);
        if (running) {
            ::SetTimer(m_hWnd, kPositionTimer, kPositionPeriodMs, nullptr);
        } else if (m_hWnd) {
            ::KillTimer(m_hWnd, kPositionTimer);
        }
    }
    // The picture set here is more than display: OnPlayPause reads it to choose between playing
    // and pausing.
    if (m_playControl) {
        ::SendMessageW(m_playControl, TB_ENABLEBUTTON, kPlayPauseCommand, MAKELONG(hasFile, 0));
        ::SendMessageW(m_playControl, TB_CHANGEBITMAP, kPlayPauseCommand, running ? kRunningImage : kPlayImage);
        ::InvalidateRect(m_playControl, nullptr, TRUE);
    }
}

void CVxlVideoControl::Layout()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The toolbar takes the width its button needs and the slider the rest: a client area 300 wide
    // with a toolbar of 24 leaves 276. Without a toolbar the slider gets the full width.
    int toolWidth = 0;
    if (m_playControl) {
        SIZE maximum{};
        ::SendMessageW(m_playControl, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&maximum));
        toolWidth = maximum.cx;
        ::SetWindowPos(m_playControl, nullptr, client.left, client.top, toolWidth, client.bottom - client.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(m_playControl, TB_AUTOSIZE, 0, 0);
    }
    if (m_slider) {
        ::SetWindowPos(m_slider, nullptr, client.left + toolWidth, client.top, client.right - client.left - toolWidth,
                       client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CVxlVideoControl::OnSliderScroll(WORD code)
{
    if (!m_video) return;
    // The first message of a drag saves the state, which must be read before Pause changes it.
    // Later messages find m_tracking set and just seek. A stopped video is paused too, so that it
    // can show the frame sought, and it stays paused afterwards.
    if (!m_tracking) {
        m_video->GetState(&m_savedState);
        if (m_savedState != State_Paused) m_video->Pause();
        m_tracking = true;
        m_hold = true;
    }
    const LONGLONG thumb = ::SendMessageW(m_slider, TBM_GETPOS, 0, 0);
    // The reverse of UpdatePosition: a thumb at kRange / 2 seeks to half the duration. If this
    // leads back to UpdatePosition, m_hold makes that return at once.
    m_video->SetPosition(thumb * m_video->GetDuration() / kRange);
    PositionChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    if (code == TB_ENDTRACK) {
        if (m_savedState == State_Running) m_video->Play();
        m_tracking = false;
        m_hold = false;
    }
}

// Neither branch changes the picture itself. Play and Pause end in ChangeState, which calls
// UpdateState on the video's controller.
void CVxlVideoControl::OnPlayPause()
{
    if (!m_video || !m_playControl) return;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_IMAGE;
    ::SendMessageW(m_playControl, TB_GETBUTTONINFOW, kPlayPauseCommand, reinterpret_cast<LPARAM>(&info));
    // The button's picture, not the graph, says what the user asked for.
    if (info.iImage != kPlayImage) {
        m_video->Pause();
    } else {
        m_video->Play();
    }
}

LRESULT CVxlVideoControl::OnToolTipText(NMHDR* header)
{
    // Static because the tooltip reads the text after this method has returned. Each request
    // overwrites the one before.
    static wchar_t text[80];
    auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
    // If there is no string for the id, the tip stays empty and does not repeat the last one. The
    // button's command id doubles as the string's resource id.
    text[0] = L'\0';
    ::LoadStringW(platform::ModuleInstance(), static_cast<UINT>(header->idFrom), text, 80);
    request->lpszText = text;
    // Lets the tooltip keep the text, so it does not ask again for the same button.
    request->uFlags |= TTF_DI_SETITEM;
    return 0;
}

bool CVxlVideoControl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    if (mapId == 0) {
        result = 0;
        switch (message) {
        case WM_HSCROLL:
            // The second test matters when there is no slider: the window's own scroll bar sends a
            // null handle, which would equal a null m_slider.
            if (reinterpret_cast<HWND>(lParam) == m_slider && m_slider) {
                OnSliderScroll(LOWORD(wParam));
                return true;
            }
            break;
        case WM_TIMER:
            if (wParam == kPositionTimer) static_cast<IVxlVideoControl*>(this)->UpdatePosition();
            return true;
        case WM_SIZE:
            Layout();
            return true;
        case WM_COMMAND:
            if (LOWORD(wParam) == kPlayPauseCommand) {
                OnPlayPause();
                return true;
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code == TTN_GETDISPINFOW) {
                result = OnToolTipText(header);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

CVxlVideoPreview::CVxlVideoPreview()
{
    m_marginSize.SetFromInt(0);
    m_video = new CVxlVideo;
    m_control = new CVxlVideoControl;
    // The two are linked both ways: the video reports its changes to the control, and the control
    // drives the video. Both links are set before either becomes a child.
    m_video->SetController(m_control);
    m_control->SetVideo(m_video);
    m_video->m_alignX.SetFromInt(3);
    m_video->m_alignY.SetFromInt(3);
    m_video->m_stretchX.SetFromInt(1);
    m_video->m_stretchY.SetFromInt(1);
    AddChild(m_video);
    m_control->m_alignX.SetFromInt(3);
    m_control->m_stretchX.SetFromInt(1);
    m_control->m_y.SetFromInt(1);
    AddChild(m_control);
}
