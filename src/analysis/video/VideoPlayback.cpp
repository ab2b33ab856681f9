// The video component's animation controller, which wraps the session's
// time animation while the component is active, and its play control.
#include "analysis/video/VideoControl.h"

#include <commctrl.h>

#include "VideoStrings.h"
#include "analysis/playback/TimeAnimationControl.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "platform/ModuleInstance.h"
#include "platform/controls/ToolBarCtrl.h"

namespace {

// Null while the component has no session of the expected type; the callers then leave the
// controller alone.
CDelvarProfile* ProfileOf(CVideoControl* control)
{
    CDelvarSession* session = control->GetDelvarSession();
    return session ? session->GetProfile() : nullptr;
}

// The play control's pictures, in image order, and its buttons.
constexpr int kImages[] = {6460, 6461, IDB_VIDEO_SYNC, IDB_VIDEO_SYNC_BACK, IDB_VIDEO_SYNC_FORWARD,
                           IDB_VIDEO_FRAME_BACK, IDB_VIDEO_FRAME_FORWARD};
// The image is a place in kImages, not a resource id: kCmdSync has 2, which is IDB_VIDEO_SYNC. The
// buttons appear in the order of the rows, so a picture added in the middle of kImages shifts the
// numbers here.
constexpr struct {
    int command;
    int image;
    BYTE style;
} kButtons[] = {
    {CVideoControl::kCmdSync, 2, BTNS_CHECK},       {CVideoControl::kCmdSyncBack, 3, BTNS_BUTTON},
    {CVideoControl::kCmdSyncForward, 4, BTNS_BUTTON}, {CVideoControl::kCmdPlayPause, 0, BTNS_BUTTON},
    {CVideoControl::kCmdFrameBack, 5, BTNS_BUTTON},   {CVideoControl::kCmdFrameForward, 6, BTNS_BUTTON},
};

}  // namespace

// ---- animation controller ----

CVideoControl::CAnimationController::~CAnimationController()
{
    // Nothing wrapped means the profile was never taken over, or was given back by Deactivate. If
    // another controller has replaced this one since, it stays in place.
    if (!m_wrapped) return;
    if (CDelvarProfile* profile = ProfileOf(m_owner); profile && profile->GetAnimationController() == this)
        profile->SetAnimationController(profile->GetTimeAnimation());
}

// Puts this controller in front of the profile's time animation. It wraps that animation, not the
// controller active at the time, so two video components do not end up wrapping each other. A
// repeated call changes nothing but still brings the video in line.
void CVideoControl::CAnimationController::Activate()
{
    CDelvarProfile* profile = ProfileOf(m_owner);
    if (profile && profile->GetAnimationController() != this && profile->GetTimeAnimation()) {
        // Set before the profile is told, so calls that reach this controller during the change
        // already have their target.
        m_wrapped = profile->GetTimeAnimation();
        m_suspended = false;
        profile->SetAnimationController(this);
    }
    Update();
}

void CVideoControl::CAnimationController::Deactivate()
{
    CDelvarProfile* profile = ProfileOf(m_owner);
    if (profile && profile->GetAnimationController() == this) {
        // The pointer is kept aside, since the member is cleared before the profile gets its
        // animation back. From then on IsPlaying is false, and the Update below pauses a synced
        // video.
        IAnimationController* wrapped = m_wrapped;
        m_wrapped = nullptr;
        m_suspended = false;
        profile->SetAnimationController(wrapped);
    }
    Update();
}

bool CVideoControl::CAnimationController::IsPlaying()
{
    return m_wrapped && m_wrapped->IsPlaying();
}

void CVideoControl::CAnimationController::SetPlaying(bool playing)
{
    if (m_wrapped) m_wrapped->SetPlaying(playing);
    Update();
}

// Rate, times and playing state come from the wrapped animation. Without one the rate counts as
// real time, both times are 0 and nothing plays.
int CVideoControl::CAnimationController::GetRate()
{
    return m_wrapped ? m_wrapped->GetRate() : kAnimationRealTimeRate;
}

void CVideoControl::CAnimationController::SetRate(int rate)
{
    if (m_wrapped) m_wrapped->SetRate(rate);
    Update();
}

double CVideoControl::CAnimationController::GetStartTime()
{
    return m_wrapped ? m_wrapped->GetStartTime() : 0;
}

double CVideoControl::CAnimationController::GetEndTime()
{
    return m_wrapped ? m_wrapped->GetEndTime() : 0;
}

// In sync at the real-time rate the video is the clock and the wrapped animation must not advance
// the time as well. At another rate, out of sync or while suspended, it advances as usual. The
// result is false when nothing is wrapped.
bool CVideoControl::CAnimationController::Tick(bool advance)
{
    if (!m_wrapped) return false;
    if (m_owner->IsSynced() && m_wrapped->GetRate() == kAnimationRealTimeRate && !m_suspended) {
        // The video keeps the time: the wrapped animation only paces the
        // calls, and the cursor follows the video.
        if (m_wrapped->Tick(false)) m_owner->SyncCursorFromVideo(true);
        return true;
    }
    return m_wrapped->Tick(advance);
}

// A change takes effect at once: Update pauses the video on suspending and, if the animation is
// playing, starts it again on resuming.
void CVideoControl::CAnimationController::SetSuspended(bool suspended)
{
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    Update();
}

