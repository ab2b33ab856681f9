// The video component's windows, settings, commands, layout, overlays and
// printing; the keeping in step is in VideoSync.cpp, the playback in
// VideoPlayback.cpp.
#include "analysis/video/VideoControl.h"

#include <algorithm>

#include "VideoStrings.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/video/VideoPages.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/markers/RangeList.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "display/rangekey/RangeKey.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/window/BackBuffer.h"
#include "core/AppContext.h"
#include "interfaces/host/IVxlStatusBar.h"
#include <windowsx.h>

namespace {

constexpr int kTypeDisplayName = 11061;
constexpr int kDefaultNameFormat = 11033;
constexpr int kToolsBarLabel = 11950;
constexpr UINT kPropertiesTitle = 6190;
constexpr int kPropertiesHelpId = 43;
constexpr int kShowControlsBitmap = 6434;
constexpr int kCheckStyle = 1;
constexpr int kMinimumSize = 20;
// A square of 12 by 12 pixels, set in 4 pixels from the overlay's top left corner.
constexpr RECT kSwatchRect{4, 4, 16, 16};
constexpr float kOverlayAlpha = 0.9f;

// A key of 0 means the command has no shortcut. The user value is read back by OnCursorStep, which
// lets one handler serve four rows. The member pointer is bound to the component in CreateActions.
struct CommandRow {
    int id;
    int bitmap;
    BYTE style;
    int key;
    int modifiers;
    int userValue;
    int (CVideoControl::*handler)(CVxlAction*);
};

constexpr int kVirtual = CVxlAction::kVirtualKey;
constexpr int kCtrl = CVxlAction::kControl;
constexpr int kShift = CVxlAction::kShift;

}  // namespace

// Makes the component known to the control factory under its type name. UnregisterVideoControl
// must use the same group and name to take it out again.
void RegisterVideoControl()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, CVideoControl::kTypeName,
                        [](IControlContainer* container) -> IControl* {
                            // The reference taken here is not released in the factory function; it
                            // goes to the caller with the pointer.
                            auto* control = new CVideoControl();
                            control->AddRef();
                            // A missing container or a session of another type gives null here.
                            // GetDelvarSession looks the session up again later, so null is
                            // accepted.
                            control->SetSession(
                                dynamic_cast<CDelvarSession*>(container ? container->GetSession() : nullptr));
                            return control;
                        });
}

void UnregisterVideoControl()
{
    // Group and name match those given to RegisterControlType.
    UnregisterControlType(ControlFactoryGroup::Worksheet, CVideoControl::kTypeName);
}

