/*
 * Plays a media file in a window through a DirectShow filter graph whose video ends in a
 * windowless renderer. SetFileName drives the setup: the old graph is stopped and dropped, a new
 * one is built and bound to the window, the file is rendered into it, and the controller hears of
 * the change. Play, Pause and Stop meet in ChangeState, while time and frame calls convert to the
 * graph's 100-nanosecond positions. Graph events come back as a window message and are drained in
 * OnGraphEvents. Graph and window can exist without each other, so whichever comes second does the
 * attaching, and an empty graph turns most calls into no-ops.
 */
#include "ui/controls/VxlVideo.h"

#include <qedit.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/controls/VxlIcon.h"
#include "ui/controls/VxlImage.h"

namespace {

constexpr wchar_t kRendererName[] = L"Video Mixing Renderer";
// Frame arithmetic of a file whose rate is unknown.
constexpr double kDefaultFrameRate = 30.0;
// The longest a single GetState call blocks. WaitForState repeats such calls until its own limit.
constexpr DWORD kStatePollMs = 50;

// The warning icon of the message box, shared by every video window.
CVxlIcon& WarningIcon()
{
    // Created on first use and never deleted, so the icon stays valid for windows that are
    // destroyed late in the program's exit.
    static CVxlIcon* icon = [] {
        auto* shared = new CVxlIcon;
        shared->LoadSystemIcon(32515, 0, 0);   // IDI_WARNING
        return shared;
    }();
    return *icon;
}

// A null source or a refused interface gives an empty pointer, which is why callers wrap the
// result in an if. The reference QueryInterface adds belongs to the returned pointer.
template <class I>
platform::ComPtr<I> QueryAs(IUnknown* from, REFIID iid)
{
    platform::ComPtr<I> result;
    if (from) from->QueryInterface(iid, reinterpret_cast<void**>(result.ReleaseAndGetAddressOf()));
    return result;
}

} // namespace

// Interfaces are asked for at each use and not kept in members, so replacing m_graph leaves no
// stale pointer behind in this object.
template <class I>
platform::ComPtr<I> CVxlVideo::GraphAs(REFIID iid) const
{
    return QueryAs<I>(m_graph.Get(), iid);
}

template <class I>
platform::ComPtr<I> CVxlVideo::RendererAs(REFIID iid) const
{
    return QueryAs<I>(m_renderer.Get(), iid);
}

platform::WindowClassInfo CVxlVideo::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlVideo";
    // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, so it does
    // not fire LButtonDownEvent here.
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.cursor = IDC_ARROW;
    info.background = COLOR_WINDOW + 1;
    return info;
}

CVxlVideo::CVxlVideo()
{
    WarningIcon();
    GetLightFaceColor();
}

// The window goes first because DestroyWindow still needs m_renderer and m_graph to detach them
// from it. Called from a destructor, it resolves to this class's version even for a derived
// object.
CVxlVideo::~CVxlVideo()
{
    DestroyWindow();
    ReleaseGraph();
}

void CVxlVideo::CreateGraph()
{
    ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                       reinterpret_cast<void**>(m_graph.ReleaseAndGetAddressOf()));
    ::CoCreateInstance(CLSID_VideoMixingRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                       reinterpret_cast<void**>(m_renderer.ReleaseAndGetAddressOf()));
    if (!m_graph || !m_renderer) return;
    // The renderer must be in the graph before RenderFile runs: RenderFile tries the filters
    // already present first, so the video ends in this one and not in a renderer with a window of
    // its own.
    m_graph->AddFilter(m_renderer.Get(), kRendererName);
    if (auto config = RendererAs<IVMRFilterConfig>(IID_IVMRFilterConfig)) {
        // Rendering mode and stream count can be set only while the renderer's input is
        // unconnected, so both belong here, ahead of RenderFile.
        config->SetRenderingMode(VMRMode_Windowless);
        // Mixing mode, which the overlay bitmap needs.
        config->SetNumberOfStreams(2);
    }
}

// Gives up this object's references only. A method that holds an interface in a local pointer, as
// OnGraphEvents does, keeps the old graph alive until it returns.
void CVxlVideo::ReleaseGraph()
{
    m_renderer.Reset();
    m_graph.Reset();
}

