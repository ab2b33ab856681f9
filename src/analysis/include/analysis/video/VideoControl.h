#pragma once
// The video component ("Vexlo.Video"): the video recorded with a log, kept
// in step with the cursor. For the main range it shows the file of the
// chosen camera view that covers the cursor's time, seeked to it; with
// overlays, the reference range's beside it. At "1x" the video plays at its
// own speed and the cursor follows it; at other rates the time animation
// moves the cursor and the video is seeked after it. A play control below
// the video sets and nudges the sync point (the file's time origin), plays
// and pauses, and steps single frames.

#include <memory>

#include "analysis/playback/AnimationController.h"
#include "display/ports/DataPort.h"
#include "display/window/CustomControl.h"
#include "ui/controls/VxlVideoControl.h"

class CBackBuffer;
class CDelvarSession;
class CMarker;
class CVideoSource;
class CVxlAction;

class CVideoControl : public CCustomControl {
public:
    static constexpr char kTypeName[] = "Vexlo.Video";
    // Play-control commands (their tool tips are the strings of these ids).
    static constexpr int kCmdSync = 80;
    static constexpr int kCmdSyncBack = 81;
    static constexpr int kCmdSyncForward = 82;
    static constexpr int kCmdPlayPause = 83;
    static constexpr int kCmdFrameBack = 84;
    static constexpr int kCmdFrameForward = 85;
    // Component commands.
    static constexpr int kCmdShowVideoControls = 13600;
    static constexpr int kCmdNudgeLeft = 13601;
    static constexpr int kCmdNudgeRight = 13602;
    static constexpr int kCmdMuteAudio = 13605;
    static constexpr int kCmdCursorLeft = 13662;
    static constexpr int kCmdCursorRight = 13663;
    static constexpr int kCmdCursorLeftFast = 13664;
    static constexpr int kCmdCursorRightFast = 13665;
    static constexpr int kPlayControlHeight = 22;
    static constexpr int kMutedVolume = -100;
    // Frames a second for nudging a video that tells none.
    static constexpr double kDefaultFrameRate = 30.0;

    class CSyncVideoControls : public CVxlVideoControl {
    public:
        static constexpr int kSyncImage = 2;
        explicit CSyncVideoControls(CVideoControl* owner) : m_owner(owner) {}
        void CreatePlayControl() override;
        void UpdateState() override;
        bool IsSynced() const { return m_synced; }
        bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) override;