// The four port references are handed over to the base class, and the members keep what
// AddDataPortRef returns. Cursor and Datum take markers, Main and Reference take range lists.
CVideoControl::CVideoControl()
    : m_cursorRef(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort))),
      m_datumRef(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Datum", kMarkerPort))),
      m_mainRef(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Main", kRangeListPort))),
      m_referenceRef(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Reference", kRangeListPort))),
      m_mainVideo(std::make_unique<CVxlVideo>()),
      m_referenceVideo(std::make_unique<CVxlVideo>()),
      m_mainOverlay(std::make_unique<CBackBuffer>()),
      m_referenceOverlay(std::make_unique<CBackBuffer>()),
      m_animation(std::make_unique<CAnimationController>(this))
{
    m_playControl = std::make_unique<CSyncVideoControls>(this);
    // The play control steers the main video alone. The reference video reports nothing to a
    // controller and is muted, so two sound tracks do not play over each other.
    m_mainVideo->SetController(m_playControl.get());
    m_playControl->SetVideo(m_mainVideo.get());
    m_referenceVideo->SetNotifyController(false);
    m_referenceVideo->SetVolume(kMutedVolume);
    for (CVxlVideo* video : {m_mainVideo.get(), m_referenceVideo.get()}) {
        // Both videos share these handlers. The sender arrives as the first argument, and the
        // handlers cast it back to CVxlVideo to learn which window was meant.
        video->LButtonDownEvent.AppendHandler(MakeEventHandler(this, &CVideoControl::OnVideoButtonDown));
        video->MouseMoveEvent.AppendHandler(MakeEventHandler(this, &CVideoControl::OnVideoMouseMove));
        video->FileChangedEvent.AppendHandler(MakeEventHandler(this, &CVideoControl::OnVideoFileChanged));
    }
    // The end of the main video stops the playback; the reference video has no such handler, as it
    // is placed from the cursor.
    m_mainVideo->CompletedEvent.AppendHandler(MakeEventHandler(this, &CVideoControl::OnVideoComplete));
    m_playControl->PositionChangedEvent.AppendHandler(MakeEventHandler(this, &CVideoControl::OnSliderMoved));
}

CVideoControl::~CVideoControl()
{
    // The profile's time animation is the active controller again.
    m_animation.reset();
    // Takes back the raw pointer given in the constructor before the members, and the play control
    // with them, are destroyed.
    m_mainVideo->SetController(nullptr);
}

void CVideoControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    dialog->AddPage(new CVideoPP(this));
    dialog->AddPage(new CVideoDisplayPP(this));
    dialog->SetLabel(FormatResourceString(kPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kPropertiesHelpId);
}

tstring CVideoControl::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CVideoControl::GetDefaultNameFormat()
{
    return LoadResourceString(kDefaultNameFormat);
}

// Looks the session up on first use and keeps it. A failed cast is not remembered as an answer, so
// the next call tries again.
CDelvarSession* CVideoControl::GetDelvarSession()
{
    if (!m_session) m_session = dynamic_cast<CDelvarSession*>(GetSession());
    return m_session;
}

void CVideoControl::Initialise()
{
    CCustomControl::Initialise();
    CreateActions();
    // The play control starts hidden, and CalcCaptionLayout gives the video the full height until
    // the command shows it.
    m_mainVideo->ShowControls(false);
}

void CVideoControl::Terminate()
{
    // Gives the profile its own time animation back before the base class shuts down.
    m_animation->Deactivate();
    CCustomControl::Terminate();
}

// Builds the commands from the table. An id that is already in the list is skipped, so a repeated
// call neither doubles a command nor resets it.
void CVideoControl::CreateActions()
{
    // The arrow keys are told apart by their modifiers: alone they step one frame, with Ctrl ten,
    // and with Ctrl and Shift they nudge the sync point. The sign of the user value is the
    // direction, so Ctrl+Left carries -10 and ends as StepFrame(-10).
    const CommandRow rows[] = {
        {kCmdShowVideoControls, kShowControlsBitmap, kCheckStyle, 0, 0, 0, &CVideoControl::OnShowVideoControls},
        {kCmdNudgeLeft, -1, 0, VK_LEFT, kVirtual | kCtrl | kShift, 0, &CVideoControl::OnNudgeLeft},
        {kCmdNudgeRight, -1, 0, VK_RIGHT, kVirtual | kCtrl | kShift, 0, &CVideoControl::OnNudgeRight},
        {kCmdMuteAudio, -1, kCheckStyle, 0, 0, 0, &CVideoControl::OnMuteAudio},
        {kCmdCursorLeft, -1, 0, VK_LEFT, kVirtual, -1, &CVideoControl::OnCursorStep},
        {kCmdCursorRight, -1, 0, VK_RIGHT, kVirtual, 1, &CVideoControl::OnCursorStep},
        {kCmdCursorLeftFast, -1, 0, VK_LEFT, kVirtual | kCtrl, -10, &CVideoControl::OnCursorStep},
        {kCmdCursorRightFast, -1, 0, VK_RIGHT, kVirtual | kCtrl, 10, &CVideoControl::OnCursorStep},
    };
    CActionList* actions = GetActions();
    for (const CommandRow& row : rows) {
        if (actions->FindAction(row.id)) continue;
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, row.style);
        action->SetKey(row.key);
        action->SetModifiers(row.modifiers);
        action->SetUserValue(row.userValue);
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
    // SetMuteSound can update the check mark only when the action exists, so a setting made
    // earlier is copied to it here.
    if (CVxlAction* mute = actions->FindAction(kCmdMuteAudio)) mute->SetChecked(m_muteSound);
}

// Adds the two commands behind the base class's entries, each followed by a separator. A command
// missing from the action list is left out of the menu.
void CVideoControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CCustomControl::BuildControlMenu(menu);
    for (int id : {kCmdShowVideoControls, kCmdMuteAudio}) {
        CVxlAction* action = GetActions()->FindAction(id);
        if (!action) continue;
        auto item = std::make_unique<CVxlMenuItem>(action);
        item->SetSeparatorAfter(true);
        menu->AddChild(std::move(item));
    }
}

CVxlToolBar* CVideoControl::GetControlBar()
{
    // Asked before the base call, which may create the bar. Afterwards a new bar could not be told
    // from an old one, and the button would be added again at each call.
    const bool made = HasControlBar();
    CVxlToolBar* bar = CCustomControl::GetControlBar();
    if (made) return bar;
    bar->m_label.SetValue(kToolsBarLabel);
    if (bar->GetButtonCount() > 0) bar->GetButton(0)->SetBreakAfter(true);
    if (CVxlAction* action = GetActions()->FindAction(kCmdShowVideoControls))
        bar->AddButton(std::make_unique<CVxlToolBarButton>(action, false, false));
    return bar;
}

// Creates the child windows, then applies the settings, lays out, selects the files and seeks, in
// that order: selection sets the file and time offset that the seek works with.
HWND CVideoControl::CreateControlWindow(HWND parent)
{
    HWND window = CCustomControl::CreateControlWindow(parent);
    // Without a parent window there is nothing to put the videos in, so the failure goes straight
    // back to the caller.
    if (!window) return window;
    for (CVxlWindow* child : std::initializer_list<CVxlWindow*>{m_mainVideo.get(), m_referenceVideo.get(),
                                                                m_playControl.get()}) {
        child->SetParentHwnd(window);
        child->Create();
    }
    // Aspect and mute may have been set, by Load for instance, before these windows existed, so
    // both are applied again.
    m_mainVideo->SetKeepAspect(m_fixedAspect);
    m_referenceVideo->SetKeepAspect(m_fixedAspect);
    m_mainVideo->SetVolume(m_muteSound ? kMutedVolume : 0);
    ::ShowWindow(m_playControl->GetHwnd(), m_mainVideo->AreControlsVisible() ? SW_SHOWNA : SW_HIDE);
    // Placed before any file is opened: the renderer cannot draw a frame
    // into a window of no size.
    RecalcLayout();
    SelectVideos();
    SeekVideos();
    return window;
}

void CVideoControl::DestroyControlWindow()
{
    // No file stays open (nor its media graph running) without a window;
    // a new window selects the videos again.
    SetStatusText(tstring());
    for (CVxlVideo* video : {m_mainVideo.get(), m_referenceVideo.get()}) {
        // With name and tag cleared, SelectVideo finds a difference at the next selection and
        // opens the file again, even when the cursor has not moved meanwhile.
        video->SetFileName(std::wstring());
        video->SetTag(0);
    }
    // The children go in the reverse order of their creation, and before the window that holds
    // them.
    for (CVxlWindow* child : std::initializer_list<CVxlWindow*>{m_playControl.get(), m_referenceVideo.get(),
                                                                m_mainVideo.get()})
        child->DestroyWindow();
    CCustomControl::DestroyControlWindow();
}

// The component stands between the profile and its time animation while it is active. Becoming
// inactive hands the animation back, which also pauses a synced video.
void CVideoControl::SetActive(bool active)
{
    if (active)
        m_animation->Activate();
    else
        m_animation->Deactivate();
    CCustomControl::SetActive(active);
}

void CVideoControl::OnOverlaysChanged()
{
    CCustomControl::OnOverlaysChanged();
    // Showing or hiding overlays also decides whether the reference video appears, so the data
    // area may change between one video and two.
    RecalcLayout();
    Invalidate();
}

void CVideoControl::OnColorSchemesChanged(CComponentColorScheme* scheme)
{
    CCustomControl::OnColorSchemesChanged(scheme);
    CColorSchemeEntryRef* background = GetColorRef(kCptDataBackground);
    // Without an entry for the background the borders keep their present colour.
    if (!background) return;
    const COLORREF color = background->GetColor(0);
    m_mainVideo->SetBorderColor(color);
    m_referenceVideo->SetBorderColor(color);
}

void CVideoControl::OnAnimationStateChanged()
{
    CCustomControl::OnAnimationStateChanged();
    // In sync mode the play button's picture shows the animation's state, so it has to follow a
    // change made elsewhere.
    m_playControl->UpdateState();
}

// Reads through the setters, so the videos and the mute command follow each value. A setting
// absent from the stream keeps its present value; the call fails only if the base class fails.
bool CVideoControl::Load(IChunkReader* reader)
{
    if (!CCustomControl::Load(reader)) return false;
    tstring view;
    if (reader->ReadTString("VideoCategory", view)) SetCameraView(view);
    bool flag = false;
    if (reader->ReadBool("FixedAspect", flag)) SetFixedAspect(flag);
    if (reader->ReadBool("MuteSound", flag)) SetMuteSound(flag);
    return true;
}

// The names must stay those that Load asks for, or saved settings are no longer found.
void CVideoControl::Save(IChunkWriter* writer)
{
    CCustomControl::Save(writer);
    writer->WriteTString("VideoCategory", m_cameraView);
    writer->WriteBool("FixedAspect", m_fixedAspect);
    writer->WriteBool("MuteSound", m_muteSound);
}

// An empty name stands for the first camera view of the data, which SelectVideo looks up at each
// selection.
void CVideoControl::SetCameraView(const tstring& name)
{
    if (name == m_cameraView) return;
    m_cameraView = name;
    SelectVideos();
}

void CVideoControl::SetFixedAspect(bool fixed)
{
    if (fixed == m_fixedAspect) return;
    m_fixedAspect = fixed;
    m_mainVideo->SetKeepAspect(fixed);
    m_referenceVideo->SetKeepAspect(fixed);
}

void CVideoControl::SetMuteSound(bool mute)
{
    if (mute == m_muteSound) return;
    m_muteSound = mute;
    m_mainVideo->SetVolume(mute ? kMutedVolume : 0);
    // The action may not exist yet; CreateActions then sets the check mark from m_muteSound.
    if (CVxlAction* action = GetActions()->FindAction(kCmdMuteAudio)) action->SetChecked(mute);
}

// Returns the front range of the port's list. A missing port, one of another type, no value and an
// empty list all give null, which the callers treat as no data.
CRange* CVideoControl::FirstRangeOf(CDataPortRef* reference)
{
    auto* port = dynamic_cast<CRLDataPort*>(reference->GetPort());
    CRangeList* list = nullptr;
    if (!port || !port->GetValue(&list) || !list || list->empty()) return nullptr;
    return list->front();
}

CRange* CVideoControl::GetMainRange()
{
    return FirstRangeOf(m_mainRef);
}

CRange* CVideoControl::GetReferenceRange()
{
    return FirstRangeOf(m_referenceRef);
}

// Null when no marker port is attached or the port holds no value; the time functions in
// VideoSync.cpp then report failure.
CMarker* CVideoControl::GetCursorMarker()
{
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(m_cursorRef->GetPort());
    CMarker* marker = nullptr;
    return port && port->GetValue(&marker) ? marker : nullptr;
}

// The one test for showing two videos, shared by layout, printing and the cursor sync. The
// reference video needs sync mode, shown overlays and a reference range together.
bool CVideoControl::ShowsReferenceVideo()
{
    return IsSynced() && ShowsOverlays() && GetReferenceRange() != nullptr;
}

// The flag is set even without a window; the windows themselves are placed only when there is one.
void CVideoControl::RecalcLayout()
{
    AddUpdateFlags(kUpdateWidth);
    if (GetWindow()) CalcCaptionLayout();
}

// Cuts the data area into a strip for the play control at the bottom and one or two videos above
// it, then marks the overlays for redrawing. Nothing is placed until the main video has its
// window.
void CVideoControl::CalcCaptionLayout()
{
    CCustomControl::CalcCaptionLayout();
    if (!GetWindow() || !m_mainVideo->GetHwnd()) return;
    RECT r = GetDataRect();
    // Never a video window of no size (see CreateControlWindow).
    r.right = std::max(r.right, r.left + 2);
    r.bottom = std::max(r.bottom, r.top + 1);
    constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;
    if (m_mainVideo->AreControlsVisible()) {
        // In an area lower than kPlayControlHeight the strip starts at the top edge and takes the
        // whole height.
        const int top = std::max<int>(r.top, r.bottom - kPlayControlHeight);
        ::SetWindowPos(m_playControl->GetHwnd(), nullptr, r.left, top, r.right - r.left, r.bottom - top, kPlace);
        // Keeps at least one row for the video when the strip has taken everything.
        r.bottom = std::max<LONG>(top, r.top + 1);
    }
    if (ShowsReferenceVideo()) {
        const int width = r.right - r.left;
        // The area is at least 2 wide, so a half is never 0. With left 10 and width 101, half is
        // 50 and the reference video starts at 10 + 50 + 1 = 61; both are 50 wide and the odd
        // column 60 stays between them.
        const int half = width / 2;
        ::SetWindowPos(m_mainVideo->GetHwnd(), nullptr, r.left, r.top, half, r.bottom - r.top, kPlace);
        const int second = r.left + half + width % 2;
        ::SetWindowPos(m_referenceVideo->GetHwnd(), nullptr, second, r.top, r.right - second, r.bottom - r.top,
                       kPlace);
        ::ShowWindow(m_referenceVideo->GetHwnd(), SW_SHOWNA);
        platform::ClientDC dc(GetWindow());
        // The buffers get the size of the video windows, since UpdateOverlay hands them over as
        // overlays for the full picture.
        m_mainOverlay->Resize(dc, half, r.bottom - r.top);
        m_referenceOverlay->Resize(dc, r.right - second, r.bottom - r.top);
    } else {
        ::SetWindowPos(m_mainVideo->GetHwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, kPlace);
        ::ShowWindow(m_referenceVideo->GetHwnd(), SW_HIDE);
    }
    ::ShowWindow(m_mainVideo->GetHwnd(), SW_SHOWNA);
    // The drawing waits for UpdateLayout, so several layout changes in a row cost one redraw.
    m_mainOverlayStale = m_referenceOverlayStale = true;
}

// Redraws the overlays marked as stale, after the base class has settled its layout, then clears
// both marks.
void CVideoControl::UpdateLayout()
{
    CCustomControl::UpdateLayout();
    if (m_mainOverlayStale) UpdateOverlay(GetMainRange(), m_mainVideo.get(), m_mainOverlay.get());
    if (m_referenceOverlayStale)
        UpdateOverlay(GetReferenceRange(), m_referenceVideo.get(), m_referenceOverlay.get());
    m_mainOverlayStale = m_referenceOverlayStale = false;
}

// Draws the range's key swatch on a ground of the video's colour key and gives the result to the
// video as its overlay. Without overlays or a range the video's present overlay is taken away.
void CVideoControl::UpdateOverlay(CRange* range, CVxlVideo* video, CBackBuffer* buffer)
{
    if (!ShowsOverlays() || !range) {
        video->ClearOverlayBitmap();
        return;
    }
    int cx = 0, cy = 0;
    if (!buffer->GetSize(&cx, &cy) || !buffer->GetDC()) return;
    // The key item belongs to the port the range came from, so the port is chosen by the video
    // being drawn.
    auto* port = dynamic_cast<CRLDataPort*>((video == m_mainVideo.get() ? m_mainRef : m_referenceRef)->GetPort());
    CRangeKeyItem* key = nullptr;
    if (port) port->GetRangeKeyItem(range, &key);
    if (!key) return;
    HDC dc = buffer->GetDC();
    // Opaque text output without characters fills the rectangle with the background colour just
    // set, and needs no brush.
    const RECT all{0, 0, cx, cy};
    ::SetBkColor(dc, video->GetColorKey());
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    // The previous font is selected back before the buffer's DC is passed on.
    HGDIOBJ font = ::SelectObject(dc, CRangeKeyItem::GetSwatchFont());
    key->DrawSwatch(dc, kSwatchRect, 0);
    ::SelectObject(dc, font);
    video->SetOverlayBitmap(dc, cx, cy, kOverlayAlpha, true);
}

// Prints the videos over the frame, each at the place it has on screen within the component.
void CVideoControl::PrintFrame(HDC dc)
{
    CCustomControl::PrintFrame(dc);
    for (CVxlVideo* video : {m_mainVideo.get(), m_referenceVideo.get()}) {
        // The reference video is last in the list, so leaving the loop skips nothing else.
        if (video == m_referenceVideo.get() && !ShowsReferenceVideo()) break;
        if (!video->GetHwnd()) continue;
        // Screen coordinates at first; they are then mapped into the component's own, both corners
        // in one call.
        RECT place{};
        ::GetWindowRect(video->GetHwnd(), &place);
        ::MapWindowPoints(nullptr, GetWindow(), reinterpret_cast<POINT*>(&place), 2);
        // Moves the origin so the video can print from 0,0. For a video at 50,20 the origin shifts
        // by -50,-20, and its point 0,0 lands at 50,20. The old origin is put back before the next
        // video, or the shifts would add up.
        POINT origin{};
        ::OffsetWindowOrgEx(dc, -place.left, -place.top, &origin);
        video->Print(dc);
        ::SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    }
}

int CVideoControl::OnShowVideoControls(CVxlAction* action)
{
    // The action's check mark still holds the old state at this point, so its opposite is the new
    // one.
    const bool show = !action->IsChecked();
    m_mainVideo->ShowControls(show);
    ::ShowWindow(m_playControl->GetHwnd(), show ? SW_SHOWNA : SW_HIDE);
    // The play control takes height from the videos, so they are placed anew. The layout reads
    // AreControlsVisible, hence ShowControls comes first.
    RecalcLayout();
    action->SetChecked(show);
    // Keyboard focus moves to the control when shown and back to the component when hidden, so it
    // does not stay in a hidden window.
    if (show && m_playControl->GetHwnd())
        m_playControl->SetFocus();
    else if (GetWindow())
        ::SetFocus(GetWindow());
    Invalidate();
    return 0;
}

int CVideoControl::OnNudgeLeft(CVxlAction*)
{
    NudgeSync(-1);
    return 0;
}

int CVideoControl::OnNudgeRight(CVxlAction*)
{
    NudgeSync(1);
    return 0;
}

int CVideoControl::OnMuteAudio(CVxlAction*)
{
    SetMuteSound(!GetMuteSound());
    return 0;
}

int CVideoControl::OnCursorStep(CVxlAction* action)
{
    // While the video runs the step is dropped, and the key is not passed on to other handlers.
    if (m_mainVideo->IsRunning()) return 0;
    // A step outside the video leaves the key to the other handlers.
    if (!StepFrame(action->GetUserValue())) action->GetInvocation()->handled = false;
    return 0;
}

// Turns a click on a video into a click on the component, so the base class's mouse handling works
// over the videos too. The point has to be mapped from the video's window to the component's.
int CVideoControl::OnVideoButtonDown(INT_PTR video, INT_PTR wParam, INT_PTR lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::MapWindowPoints(reinterpret_cast<CVxlVideo*>(video)->GetHwnd(), GetWindow(), &p, 1);
    OnLButtonDown(&p, static_cast<UINT>(wParam));
    return 0;
}

int CVideoControl::OnVideoMouseMove(INT_PTR video, INT_PTR wParam, INT_PTR lParam)
{
    // The macros keep the sign, which matters for negative positions, as with a captured mouse
    // left of the window.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::MapWindowPoints(reinterpret_cast<CVxlVideo*>(video)->GetHwnd(), GetWindow(), &p, 1);
    OnMouseMove(&p, static_cast<UINT>(wParam));
    return 0;
}

int CVideoControl::OnVideoFileChanged(INT_PTR video, INT_PTR, INT_PTR)
{
    // A newly opened file stays still until playback is asked for. The button states depend on
    // whether there is a file, so they are refreshed as well.
    reinterpret_cast<CVxlVideo*>(video)->Pause();
    m_mainOverlayStale = m_referenceOverlayStale = true;
    m_playControl->UpdateState();
    Invalidate();
    return 0;
}

int CVideoControl::OnVideoComplete(INT_PTR, INT_PTR, INT_PTR)
{
    PauseVideo();
    // Suspended, the controller lets the wrapped animation advance the time, so the cursor can
    // move on past the end of the video. OnDataPortChanged lifts this once the cursor is back
    // within the media.
    m_animation->SetSuspended(true);
    return 1;
}

int CVideoControl::OnSliderMoved(INT_PTR, INT_PTR, INT_PTR)
{
    // Out of sync the slider moves the video alone and the cursor stays where it is. A moved
    // slider does not wrap at the animation's end.
    if (IsSynced()) SyncCursorFromVideo(false);
    return 0;
}

void CVideoControl::SetStatusText(const tstring& text)
{
    IAppContext* app = GetAppContext();
    IVxlStatusBar* bar = app ? app->GetStatusBar() : nullptr;
    // If the application, the status bar or the pane is missing, the text is dropped.
    if (IVxlStatusBarPane* pane = bar ? bar->FindPane("ctrl") : nullptr) pane->SetText(text.c_str());
}
