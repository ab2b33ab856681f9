#pragma once
// A window that plays one video file through a DirectShow graph whose Video
// Mixing Renderer draws into the window's client area (windowless mode).
// Play, pause, stop; seeking by media position (100 ns units), by time
// (microseconds, less a time offset) and by frame; volume; letterbox or
// stretch; a bitmap overlay mixed over the video; the current frame drawn
// into any device context; and a message box shown while there is nothing
// to show. An attached play control (IVxlVideoControl) is kept informed.
// Without a window it still serves as a media probe (duration, frame rate).
// The graph is built when a file is set, not before: a window without a file
// has nothing to render.
// Layouts create it as "CVxlVideo".
//
// Events, each with (video, a, b): LButtonDownEvent, LButtonUpEvent and
// MouseMoveEvent with the message's wParam and lParam; FileChangedEvent
// (0, 0) after every effective SetFileName; CompletedEvent (0, 0) at the end
// of the stream, where a handler answering non-zero takes over what the
// window would do (restart when looping, else stop).
//
// Every wait for the graph's state is bounded: a graph that does not reach
// a state in kStateWaitMs is left as it is.

#include <windows.h>
#include <dshow.h>
// dshow.h brings windowsx.h, whose macro of this name would rewrite the
// window templates' member.
#undef SubclassWindow

#include <string>

#include "interfaces/window/AppMessages.h"
#include "platform/com/ComPtr.h"
#include "ui/controls/IVxlVideoControl.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

// The graph's event notices, posted to the window.

class CVxlVideo : public CVxlWindowImpl<CVxlVideo, CVxlWindow> {
public:
    static constexpr DWORD kStateWaitMs = 2000;
    // The play control's height, added to the preferred height.
    static constexpr int kControlHeight = 22;

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlVideo();
    ~CVxlVideo() override;

    HWND Create() override;
    void DestroyWindow() override;
    void CreateHwnd() override;
    DWORD GetWndStyle() override { return CVxlWindow::GetWndStyle() | WS_CLIPCHILDREN; }
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void CalcDefaultSize() override;
    // The video fills the client area.
    virtual void UpdateVideoPosition();

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    void SetFileName(const std::wstring& name);
    const std::wstring& GetFileName() const { return m_fileName; }
    bool HasFile() const { return !m_fileName.empty(); }

    void Play();
    void Pause();
    void Stop();
    // The graph's state (State_Stopped, State_Paused, State_Running); false
    // without a graph.
    bool GetState(OAFilterState* state);
    bool IsRunning();
    bool IsWithinMedia();

    LONGLONG GetPosition();
    void SetPosition(LONGLONG position);
    LONGLONG GetDuration();
    double GetTimeOffset() const { return m_timeOffset; }
    void SetTimeOffset(double offset) { m_timeOffset = offset; }
    double GetTime();
    void SetTime(double microseconds);
    LONGLONG GetFrame();
    void SetFrame(LONGLONG frame);
    LONGLONG GetFrameCount();
    double GetFrameRate() const { return m_frameRate; }

    bool GetKeepAspect() const { return m_keepAspect; }
    void SetKeepAspect(bool keep);
    COLORREF GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(COLORREF color);
    COLORREF GetColorKey() const { return m_colorKey; }
    void SetColorKey(COLORREF color) { m_colorKey = color; }
    int GetVolume() const { return m_volume; }
    void SetVolume(int decibels);
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    const std::wstring& GetMessageText() const { return m_messageText; }
    void SetMessageText(const std::wstring& text);
    IVxlVideoControl* GetController() const { return m_controller; }
    void SetController(IVxlVideoControl* controller) { m_controller = controller; }
    bool GetNotifyController() const { return m_notifyController; }
    void SetNotifyController(bool notify);
    // The attached play control shown (and kept informed) or hidden.
    void ShowControls(bool show) { SetNotifyController(show); }
    bool AreControlsVisible() const { return m_notifyController; }

    // Mixes the bitmap selected into dc over the video, at the top left in
    // its own size relative to the video's, with the colour key transparent
    // when asked.
    void SetOverlayBitmap(HDC dc, int width, int height, float alpha, bool useColorKey);
    void ClearOverlayBitmap();
    // Draws the current frame into the video's place in dc (for printing);
    // false when the renderer gave no frame.
    bool DrawCurrentImage(HDC dc);
    // Prints what the window shows into its place in dc: the current frame,
    // or, when the renderer gives none, the border colour and the message.
    void Print(HDC dc);
    // Draws a packed device-independent bitmap (header, masks, colours,
    // pixels) stretched over the target; false when it cannot be made.
    static bool DrawPackedImage(HDC dc, const BYTE* packed, const RECT& target);

    CEvent LButtonDownEvent;
    CEvent LButtonUpEvent;
    CEvent MouseMoveEvent;
    CEvent FileChangedEvent;
    CEvent CompletedEvent;

    // Where the pixels of a packed device-independent bitmap start, from its
    // header: after the header, the colour masks of a BI_BITFIELDS bitmap
    // and the colour table.
    static size_t PixelOffset(const BITMAPINFOHEADER& header);
    // The part of target that an image of the aspect aw:ah fills centred;
    // the whole target when an aspect value is not positive.
    static RECT LetterBox(const RECT& target, LONG aw, LONG ah);

private:
    void CreateGraph();
    void ReleaseGraph();
    void ResetGraph();
    void BindGraphToWindow();
    void ChangeState(OAFilterState wanted);
    void WaitForState(OAFilterState wanted);
    void ReadFrameRate();
    void OnGraphEvents();
    // Back to time 0 at the end of the stream, still running.
    void Restart();
    void Paint(HDC dc);
    // The border colour over the client area, and the message box while
    // there is no file.
    void PaintWithoutFrame(HDC dc);
    void PaintMessage(HDC dc);
    bool NotifiesController() const { return m_controller && m_notifyController; }

    template <class I>
    platform::ComPtr<I> GraphAs(REFIID iid) const;
    template <class I>
    platform::ComPtr<I> RendererAs(REFIID iid) const;

    platform::ComPtr<IGraphBuilder> m_graph;
    platform::ComPtr<IBaseFilter> m_renderer;
    std::wstring m_fileName;
    bool m_keepAspect = true;
    COLORREF m_borderColor = RGB(0, 0, 0);
    COLORREF m_colorKey = RGB(0, 255, 255);
    double m_timeOffset = 0;
    bool m_notifyController = true;
    IVxlVideoControl* m_controller = nullptr;   // not owned
    int m_volume = 0;
    bool m_loop = true;
    std::wstring m_messageText;
    double m_frameRate = 0;
};