    private:
        void OnCommand(int id);
        CVideoControl* m_owner;   // not owned
        bool m_synced = true;
    };

    class CAnimationController : public IAnimationController {
    public:
        explicit CAnimationController(CVideoControl* owner) : m_owner(owner) {}
        ~CAnimationController();
        void Activate();
        void Deactivate();
        bool IsActive() const { return m_wrapped != nullptr; }
        bool IsPlaying() override;
        void SetPlaying(bool playing) override;
        int GetRate() override;
        void SetRate(int rate) override;
        bool Tick(bool advance) override;
        double GetStartTime() override;
        double GetEndTime() override;
        bool GetSuspended() const { return m_suspended; }
        void SetSuspended(bool suspended);
        // A time past the wrapped span's end becomes its start; true then.
        bool WrapTime(double& time);
        void Update();

    private:
        CVideoControl* m_owner;                      // not owned
        IAnimationController* m_wrapped = nullptr;   // not owned
        bool m_suspended = false;
    };

    CVideoControl();
    ~CVideoControl() override;

    // IControl
    const char* GetTypeName() override { return kTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void Initialise() override;
    // Hands the time animation back while the session is still there.
    void Terminate() override;
    HWND CreateControlWindow(HWND parent) override;
    void DestroyControlWindow() override;
    void SetActive(bool active) override;
    void OnOverlaysChanged() override;
    void OnColorSchemesChanged(CComponentColorScheme* scheme) override;
    void OnAnimationStateChanged() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    CRange* GetMainRange() override;
    CRange* GetReferenceRange() override;
    void CalcCaptionLayout() override;
    void UpdateLayout() override;
    void PrintFrame(HDC dc) override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    CVxlToolBar* GetControlBar() override;
    // The camera view page and the display page.
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    void SetSession(CDelvarSession* session) { m_session = session; }
    CDelvarSession* GetDelvarSession();
    const tstring& GetCameraView() const { return m_cameraView; }
    void SetCameraView(const tstring& name);
    bool GetFixedAspect() const { return m_fixedAspect; }
    void SetFixedAspect(bool fixed);
    bool GetMuteSound() const { return m_muteSound; }
    void SetMuteSound(bool mute);
    bool IsSynced() const { return m_playControl->IsSynced(); }
    bool ShowsReferenceVideo();
    CMarker* GetCursorMarker();

    void SelectVideo(CRange* range, CVxlVideo* video);
    void SeekVideoToCursor(CRange* range, CVxlVideo* video);
    void SetSyncPoint(CRange* range, CVxlVideo* video);
    void MoveSyncPoint(CRange* range, CVxlVideo* video, double dt);
    bool CursorFromVideo(CRange* range, CVxlVideo* video, bool wrap);
    void SyncCursorFromVideo(bool wrap);
    bool StepVideoFrames(int n);
    bool StepFrame(int n);
    void NudgeSync(int n);
    void UpdateSyncPoint();
    void SetSyncedPlaying(bool playing);
    bool IsAnimating();
    void PlayVideo();
    void PauseVideo();
    void SelectVideos();
    void SeekVideos();

    CVxlVideo* GetMainVideo() const { return m_mainVideo.get(); }
    CVxlVideo* GetReferenceVideo() const { return m_referenceVideo.get(); }
    CSyncVideoControls* GetPlayControl() const { return m_playControl.get(); }
    CAnimationController* GetAnimation() const { return m_animation.get(); }
    // The images laid over the main and the reference video.
    CBackBuffer* GetMainOverlay() const { return m_mainOverlay.get(); }
    CBackBuffer* GetReferenceOverlay() const { return m_referenceOverlay.get(); }
    // The cursor's time as an offset into the range, as if held from its
    // start; false without one.
    bool CursorTimeIn(CRange* range, double& time);

private:
    class CPortSource : public CDataPortSource {
    public:
        explicit CPortSource(CVideoControl* owner) : m_owner(owner) {}
        IControl* GetOwner() override { return m_owner; }

    private:
        CVideoControl* m_owner;
    };

    void CreateActions();
    CVideoSource* AttachedSource(CRange* range, CVxlVideo* video);
    void ClearVideo(CVxlVideo* video, const tstring& message);
    tstring SpanList(CVideoSource* const* sources, int count);
    bool SetCursorTimeIn(CRange* range, double time);
    void RecalcLayout();
    void UpdateOverlay(CRange* range, CVxlVideo* video, CBackBuffer* buffer);
    void SetStatusText(const tstring& text);
    CRange* FirstRangeOf(CDataPortRef* reference);
    int OnShowVideoControls(CVxlAction* action);
    int OnNudgeLeft(CVxlAction*);
    int OnNudgeRight(CVxlAction*);
    int OnMuteAudio(CVxlAction*);
    int OnCursorStep(CVxlAction* action);
    int OnVideoButtonDown(INT_PTR video, INT_PTR wParam, INT_PTR lParam);
    int OnVideoMouseMove(INT_PTR video, INT_PTR wParam, INT_PTR lParam);
    int OnVideoFileChanged(INT_PTR video, INT_PTR, INT_PTR);
    int OnVideoComplete(INT_PTR, INT_PTR, INT_PTR);
    int OnSliderMoved(INT_PTR, INT_PTR, INT_PTR);

    CDelvarSession* m_session = nullptr;   // not owned
    CDataPortRef* m_cursorRef;             // owned by the reference list
    CDataPortRef* m_datumRef;
    CDataPortRef* m_mainRef;
    CDataPortRef* m_referenceRef;
    std::unique_ptr<CVxlVideo> m_mainVideo;
    std::unique_ptr<CVxlVideo> m_referenceVideo;
    std::unique_ptr<CSyncVideoControls> m_playControl;
    tstring m_cameraView;
    bool m_fixedAspect = true;
    bool m_muteSound = false;
    std::unique_ptr<CBackBuffer> m_mainOverlay;
    std::unique_ptr<CBackBuffer> m_referenceOverlay;
    bool m_mainOverlayStale = true;
    bool m_referenceOverlayStale = true;
    std::unique_ptr<CAnimationController> m_animation;
    CPortSource m_portSource{this};
};

// Registers "Vexlo.Video" with the worksheet's component factory.
void RegisterVideoControl();
void UnregisterVideoControl();
