#pragma once
// The video component's properties pages: the camera view (with the video
// dialog of the data behind "Edit..."), the fixed aspect and mute options
// with a live preview; and the title and overlays.
#include "data/video/VideoBlock.h"
#include "display/pages/GraphDisplayPP.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CVideoControl;
class CVxlButton;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlVideoPreview;

// Fills a list with the camera views' names, each once (case aside), the
// first view of a name as the entry's data.
class CVideoComboBuilder : public IVideoVisitor {
public:
    explicit CVideoComboBuilder(CVxlComboBox* list) : m_list(list) {}
    void VisitView(CVideoView* view) override;
    void VisitSource(CVideoSource*) override {}
    void EndView(CVideoView*) override {}

private:
    CVxlComboBox* m_list;   // not owned
};

class CVideoPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CVideoPP(CVideoControl* video);

    void OnInitPage() override;
    void ApplyChanges() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    void FillViews();
    void UpdatePreview();
    CVxlVideoPreview* GetPreview() const { return m_preview; }

private:
    CVideoBlock* GetVideoBlock() const;
    void OnEdit();
    void OnFixedAspect();
    void OnMute();
    void OnViewChanged();

    CVideoControl* m_video;   // not owned
    CVxlComboBox* m_views;
    CVxlButton* m_edit;
    CVxlVideoPreview* m_preview;
    CVxlCheckBox *m_fixedAspect, *m_mute;
};

// The title and, where the component allows them, overlays.
class CVideoDisplayPP : public CGraphDisplayPP {
public:
    explicit CVideoDisplayPP(CVideoControl* video);
};