void CVxlVideo::BindGraphToWindow()
{
    if (auto audio = GraphAs<IBasicAudio>(IID_IBasicAudio)) audio->put_Volume(m_volume * 100);
    // Without a window the rest is left for later: OnCreate sets the clipping window and the event
    // target, Create the border colour and the aspect mode.
    if (!m_hWnd) return;
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl)) {
        windowless->SetVideoClippingWindow(m_hWnd);
        windowless->SetBorderColor(m_borderColor);
        windowless->SetAspectRatioMode(m_keepAspect ? VMR_ARMODE_LETTER_BOX : VMR_ARMODE_NONE);
    }
    if (auto events = GraphAs<IMediaEventEx>(IID_IMediaEventEx))
        events->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), kMsgGraphEvent, 0);
}

// Stops before releasing, so the old graph gets up to kStateWaitMs to come to rest. The name
// tested is the new one, since SetFileName stores it before calling. With an empty name both
// pointers stay empty.
void CVxlVideo::ResetGraph()
{
    Stop();
    ReleaseGraph();
    // Building a graph and its renderer takes long: only for a file to show.
    if (m_fileName.empty()) return;
    CreateGraph();
    BindGraphToWindow();
}

HWND CVxlVideo::Create()
{
    if (m_hWnd) return m_hWnd;
    CVxlWindow::Create();
    // Catches up on the settings that BindGraphToWindow and the setters skip while there is no
    // window.
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl)) {
        windowless->SetBorderColor(m_borderColor);
        windowless->SetAspectRatioMode(m_keepAspect ? VMR_ARMODE_LETTER_BOX : VMR_ARMODE_NONE);
    }
    if (NotifiesController()) m_controller->ResetRange();
    return m_hWnd;
}

// Detaches renderer and events while the handle is still valid. WM_DESTROY repeats both steps for
// a window that is destroyed by another route, and doing them twice does no harm.
void CVxlVideo::DestroyWindow()
{
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl))
        windowless->SetVideoClippingWindow(nullptr);
    if (auto events = GraphAs<IMediaEventEx>(IID_IMediaEventEx)) events->SetNotifyWindow(0, 0, 0);
    CVxlWindow::DestroyWindow();
}

void CVxlVideo::CreateHwnd()
{
    CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0);
}

// Attaches a graph that was built before the window. If no file has been set, both queries come
// back empty and BindGraphToWindow does this work later.
LRESULT CVxlVideo::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    CVxlWindowImpl::OnCreate(message, wParam, lParam, handled);
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl))
        windowless->SetVideoClippingWindow(m_hWnd);
    if (auto events = GraphAs<IMediaEventEx>(IID_IMediaEventEx))
        events->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), kMsgGraphEvent, 0);
    return 0;
}

void CVxlVideo::CalcDefaultSize()
{
    // Nothing rendered yet: the minimum sizes alone.
    LONG width = 0;
    LONG height = 0;
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl)) {
        // Both values are cleared together, so a failed call cannot leave one of them half filled.
        if (FAILED(windowless->GetMinIdealVideoSize(&width, &height))) width = height = 0;
    }
    if (NotifiesController()) height += kControlHeight;
    // The minimum applies to the sum of video and control bar, not to the video alone. A video 320
    // wide with a minimum of 400 gives 400; one 640 wide keeps 640.
    m_defaultSize.cx = std::max<LONG>(width, m_defaultCX.GetValue());
    m_defaultSize.cy = std::max<LONG>(height, m_defaultCY.GetValue());
    m_defaultSizeStale = false;
}

void CVxlVideo::UpdateVideoPosition()
{
    if (!m_hWnd) return;
    auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl);
    if (!windowless) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // A null source rectangle means the whole picture. The full client area is passed even when
    // the aspect is kept, because the renderer does the letterboxing itself.
    windowless->SetVideoPosition(nullptr, &client);
}

