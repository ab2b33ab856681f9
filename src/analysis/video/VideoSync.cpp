// Keeping the video component's videos in step with the cursor: which file
// covers the cursor, seeking to it, the sync point, frame steps and the
// cursor following the video.
#include "analysis/video/VideoControl.h"

#include <cmath>
#include <vector>

#include "VideoStrings.h"
#include "analysis/playback/TimeAnimationControl.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/tpath.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "data/video/VideoBlock.h"

namespace {

// Minutes, seconds and milliseconds.
constexpr int kTimeFormat = 8;
// Marker times are in microseconds.
constexpr double kMicrosecondsPerSecond = 1000000.0;

// Reaches the time animation itself, even while the component's own controller is wrapped around
// it.
CTimeAnimationControl* TimeAnimationOf(CDelvarSession* session)
{
    CDelvarProfile* profile = session ? session->GetProfile() : nullptr;
    return profile ? profile->GetTimeAnimation() : nullptr;
}

}  // namespace

// Gives null without a range, a tag or a video block, and the sync point is then left as it is.
CVideoSource* CVideoControl::AttachedSource(CRange* range, CVxlVideo* video)
{
    // The video keeps the source it shows as a tag; the video dialog may
    // have deleted it since, so it is used only while the range's block
    // still holds it.
    const auto* tag = reinterpret_cast<const CVideoSource*>(video->GetTag());
    CDataSource* source = range && tag ? range->GetDataSource() : nullptr;
    CVideoBlock* block = source ? source->GetVideoBlock() : nullptr;
    for (int i = 0; block && i < block->GetViewCount(); ++i) {
        CVideoView* view = block->GetView(i);
        const int index = view->IndexOfSource(tag);
        if (index >= 0) return view->GetSource(index);
    }
    return nullptr;
}

// Reads the cursor's time as seen from the given range. The cursor is hung under the range's start
// marker for the query, so one cursor serves main and reference range, and its parent is put back
// whether or not the time is valid.
bool CVideoControl::CursorTimeIn(CRange* range, double& time)
{
    CMarker* cursor = GetCursorMarker();
    if (!cursor || !range) return false;
    CMarker* parent = cursor->GetParent();
    cursor->SetParent(range->GetStartMarker());
    const bool valid = cursor->GetAbsoluteTime(time);
    cursor->SetParent(parent);
    return valid;
}

// The counterpart of CursorTimeIn, with the same borrowed parent; it must be restored here too, or
// the cursor would stay tied to this range.
bool CVideoControl::SetCursorTimeIn(CRange* range, double time)
{
    CMarker* cursor = GetCursorMarker();
    if (!cursor || !range) return false;
    CMarker* parent = cursor->GetParent();
    cursor->SetParent(range->GetStartMarker());
    const bool set = cursor->SetAbsoluteTime(time);
    cursor->SetParent(parent);
    return set;
}

// Leaves the video without file and source, showing the message instead. The tag of 0 makes
// AttachedSource return null.
void CVideoControl::ClearVideo(CVxlVideo* video, const tstring& message)
{
    video->SetFileName(std::wstring());
    video->SetTimeOffset(0);
    video->SetTag(0);
    video->SetMessageText(message);
}

// Lists the time span of each source on a line of its own, for the message shown when the cursor
// lies outside them. Sources without a valid time range are left out.
tstring CVideoControl::SpanList(CVideoSource* const* sources, int count)
{
    tstring list;
    for (int i = 0; i < count; ++i) {
        double start = 0, end = 0;
        if (!sources[i]->GetTimeRange(start, end)) continue;
        if (!list.empty()) list += L"\r\n";
        list += FormatString(L"  [%s] %s to %s", tpath(sources[i]->GetFileName()).GetFileName().c_str(),
                             FormatTimeValue(start, kTimeFormat).c_str(), FormatTimeValue(end, kTimeFormat).c_str());
    }
    return list;
}