// Sends a time beyond the end back to the start and reports it. With start 200 and end 500, a time
// of 501 becomes 200 and gives true, while 500 itself stays and gives false.
bool CVideoControl::CAnimationController::WrapTime(double& time)
{
    if (!m_wrapped || time <= m_wrapped->GetEndTime()) return false;
    time = m_wrapped->GetStartTime();
    return true;
}

// Brings the video in line with the animation. Out of sync the video has its own playback and is
// left alone; in sync it runs only while the animation plays in real time and is not suspended.
void CVideoControl::CAnimationController::Update()
{
    if (!m_owner->IsSynced()) return;
    if (!m_suspended && IsPlaying() && GetRate() == kAnimationRealTimeRate)
        m_owner->PlayVideo();
    else
        m_owner->PauseVideo();
}

// ---- play control ----

void CVideoControl::CSyncVideoControls::CreatePlayControl()
{
    // The image list outlives the window, so the pictures are loaded once even if the window is
    // created again.
    if (m_images.GetImageCount() == 0)
        for (int image : kImages) m_images.AddBitmap(image);
    m_playControl = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"PlayControl",
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_TOOLTIPS |
                                          CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                                      0, 0, 0, 0, m_hWnd, nullptr, platform::ModuleInstance(), nullptr);
    if (!m_playControl) return;
    platform::ToolBarCtrl bar(m_playControl);
    // The toolbar must know the size of the button structure before buttons are added.
    bar.SetButtonStructSize();
    bar.SetBitmapSize(16, 16);
    bar.SetImageList(m_images.GetHandle());
    for (const auto& entry : kButtons) {
        TBBUTTON button{};
        button.iBitmap = entry.image;
        button.idCommand = entry.command;
        // Sync mode is kept in m_synced, so a newly created toolbar shows the button pressed if
        // the mode was on.
        button.fsState = TBSTATE_ENABLED | (entry.command == kCmdSync && m_synced ? TBSTATE_CHECKED : 0);
        button.fsStyle = entry.style;
        // No text from the toolbar's string pool.
        button.iString = -1;
        bar.AddButtons(1, &button);
    }
}

void CVideoControl::CSyncVideoControls::UpdateState()
{
    CVxlVideoControl::UpdateState();
    // May be called before the toolbar exists, for instance when a file changes or the animation's
    // state does.
    if (!m_playControl || !m_video) return;
    const bool hasFile = m_video->HasFile();
    platform::ToolBarCtrl bar(m_playControl);
    auto enable = [&bar](int command, bool on) { bar.EnableButton(static_cast<UINT>(command), on); };
    enable(kCmdSync, hasFile);
    enable(kCmdSyncBack, hasFile && m_synced);
    enable(kCmdSyncForward, hasFile && m_synced);
    for (int command : {kCmdPlayPause, kCmdFrameBack, kCmdFrameForward}) enable(command, hasFile);
    // In sync the button tells whether the profile's time animation plays; out of sync, whether
    // the video itself runs.
    const bool playing = m_synced ? m_owner->IsAnimating() : m_video->IsRunning();
    bar.ChangeBitmap(kCmdPlayPause, playing ? kRunningImage : kPlayImage);
    if (m_slider) ::EnableWindow(m_slider, hasFile);
}

void CVideoControl::CSyncVideoControls::OnCommand(int id)
{
    switch (id) {
    case kCmdSync: {
        // The toolbar has already switched the check button when the command arrives, so its state
        // is the new mode.
        m_synced = platform::ToolBarCtrl(m_playControl).IsButtonChecked(kCmdSync);
        // Video and animation are both stopped before UpdateSyncPoint, which may open a message
        // box and then reads the video's position. The buttons are refreshed first so they show
        // the new mode behind it.
        m_owner->PauseVideo();
        if (CDelvarProfile* profile = ProfileOf(m_owner))
            if (IAnimationController* active = profile->GetAnimationController()) active->SetPlaying(false);
        UpdateState();
        m_owner->UpdateSyncPoint();
        break;
    }
    case kCmdSyncBack: m_owner->NudgeSync(-1); break;
    case kCmdSyncForward: m_owner->NudgeSync(1); break;
    case kCmdPlayPause: {
        // The picture on the button tells what a click means: the play picture starts, the running
        // picture pauses. UpdateState keeps it current.
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_IMAGE;
        platform::ToolBarCtrl(m_playControl).GetButtonInfo(kCmdPlayPause, &info);
        if (m_synced)
            m_owner->SetSyncedPlaying(info.iImage == kPlayImage);
        else if (info.iImage == kRunningImage)
            m_owner->PauseVideo();
        else
            m_owner->PlayVideo();
        break;
    }
    case kCmdFrameBack: m_owner->StepFrame(-1); break;
    case kCmdFrameForward: m_owner->StepFrame(1); break;
    default: break;
    }
}

bool CVideoControl::CSyncVideoControls::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                            LRESULT& result, DWORD mapId)
{
    // This range test needs the command ids from kCmdSync to kCmdFrameForward to stay together,
    // with these two at the ends.
    if (mapId == 0 && message == WM_COMMAND && LOWORD(wParam) >= kCmdSync && LOWORD(wParam) <= kCmdFrameForward) {
        OnCommand(LOWORD(wParam));
        result = 0;
        return true;
    }
    // Tab leaves the play control (its slider holds the focus) for the
    // component, whose keys step the video.
    if (mapId == 1 && message == WM_KEYDOWN && wParam == VK_TAB && m_owner->GetWindow()) {
        ::SetFocus(m_owner->GetWindow());
        result = 0;
        return true;
    }
    return CVxlVideoControl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