// The name is stored first because ResetGraph reads it, and the graph is bound before RenderFile
// connects it. The same name again returns at once, so a file rewritten on disk is not reloaded.
// An empty name closes the current file and still fires FileChangedEvent. Playback is not started
// here.
void CVxlVideo::SetFileName(const std::wstring& name)
{
    if (name == m_fileName) return;
    m_fileName = name;
    ResetGraph();
    // A file that cannot be rendered leaves a graph of the renderer alone:
    // it plays nothing and lasts 0.
    if (m_graph) m_graph->RenderFile(m_fileName.c_str(), nullptr);
    ReadFrameRate();
    if (m_hWnd) {
        UpdateVideoPosition();
        if (NotifiesController()) m_controller->ResetRange();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    if (m_controller) m_controller->UpdateState();
    FileChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CVxlVideo::ReadFrameRate()
{
    // Zero stands for an unknown rate and makes the frame methods use kDefaultFrameRate. Clearing
    // it first keeps the previous file's rate from surviving an early return, for example when the
    // name is not a file on disk.
    m_frameRate = 0;
    if (m_fileName.empty() || ::GetFileAttributesW(m_fileName.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    platform::ComPtr<IMediaDet> detector;
    if (FAILED(::CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_ALL, IID_IMediaDet,
                                  reinterpret_cast<void**>(detector.ReleaseAndGetAddressOf())))) {
        return;
    }
    // The detector opens the file on its own, apart from the graph. The string must be a BSTR and
    // is freed here whether or not the calls succeed.
    BSTR name = ::SysAllocString(m_fileName.c_str());
    double rate = 0;
    if (SUCCEEDED(detector->put_Filename(name)) && SUCCEEDED(detector->get_FrameRate(&rate)) && rate > 0)
        m_frameRate = rate;
    ::SysFreeString(name);
}

// True says only that there is a graph to ask, not that its state has settled. On false the caller
// still gets State_Stopped.
bool CVxlVideo::GetState(OAFilterState* state)
{
    *state = State_Stopped;
    auto control = GraphAs<IMediaControl>(IID_IMediaControl);
    if (!control) return false;
    // A state still in transition is reported as the one it moves to.
    control->GetState(kStatePollMs, state);
    return true;
}

bool CVxlVideo::IsRunning()
{
    OAFilterState state = State_Stopped;
    return GetState(&state) && state == State_Running;
}

// Polls until the graph has settled in the wanted state. Success codes other than S_OK, such as a
// transition still under way, keep the loop going; a failure or the time limit ends it without
// telling the caller.
void CVxlVideo::WaitForState(OAFilterState wanted)
{
    auto control = GraphAs<IMediaControl>(IID_IMediaControl);
    if (!control) return;
    const DWORD start = ::GetTickCount();
    for (;;) {
        OAFilterState state = State_Stopped;
        const HRESULT hr = control->GetState(kStatePollMs, &state);
        if (hr == S_OK && state == wanted) return;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it gives 32 ms. The limit is checked after the blocking GetState, so the wait
        // can overrun it by about one poll.
        if (FAILED(hr) || ::GetTickCount() - start >= kStateWaitMs) return;
    }
}

void CVxlVideo::Play()
{
    ChangeState(State_Running);
}

void CVxlVideo::Pause()
{
    ChangeState(State_Paused);
}

void CVxlVideo::Stop()
{
    ChangeState(State_Stopped);
}

void CVxlVideo::ChangeState(OAFilterState wanted)
{
    // The windowless renderer draws into this window: without one it is
    // neither paused nor run, where it would draw a frame.
    if (!m_hWnd && wanted != State_Stopped) {
        // The refused request still refreshes the controller, so its button shows the state that
        // really holds.
        if (m_controller) m_controller->UpdateState();
        return;
    }
    auto control = GraphAs<IMediaControl>(IID_IMediaControl);
    OAFilterState state = State_Stopped;
    if (control && GetState(&state) && state != wanted) {
        // Running is asked for only; pausing and stopping are waited for.
        if (wanted == State_Running) {
            // Run can return before the streams are moving. UpdateState below nevertheless sees a
            // running graph, because GetState reports the state being moved to.
            control->Run();
        } else {
            if (wanted == State_Paused) {
                control->Pause();
            } else {
                control->Stop();
            }
            WaitForState(wanted);
        }
    }
    if (m_controller) m_controller->UpdateState();
}

bool CVxlVideo::IsWithinMedia()
{
    const LONGLONG position = GetPosition();
    // The end is excluded: a position equal to the duration is outside, and with a duration of 0
    // no position is inside.
    return position >= 0 && position < GetDuration();
}

// Counts in 100-nanosecond units, so one second is 10,000,000. This relies on the graph being in
// its default time format, which GetFrame and SetFrame put back after changing it.
LONGLONG CVxlVideo::GetPosition()
{
    LONGLONG position = 0;
    if (auto seeking = GraphAs<IMediaSeeking>(IID_IMediaSeeking)) {
        if (FAILED(seeking->GetCurrentPosition(&position))) position = 0;
    }
    return position;
}

// Moves the start position and leaves the stop position alone. The graph's state does not change,
// and the controller is told even if there was no graph to seek.
void CVxlVideo::SetPosition(LONGLONG position)
{
    if (auto seeking = GraphAs<IMediaSeeking>(IID_IMediaSeeking))
        seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    if (NotifiesController()) m_controller->UpdatePosition();
}

// Returns 0 without a graph or on failure, so a caller that divides by it must test first, as the
// controller's UpdatePosition does.
LONGLONG CVxlVideo::GetDuration()
{
    LONGLONG duration = 0;
    if (auto seeking = GraphAs<IMediaSeeking>(IID_IMediaSeeking)) {
        if (FAILED(seeking->GetDuration(&duration))) duration = 0;
    }
    return duration;
}

double CVxlVideo::GetTime()
{
    // Ten units make a microsecond, and the integer division drops the rest: position 15,000,005
    // with an offset of 0 gives 1,500,000.
    return static_cast<double>(GetPosition() / 10) + m_timeOffset;
}

void CVxlVideo::SetTime(double microseconds)
{
    // The offset is taken off before scaling, the reverse of GetTime. With an offset of 2,000,000,
    // a time of 2,500,000 seeks to 5,000,000 units, half a second into the file.
    SetPosition(static_cast<LONGLONG>((microseconds - m_timeOffset) * 10));
}

// Asks the graph for the frame number if it can count in frames, and otherwise works it out from
// the position and the frame rate.
LONGLONG CVxlVideo::GetFrame()
{
    auto seeking = GraphAs<IMediaSeeking>(IID_IMediaSeeking);
    if (!seeking) return 0;
    if (seeking->IsFormatSupported(&TIME_FORMAT_FRAME) == S_OK) {
        GUID format{};
        seeking->GetTimeFormat(&format);
        // The format belongs to the graph, not to this pointer, so it must be restored before
        // returning. Left in frames, it would make GetPosition and GetDuration return frame
        // numbers that their callers take for time.
        seeking->SetTimeFormat(&TIME_FORMAT_FRAME);
        LONGLONG frame = 0;
        seeking->GetCurrentPosition(&frame);
        seeking->SetTimeFormat(&format);
        return frame;
    }
    const double rate = m_frameRate > 0 ? m_frameRate : kDefaultFrameRate;
    // Rounds down, as a frame lasts until the next begins: at 25 frames a second, position
    // 10,300,000 gives 25.75 and so frame 25.
    return static_cast<LONGLONG>(std::floor(static_cast<double>(GetPosition()) * rate * 1e-7));
}

void CVxlVideo::SetFrame(LONGLONG frame)
{
    if (auto seeking = GraphAs<IMediaSeeking>(IID_IMediaSeeking)) {
        if (seeking->IsFormatSupported(&TIME_FORMAT_FRAME) == S_OK) {
            GUID format{};
            seeking->GetTimeFormat(&format);
            seeking->SetTimeFormat(&TIME_FORMAT_FRAME);
            seeking->SetPositions(&frame, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
            seeking->SetTimeFormat(&format);
        } else {
            const double rate = m_frameRate > 0 ? m_frameRate : kDefaultFrameRate;
            // Rounds up so that GetFrame's rounding down returns the same frame. At 30 frames a
            // second, frame 1 starts at 333,333.3 units; 333,334 reads back as frame 1, while
            // 333,333 would read back as frame 0.
            LONGLONG position = static_cast<LONGLONG>(std::ceil(static_cast<double>(frame) * 10000000.0 / rate));
            seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
        }
    }
    if (NotifiesController()) m_controller->UpdatePosition();
}

LONGLONG CVxlVideo::GetFrameCount()
{
    const LONGLONG duration = GetDuration();
    auto seeking = GraphAs<IMediaSeeking>(IID_IMediaSeeking);
    if (seeking && seeking->IsFormatSupported(&TIME_FORMAT_FRAME) == S_OK) {
        LONGLONG frames = 0;
        // The null source format means the graph's current one, which is why the duration can be
        // passed in 100-nanosecond units. Anything but S_OK falls through to the estimate.
        if (seeking->ConvertTimeFormat(&frames, &TIME_FORMAT_FRAME, duration, nullptr) == S_OK) return frames;
    }
    const double rate = m_frameRate > 0 ? m_frameRate : kDefaultFrameRate;
    // Rounds to the nearest count, since a duration seldom is a whole number of frames: ten
    // seconds at 29.97 give 299.7 and so 300.
    return std::llround(static_cast<double>(duration) * rate * 1e-7);
}

void CVxlVideo::SetKeepAspect(bool keep)
{
    if (keep == m_keepAspect) return;
    m_keepAspect = keep;
    // Without a window the value is just stored. Create or BindGraphToWindow passes it on once
    // there is one.
    if (!m_hWnd) return;
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl))
        windowless->SetAspectRatioMode(keep ? VMR_ARMODE_LETTER_BOX : VMR_ARMODE_NONE);
}

// The colour serves twice: the renderer uses it for the bars beside the picture, and
// PaintWithoutFrame fills the client area with it.
void CVxlVideo::SetBorderColor(COLORREF color)
{
    if (color == m_borderColor) return;
    m_borderColor = color;
    if (!m_hWnd) return;
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl))
        windowless->SetBorderColor(color);
}

