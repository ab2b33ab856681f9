#pragma once
// The play control of a video window: a play/pause button on the left and a
// position slider (0..1000 over the video's duration) filling the rest.
// While the video runs a timer moves the thumb every 250 ms; dragging the
// thumb pauses the video, seeks as it moves and lets it run again at the
// end when it ran before. PositionChangedEvent fires with (control, 0, 0)
// after every move of the slider by the user. Made in code, not by layouts.
//
// Derived controls may replace the button (CreatePlayControl) or the slider
// (CreateSlider), handle the slider's messages in their map 1, and extend
// UpdateState (calling this class's first).
//
// CVxlVideoPreview is a video window above its play control; layouts create
// it as "CVxlVideoPreview".

#include "platform/window/ContainedWindow.h"
#include "ui/controls/IVxlVideoControl.h"
#include "ui/controls/VxlImageList.h"
#include "ui/controls/VxlVideo.h"
#include "ui/controls/VxlView.h"

class CVxlVideoControl : public CVxlView, public IVxlVideoControl {
public:
    static constexpr int kRange = 1000;
    static constexpr int kThumbLength = 18;
    static constexpr int kLineSize = 10;
    static constexpr int kPageSize = 100;
    static constexpr UINT_PTR kPositionTimer = 1;
    static constexpr UINT kPositionPeriodMs = 250;
    static constexpr int kPlayPauseCommand = 83;
    static constexpr int kPlayImage = 0;
    static constexpr int kRunningImage = 1;

    CVxlVideoControl();
    ~CVxlVideoControl() override;

    // IVxlWindow
    HWND SetFocus() override;
    bool IsVisible() override { return CVxlView::IsVisible(); }
    void SetVisible(bool visible) override { CVxlView::SetVisible(visible); }
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    virtual void CreateSlider();
    virtual void CreatePlayControl();

    // IVxlVideoControl
    CVxlVideo* GetVideo() override { return m_video; }
    void SetVideo(CVxlVideo* video) override { m_video = video; }
    void ResetRange() override;
    void UpdatePosition() override;
    void UpdateState() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    HWND GetSlider() const { return m_slider; }
    HWND GetPlayControl() const { return m_playControl; }

    CEvent PositionChangedEvent;

protected:
    void OnSliderScroll(WORD code);
    void OnPlayPause();
    void Layout();
    LRESULT OnToolTipText(NMHDR* header);

    CVxlVideo* m_video = nullptr;   // not owned
    HWND m_slider = nullptr;
    HWND m_playControl = nullptr;
    platform::ContainedWindow m_sliderHook{this, 1};
    // Kept here: a tool bar does not destroy the image list it is given.
    CVxlImageList m_images{16, 16};
    OAFilterState m_savedState = State_Stopped;
    // A slider drag is under way; the timer leaves the thumb alone.
    bool m_tracking = false;
    bool m_hold = false;
};

class CVxlVideoPreview : public CVxlView {
public:
    CVxlVideoPreview();

    CVxlVideo* GetVideo() const { return m_video; }
    CVxlVideoControl* GetControl() const { return m_control; }

private:
    // Both owned as the view's children.
    CVxlVideo* m_video;
    CVxlVideoControl* m_control;
};