// Opens the source of the chosen camera view that covers the cursor. If there is none, the video
// is cleared and a message says why: no data, no views, no source at this time, or an empty view.
void CVideoControl::SelectVideo(CRange* range, CVxlVideo* video)
{
    if (!range) {
        ClearVideo(video, LoadResourceString(IDS_VIDEO_NO_DATA));
        return;
    }
    double t = 0;
    if (!CursorTimeIn(range, t)) t = 0;
    CDataSource* source = range->GetDataSource();
    CVideoBlock* block = source ? source->GetVideoBlock() : nullptr;
    if (!block || block->IsEmpty()) {
        ClearVideo(video, LoadResourceString(IDS_VIDEO_NO_CAMERA_VIEWS));
        return;
    }
    // Until a camera view is chosen, the log's first one is shown.
    const tstring viewName = m_cameraView.empty() ? block->GetView(0)->GetName() : m_cameraView;
    if (CVideoSource* found = block->FindSourceAtTime(viewName, t)) {
        // Only a file on a local drive is handed to the media graph.
        if (video->GetTag() != reinterpret_cast<INT_PTR>(found) || video->GetFileName() != found->GetFileName())
            video->SetFileName(IsLocalVideoFile(found->GetFileName()) ? std::wstring(found->GetFileName()) : std::wstring());
        // The offset is set even when the file stays the same, because NudgeSync and SetSyncPoint
        // move the origin and rely on this call to pass it on.
        double origin = 0;
        if (!found->GetTimeOrigin()->GetAbsoluteTime(origin)) origin = 0;
        video->SetTimeOffset(origin);
        video->SetTag(reinterpret_cast<INT_PTR>(found));
        return;
    }
    CVideoView* view = block->FindView(viewName);
    if (view && view->GetSourceCount() > 0) {
        std::vector<CVideoSource*> sources;
        for (int i = 0; i < view->GetSourceCount(); ++i) sources.push_back(view->GetSource(i));
        ClearVideo(video, FormatResourceString(IDS_VIDEO_NOT_AT_CURSOR, FormatTimeValue(t, kTimeFormat).c_str(),
                                               SpanList(sources.data(), static_cast<int>(sources.size())).c_str()));
        return;
    }
    ClearVideo(video, FormatResourceString(IDS_VIDEO_VIEW_EMPTY, viewName.c_str()));
}

void CVideoControl::SeekVideoToCursor(CRange* range, CVxlVideo* video)
{
    if (!range) return;
    double t = 0;
    // Without a valid cursor time the video goes to the start of the range.
    if (!CursorTimeIn(range, t)) t = range->GetStartTime();
    video->SetTime(t);
}

void CVideoControl::SelectVideos()
{
    SelectVideo(GetMainRange(), m_mainVideo.get());
    SelectVideo(GetReferenceRange(), m_referenceVideo.get());
}

void CVideoControl::SeekVideos()
{
    SeekVideoToCursor(GetMainRange(), m_mainVideo.get());
    SeekVideoToCursor(GetReferenceRange(), m_referenceVideo.get());
}

// Moves the source's origin so that the frame now shown falls at the cursor.
void CVideoControl::SetSyncPoint(CRange* range, CVxlVideo* video)
{
    if (!range) return;
    double t = 0;
    if (!CursorTimeIn(range, t)) t = range->GetStartTime();
    CVideoSource* source = AttachedSource(range, video);
    if (!source) return;
    // The position is in units of 100 nanoseconds, so a tenth of it is microseconds. With the
    // cursor at 12000000 and a position of 50000000, or 5 seconds, the origin becomes 7000000.
    source->GetTimeOrigin()->SetAbsoluteTime(t - static_cast<double>(video->GetPosition() / 10));
}

void CVideoControl::MoveSyncPoint(CRange* range, CVxlVideo* video, double dt)
{
    CVideoSource* source = AttachedSource(range, video);
    if (!source) return;
    double origin = 0;
    // An origin without a valid time is not moved.
    if (source->GetTimeOrigin()->GetAbsoluteTime(origin)) source->GetTimeOrigin()->SetAbsoluteTime(origin + dt);
}

// Shifts the main video by n frames against the cursor, which stays where it is.
void CVideoControl::NudgeSync(int n)
{
    CRange* main = GetMainRange();
    if (!IsSynced() || !main) return;
    double fps = m_mainVideo->GetFrameRate();
    // A rate near zero counts as unknown; the default stands in and keeps the division below
    // sound.
    if (std::fabs(fps) < 0.5) fps = kDefaultFrameRate;
    // At 25 frames a second and n of 1 the origin moves by -40000 microseconds. The video then
    // starts 40 ms earlier, and the cursor falls one frame further into it.
    MoveSyncPoint(main, m_mainVideo.get(), -n * kMicrosecondsPerSecond / fps);
    SelectVideo(main, m_mainVideo.get());
    SeekVideoToCursor(main, m_mainVideo.get());
}

// Places the cursor at the video's time and returns true only if that time had to wrap to the
// animation's start.
bool CVideoControl::CursorFromVideo(CRange* range, CVxlVideo* video, bool wrap)
{
    if (!GetCursorMarker()) return false;
    double t = video->GetTime();
    const bool wrapped = wrap && m_animation->WrapTime(t);
    SetCursorTimeIn(range, t);
    return wrapped;
}