// Takes whole decibels, 0 being full volume and -100 silence, while put_Volume counts in
// hundredths: -20 is sent as -2000. The value is not clamped here, and no window is needed.
void CVxlVideo::SetVolume(int decibels)
{
    if (decibels == m_volume) return;
    m_volume = decibels;
    if (auto audio = GraphAs<IBasicAudio>(IID_IBasicAudio)) audio->put_Volume(decibels * 100);
}

void CVxlVideo::SetMessageText(const std::wstring& text)
{
    m_messageText = text;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVxlVideo::SetNotifyController(bool notify)
{
    if (notify == m_notifyController) return;
    m_notifyController = notify;
    if (m_controller) m_controller->SetVisible(notify);
    UpdateVideoPosition();
    // The slider may have fallen behind while NotifiesController() was false, as SetPosition and
    // SetFrame did not report to it then.
    if (NotifiesController()) {
        m_controller->ResetRange();
        m_controller->UpdatePosition();
    }
}

// Drains the whole queue, since one message may stand for several events. With a timeout of 0,
// GetEvent fails as soon as the queue is empty, and that ends the loop.
void CVxlVideo::OnGraphEvents()
{
    auto events = GraphAs<IMediaEventEx>(IID_IMediaEventEx);
    if (!events) return;
    long code = 0;
    LONG_PTR first = 0;
    LONG_PTR second = 0;
    while (SUCCEEDED(events->GetEvent(&code, &first, &second, 0))) {
        switch (code) {
        case EC_COMPLETE:
            // A handler that returns something other than 0 takes over what happens at the end;
            // otherwise the file loops or stops.
            if (CompletedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0) == 0) {
                if (m_loop) {
                    Restart();
                } else {
                    Stop();
                }
            }
            break;
        case EC_REPAINT:
        case EC_FULLSCREEN_LOST:
        case EC_ACTIVATE:
        case EC_NEED_RESTART:
            UpdateVideoPosition();
            break;
        case EC_END_OF_SEGMENT:
            if (m_hWnd) {
                if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl)) {
                    platform::ClientDC dc(m_hWnd);
                    windowless->RepaintVideo(m_hWnd, dc);
                }
            }
            if (NotifiesController()) m_controller->UpdatePosition();
            break;
        default:
            break;
        }
        // Each event fetched must have its parameters freed by the graph it came from. The local
        // pointer keeps that graph alive even if a handler has set another file.
        events->FreeEventParams(code, first, second);
        // A handler may have replaced or released the graph.
        if (!m_graph) break;
        auto current = GraphAs<IMediaEventEx>(IID_IMediaEventEx);
        // A different pointer means a new graph has taken over. Its events arrive with messages of
        // its own, so the old queue is left.
        if (current.Get() != events.Get()) break;
    }
}

