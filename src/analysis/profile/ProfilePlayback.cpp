// The session's playback: the time animation, its bar in the frame's data
// band, and the commands that start, stop and step the active animation.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/playback/PlaybackCtrl.h"
#include "analysis/playback/TimeAnimationControl.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "display/controls/ControlContainer.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/window/Callbacks.h"

using namespace profile_cmd;

namespace {

constexpr int kPlayBitmap = 6389;
constexpr int kStopBitmap = 6388;

// The data buttons on the playback bar, before its rate list. A kind lacks
// some; the break after a missing button goes to the one before it.
const Button kDataToolBar[] = {
    {kCreateStage, false, false},  {kCreateRunAtCursor, false, false}, {kCreateRunAuto, false, true},
    {kTimeDistance, false, false}, {kShowOverlays, false, false},      {kSingleColorForMain, false, true},
    {kPrevious, false, false},     {kNext, false, false},              {kSelectFastest, false, true},
    {kStartAnimation, false, false},
};

} // namespace

// Either half is built only if it is still missing, so a repeated call adds nothing twice. Without
// a control root, or when the root refuses the control, the time animation stays null, and the
// last line then leaves the profile with no active animation and the start button disabled.
void CDelvarProfile::CreatePlayback()
{
    CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr;
    if (root && !m_timeAnimation) {
        auto* animation = new CTimeAnimationControl();
        // This reference belongs to the profile. It is held through m_timeAnimation until
        // DestroyPlayback releases it, or given back below when the root does not take the
        // control.
        animation->AddRef();
        animation->Initialise();
        animation->SetName(animation->GetDefaultNameFormat());
        animation->StateChangedEvent.AppendHandler(
            std::make_unique<CBasicEventHandler<CDelvarProfile>>(this, &CDelvarProfile::OnAnimationStateChanged));
        // The data ports are detached while the root's list of controls changes, and attached
        // again whether or not the control was added.
        root->DetachDataPorts();
        const bool added = root->AddControl(animation);
        root->AttachDataPorts();
        // A non-null m_timeAnimation therefore means that the control was added to the root, which
        // DestroyPlayback relies on when it removes it.
        if (added) m_timeAnimation = animation;
        else animation->Release();
    }
    if (!m_playback) {
        m_playback = std::make_unique<CPlaybackCtrl>(m_session);
        IVxlToolBarButton* previous = nullptr;   // of the row before
        for (const Button& button : kDataToolBar) {
            CVxlAction* action = GetActions()->FindAction(button.commandId);
            if (!action) {
                // If kSelectFastest is missing, its break goes to kNext. If kNext is missing too,
                // previous is already null here and the break is dropped, so a break moves back by
                // one row at most.
                if (previous && button.breakAfter) previous->SetBreakAfter(true);
                previous = nullptr;
                continue;
            }
            previous = m_playback->GetToolBar()->AddButton(
                std::make_unique<CVxlToolBarButton>(action, button.breakBefore, button.breakAfter));
        }
    }
    SetAnimationController(GetPlaybackAnimation());
}

// The active controller is cleared first, so that m_animation does not point to the animation
// released below.
void CDelvarProfile::DestroyPlayback()
{
    SetAnimationController(nullptr);
    if (m_timeAnimation) {
        if (CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr) {
            root->DetachDataPorts();
            root->RemoveControl(m_timeAnimation);
            root->AttachDataPorts();
        }
        // The handler holds a plain pointer to this profile. Clearing it keeps the animation from
        // calling back if another reference outlives the one released here.
        m_timeAnimation->StateChangedEvent.Clear();
        m_timeAnimation->Release();
        m_timeAnimation = nullptr;
    }
    m_playback.reset();
}

IAnimationController* CDelvarProfile::GetPlaybackAnimation() const
{
    return m_timeAnimation;
}

// The controller is not reference-counted here, so whoever sets one must replace it or pass null
// before it goes away. With null the start action is disabled but keeps its last label and bitmap,
// as the state handler returns early.
void CDelvarProfile::SetAnimationController(IAnimationController* controller)
{
    m_animation = controller;
    // Like the other data commands it also waits for a Main range.
    if (CVxlAction* action = GetActions()->FindAction(kStartAnimation))
        action->SetEnabled(controller != nullptr && HasRange());
    // Called by hand because the new controller may already be playing; the handler ignores its
    // three arguments.
    OnAnimationStateChanged(0, 0, 0);
}

// A stopped or missing animation is not ticked and gives false; otherwise the result is that of
// Tick.
bool CDelvarProfile::StepAnimation()
{
    return m_animation && m_animation->IsPlaying() && m_animation->Tick(true);
}

int CDelvarProfile::OnAnimationStateChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_animation) return 0;
    const bool playing = m_animation->IsPlaying();
    if (CVxlAction* action = GetActions()->FindAction(kStartAnimation)) {
        // The button shows what a click will do, so a playing animation gets the stop label and
        // bitmap. The start command's id doubles as the id of its label.
        action->SetLabelId(playing ? kStopAnimationLabel : kStartAnimation);
        action->SetBitmapId(playing ? kStopBitmap : kPlayBitmap);
    }
    if (CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr) root->NotifyAnimationStateChanged();
    if (m_playback) m_playback->RefreshRate();
    return 0;
}

int CDelvarProfile::OnStartAnimation(CVxlAction*)
{
    // The button's look is not touched here; OnAnimationStateChanged derives it from IsPlaying.
    if (m_animation) m_animation->SetPlaying(!m_animation->IsPlaying());
    return 0;
}

// Esc stops a running animation; otherwise it goes on to the next handler.
int CDelvarProfile::OnCloseDockWindow(CVxlAction* action)
{
    if (m_animation && m_animation->IsPlaying()) {
        m_animation->SetPlaying(false);
        return 0;
    }
    action->GetInvocation()->handled = false;
    return 0;
}