// Carries the main video's time to the cursor, then moves the reference video to the cursor, and
// last tells the other users of the cursor port. The reference video is placed from the cursor, so
// the cursor has to be set first.
void CVideoControl::SyncCursorFromVideo(bool wrap)
{
    if (!IsSynced()) return;
    // After a wrap the video still stands at the end. Suspending pauses it and lets the wrapped
    // animation advance until a cursor change from elsewhere finds the media again.
    if (CursorFromVideo(GetMainRange(), m_mainVideo.get(), wrap)) m_animation->SetSuspended(true);
    if (ShowsReferenceVideo()) {
        SelectVideo(GetReferenceRange(), m_referenceVideo.get());
        SeekVideoToCursor(GetReferenceRange(), m_referenceVideo.get());
    }
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(m_cursorRef->GetPort());
    // Sent under the component's own source mark, by which OnDataPortChanged knows the change and
    // does not seek the video again.
    if (CMarker* cursor = GetCursorMarker(); port && cursor) port->SetValue(&m_portSource, cursor);
}

bool CVideoControl::StepVideoFrames(int n)
{
    const LONGLONG frame = m_mainVideo->GetFrame() + n;
    // Of 100 frames the last is 99, so a step of 1 from there is refused and the video stays put.
    if (frame < 0 || frame >= m_mainVideo->GetFrameCount()) return false;
    m_mainVideo->SetFrame(frame);
    return true;
}

// The result tells OnCursorStep whether the key was used.
bool CVideoControl::StepFrame(int n)
{
    if (!StepVideoFrames(n)) return false;
    SyncCursorFromVideo(false);
    return true;
}

// On yes, the present frame is tied to the cursor. On no, the old sync point stays and the seek
// below moves the video to the cursor.
void CVideoControl::UpdateSyncPoint()
{
    CRange* main = GetMainRange();
    if (IsSynced() && main &&
        ::MessageBoxW(GetWindow(), LoadResourceString(IDS_VIDEO_SYNC_QUESTION).c_str(),
                      LoadResourceString(IDS_VIDEO_SYNC_TITLE).c_str(), MB_YESNO | MB_ICONWARNING) == IDYES)
        SetSyncPoint(main, m_mainVideo.get());
    // The reference video appears only in sync mode, so the layout follows the switch.
    RecalcLayout();
    SelectVideo(main, m_mainVideo.get());
    SeekVideoToCursor(main, m_mainVideo.get());
}

void CVideoControl::SetSyncedPlaying(bool playing)
{
    if (CTimeAnimationControl* animation = TimeAnimationOf(GetDelvarSession())) {
        // The rate is set before playing starts, since the controller runs the video at the
        // real-time rate only.
        if (playing) animation->SetRate(kAnimationRealTimeRate);
        animation->SetPlaying(playing);
    }
    m_animation->SetPlaying(playing);
    m_playControl->UpdateState();
}

bool CVideoControl::IsAnimating()
{
    CTimeAnimationControl* animation = TimeAnimationOf(GetDelvarSession());
    return animation && animation->IsPlaying();
}

void CVideoControl::PlayVideo()
{
    m_mainVideo->Play();
    SetStatusText(LoadResourceString(IDS_VIDEO_PLAYING));
}

void CVideoControl::PauseVideo()
{
    m_mainVideo->Pause();
    SetStatusText(tstring());
}

void CVideoControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    // The two range ports are tested separately, not as alternatives, so one port serving as both
    // main and reference updates both videos.
    CCustomControl::OnDataPortChanged(sender, port, flags);
    if (!port || !(flags & kPortValueChanged)) return;
    if (port == m_mainRef->GetPort()) {
        RecalcLayout();
        SelectVideo(GetMainRange(), m_mainVideo.get());
        if (IsSynced()) SeekVideoToCursor(GetMainRange(), m_mainVideo.get());
        m_mainOverlayStale = true;
        Invalidate();
    }
    if (port == m_referenceRef->GetPort()) {
        RecalcLayout();
        SelectVideo(GetReferenceRange(), m_referenceVideo.get());
        if (IsSynced()) SeekVideoToCursor(GetReferenceRange(), m_referenceVideo.get());
        m_referenceOverlayStale = true;
        Invalidate();
    }
    // The cursor change came from SyncCursorFromVideo; seeking now would disturb the video that
    // caused it.
    if (sender == &m_portSource) return;
    if (port == m_cursorRef->GetPort() && IsSynced() && IsWindowVisible()) {
        SelectVideos();
        SeekVideos();
        // The cursor has returned to where the video has pictures, so the video may keep the time
        // again.
        if (m_animation->GetSuspended() && m_mainVideo->IsWithinMedia()) m_animation->SetSuspended(false);
    }
}