// First tries a plain seek. The stop and run follow only if the graph still claims to be running
// and its position has not come back below the duration.
void CVxlVideo::Restart()
{
    SetTime(0);
    // Not every graph starts its streams again on a seek after their end:
    // a stop and run does.
    if (GetPosition() < GetDuration() || !IsRunning()) return;
    auto control = GraphAs<IMediaControl>(IID_IMediaControl);
    if (!control) return;
    // Goes to the graph directly and not through ChangeState, so the controller is not told of the
    // short stop in between.
    control->Stop();
    WaitForState(State_Stopped);
    // The seek is repeated now that the streams have stopped, so that Run takes them up from
    // there.
    SetTime(0);
    control->Run();
}

bool CVxlVideo::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    // Returning true ends the handling with result as the answer. Cases that break, and messages
    // with another map id, go on to the base class.
    if (mapId == 0) {
        result = 0;
        switch (message) {
        case WM_MOUSEMOVE:
            MouseMoveEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam);
            return true;
        case WM_ERASEBKGND:
            // Claims the background as erased. Paint covers the client area itself, and an erase
            // before each frame would flicker.
            result = 1;
            return true;
        case WM_PAINT: {
            platform::PaintDC dc(hwnd);
            Paint(dc);
            return true;
        }
        case kMsgGraphEvent:
            OnGraphEvents();
            return true;
        case WM_LBUTTONDOWN:
            LButtonDownEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam);
            return true;
        case WM_LBUTTONUP:
            LButtonUpEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam);
            return true;
        case WM_SIZE:
            UpdateVideoPosition();
            return true;
        case WM_DESTROY:
            // Also when the parent goes first: the renderer must not draw
            // into a window that is no more.
            Stop();
            if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl))
                windowless->SetVideoClippingWindow(nullptr);
            if (auto events = GraphAs<IMediaEventEx>(IID_IMediaEventEx)) events->SetNotifyWindow(0, 0, 0);
            // Breaks instead of returning, because the base class has to see WM_DESTROY as well.
            break;
        case WM_DISPLAYCHANGE:
            if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl))
                windowless->DisplayModeChanged();
            return true;
        default:
            break;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CVxlVideo::Paint(HDC dc)
{
    // Without a renderer the window shows what an unrenderable file shows.
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl)) {
        UpdateVideoPosition();
        // RepaintVideo fails when the renderer has no picture to show, as for a file that could
        // not be rendered; the plain background is drawn then.
        if (HasFile() && SUCCEEDED(windowless->RepaintVideo(m_hWnd, dc))) return;
    }
    PaintWithoutFrame(dc);
}

// Draws from a copy of the current picture, since the target need not be this window's DC as
// RepaintVideo expects. Without a window nothing is drawn.
void CVxlVideo::Print(HDC dc)
{
    if (m_hWnd && !DrawCurrentImage(dc)) PaintWithoutFrame(dc);
}

void CVxlVideo::PaintWithoutFrame(HDC dc)
{
    // ExtTextOutW with no text and ETO_OPAQUE serves as a fill in the background colour. The
    // message is meant for a window with no file; a file that shows no picture leaves the plain
    // colour.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SetBkColor(dc, m_borderColor);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    if (!HasFile() && !m_messageText.empty()) PaintMessage(dc);
}

// Draws a raised box at the top of the video area, as high as the icon or the text needs, with the
// icon at the left and the text beside it.
void CVxlVideo::PaintMessage(HDC dc)
{
    RECT box{};
    ::GetClientRect(m_hWnd, &box);
    if (auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl)) {
        RECT source{};
        RECT destination{};
        if (SUCCEEDED(windowless->GetVideoPosition(&source, &destination))) box = destination;
    }
    box.left += 4;
    box.top += 4;
    box.right -= 4;
    const bool lines = m_messageText.find(L'\n') != std::wstring::npos;
    // DrawText centres vertically only in single-line mode, so text with line breaks starts at the
    // top.
    const UINT format = lines ? DT_EXPANDTABS : (DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
    HGDIOBJ font = ::SelectObject(dc, m_font.GetHandle());
    RECT measured = box;
    // Measures on a copy so that box keeps its size. DT_VCENTER is removed because with it
    // DrawText returns an offset from the top of the rectangle and not the text height.
    const int textHeight =
        ::DrawTextW(dc, m_messageText.c_str(), -1, &measured, (format & ~DT_VCENTER) | DT_CALCRECT) + 4;
    CVxlIcon& icon = WarningIcon();
    const SIZE iconSize = icon.m_hIcon ? icon.GetSize() : SIZE{0, 0};
    // The icon gets 4 pixels above and below. An icon 32 high with text 16 high gives max(40, 20),
    // so the box is 40 high.
    const int height = icon.m_hIcon ? std::max<int>(iconSize.cy + 8, textHeight) : textHeight;
    box.bottom = box.top + height;
    ::SetBkColor(dc, GetLightFaceColor());
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    ::DrawEdge(dc, &box, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
    // BF_ADJUST has shrunk box to the inside of the edge, so icon and text are placed clear of it.
    RECT text = box;
    if (icon.m_hIcon) {
        ::DrawIconEx(dc, box.left + 4, box.top + 4, icon.m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
        text.left = box.left + iconSize.cx + 8;
    } else {
        text.left = box.left + 4;
    }
    ::DrawTextW(dc, m_messageText.c_str(), -1, &text, format);
    ::SelectObject(dc, font);
}

// Finds where the pixels of a packed bitmap begin, behind header, masks and colour table. With a
// 40-byte header, 24 bits without colours give 40, 8 bits with biClrUsed 0 give 40 + 256 * 4 =
// 1064, and 16 bits with BI_BITFIELDS give 52.
size_t CVxlVideo::PixelOffset(const BITMAPINFOHEADER& header)
{
    size_t colors = header.biClrUsed;
    if (header.biBitCount <= 8 && colors == 0) colors = size_t{1} << header.biBitCount;
    // Three colour masks follow the header of a BI_BITFIELDS bitmap.
    const size_t masks = header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    return header.biSize + masks + colors * sizeof(RGBQUAD);
}

// Fits the aspect aw:ah into target and centres it. In 400 by 300 at 16:9 the fitted width 533 is
// too wide, so the height becomes 225, from 37 to 262. In 800 by 300 at 4:3 the width becomes 400,
// from 200 to 600. The centred edges are counted from 0, so target has to start at the origin, as
// the client area does. An aspect that is not positive returns target unchanged.
RECT CVxlVideo::LetterBox(const RECT& target, LONG aw, LONG ah)
{
    if (aw <= 0 || ah <= 0) return target;
    RECT place = target;
    const LONG width = target.right - target.left;
    const LONG height = target.bottom - target.top;
    // Multiplies in 64 bits, since the product of two LONG values can exceed 32.
    const LONG fittedHeight = static_cast<LONG>(static_cast<LONGLONG>(width) * ah / aw);
    const LONG fittedWidth = static_cast<LONG>(static_cast<LONGLONG>(height) * aw / ah);
    if (fittedWidth > width) {
        place.top = (height - fittedHeight) / 2;
        place.bottom = place.top + fittedHeight;
    } else {
        place.left = (width - fittedWidth) / 2;
        place.right = place.left + fittedWidth;
    }
    return place;
}

bool CVxlVideo::DrawCurrentImage(HDC dc)
{
    if (!m_hWnd) return false;
    auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl);
    if (!windowless) return false;
    BYTE* image = nullptr;
    // The renderer allocates the picture as a packed bitmap, and this method owns it from here
    // until CoTaskMemFree.
    if (FAILED(windowless->GetCurrentImage(&image)) || !image) return false;
    RECT source{};
    RECT target{};
    windowless->GetVideoPosition(&source, &target);
    // The position read back is the full rectangle set by UpdateVideoPosition. The renderer's own
    // letterboxing is not part of it and has to be worked out again for this copy.
    if (m_keepAspect) {
        LONG width = 0, height = 0, aw = 0, ah = 0;
        if (SUCCEEDED(windowless->GetNativeVideoSize(&width, &height, &aw, &ah))) target = LetterBox(target, aw, ah);
    }
    const bool drawn = DrawPackedImage(dc, image, target);
    ::CoTaskMemFree(image);
    return drawn;
}

bool CVxlVideo::DrawPackedImage(HDC dc, const BYTE* packed, const RECT& target)
{
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(packed);
    platform::Bitmap frame(::CreateDIBitmap(dc, header, CBM_INIT, packed + PixelOffset(*header),
                                            reinterpret_cast<const BITMAPINFO*>(packed), DIB_RGB_COLORS));
    if (frame.IsNull()) return false;
    const LONG imageWidth = header->biWidth;
    // A negative height marks a bitmap stored from the top down; its size is the absolute value.
    const LONG imageHeight = std::abs(header->biHeight);
    platform::DC from;
    platform::DC to;
    platform::Bitmap copy;
    if (!from.CreateCompatibleDC(dc) || !to.CreateCompatibleDC(dc) ||
        !copy.CreateCompatibleBitmap(dc, imageWidth, imageHeight)) {
        return false;
    }
    // Declared after the DCs and bitmaps, so these are destroyed first and deselect the bitmaps.
    // GDI does not delete a bitmap that is still selected into a DC.
    platform::ScopedSelectObject useFrame(from, frame);
    platform::ScopedSelectObject useCopy(to, copy);
    ::BitBlt(to, 0, 0, imageWidth, imageHeight, from, 0, 0, SRCCOPY);
    // The DC belongs to the caller, so its stretch mode is put back afterwards.
    const int mode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, to, 0, 0,
                 imageWidth, imageHeight, SRCCOPY);
    ::SetStretchBltMode(dc, mode);
    return true;
}

// Lays the bitmap selected in dc over the video at its top left corner. The overlay lives in the
// renderer, so after a new file it has to be set again.
void CVxlVideo::SetOverlayBitmap(HDC dc, int width, int height, float alpha, bool useColorKey)
{
    auto windowless = RendererAs<IVMRWindowlessControl>(IID_IVMRWindowlessControl);
    if (!windowless) return;
    RECT source{};
    RECT destination{};
    windowless->GetVideoPosition(&source, &destination);
    if (auto mixer = RendererAs<IVMRMixerBitmap>(IID_IVMRMixerBitmap)) {
        // At least 1, so that an empty video rectangle does not lead to a division by zero below.
        const float destinationWidth = static_cast<float>(std::max<LONG>(destination.right - destination.left, 1));
        const float destinationHeight = static_cast<float>(std::max<LONG>(destination.bottom - destination.top, 1));
        VMRALPHABITMAP bitmap{};
        bitmap.dwFlags = VMRBITMAP_HDC | (useColorKey ? VMRBITMAP_SRCCOLORKEY : 0);
        bitmap.hdc = dc;
        bitmap.rSrc = RECT{0, 0, width, height};
        // The target is given as fractions of the video rectangle: an overlay 160 wide on a video
        // 640 wide gets a right edge of 0.25 and so keeps its size in pixels.
        bitmap.rDest = NORMALIZEDRECT{0, 0, width / destinationWidth, height / destinationHeight};
        bitmap.fAlpha = alpha;
        bitmap.clrSrcKey = m_colorKey;
        mixer->SetAlphaBitmap(&bitmap);
    }
    if (auto control = RendererAs<IVMRMixerControl>(IID_IVMRMixerControl)) {
        DWORD preferences = 0;
        if (SUCCEEDED(control->GetMixingPrefs(&preferences))) {
            // The two filter flags exclude each other, so one is cleared as the other is set.
            // Bilinear filtering would blend pixels of the key colour with their neighbours, and
            // those would no longer match the key.
            preferences = (preferences & ~MixerPref_BiLinearFiltering) | MixerPref_PointFiltering;
            control->SetMixingPrefs(preferences);
        }
    }
}

void CVxlVideo::ClearOverlayBitmap()
{
    if (auto mixer = RendererAs<IVMRMixerBitmap>(IID_IVMRMixerBitmap)) {
        VMRALPHABITMAP bitmap{};
        // Reads the current parameters first, so that the update changes the flags and hands the
        // rest back as it was.
        mixer->GetAlphaBitmapParameters(&bitmap);
        bitmap.dwFlags = VMRBITMAP_DISABLE;
        mixer->UpdateAlphaBitmapParameters(&bitmap);
    }
    if (auto control = RendererAs<IVMRMixerControl>(IID_IVMRMixerControl)) {
        DWORD preferences = 0;
        if (SUCCEEDED(control->GetMixingPrefs(&preferences))) {
            // Puts back the bilinear filtering that SetOverlayBitmap switched off.
            preferences = (preferences & ~MixerPref_PointFiltering) | MixerPref_BiLinearFiltering;
            control->SetMixingPrefs(preferences);
        }
    }
}
