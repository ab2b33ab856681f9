/*
 * Runs the property pages of the video component: one to choose the camera view, aspect and sound,
 * one for the display settings, taken over from the graph page. The views come from the main
 * range's video block through a visitor that fills the list, and each entry carries its view for
 * the preview. Changes act on the preview at once and reach the component in ApplyChanges. The
 * preview is refreshed by a posted message after the list is filled, and directly when the
 * selection changes.
 */
#include "analysis/video/VideoPages.h"

#include "analysis/video/VideoControl.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "interfaces/window/AppMessages.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlVideoControl.h"

namespace {

constexpr wchar_t kVideoLayout[] = L"videoprops_video.ui";
constexpr wchar_t kDisplayLayout[] = L"videoprops_display.ui";
constexpr UINT kVideoTab = 11480;

// The entry of the whole text, case aside, as the list itself compares.
int FindExact(CVxlComboBox* list, const tstring& text)
{
    // Without a window the list cannot be searched, and the callers take the result as not found.
    if (!list->GetHwnd()) return CB_ERR;
    return list->FindStringExact(-1, text.c_str());
}

} // namespace

void CVideoComboBuilder::VisitView(CVideoView* view)
{
    // Views with the same name give one entry, which carries the first of them; the component too
    // finds its view by name.
    if (FindExact(m_list, view->GetName()) == CB_ERR) m_list->AddItem(view->GetName(), view);
}

CVideoPP::CVideoPP(CVideoControl* video)
    : CVxlPagedDialogLayoutPage(kVideoLayout), m_video(video),
      m_views(LayoutControl<CVxlComboBox>(FindControl("Videos"), this)),
      m_edit(LayoutControl<CVxlButton>(FindControl("VideoEdit"), this)),
      m_preview(LayoutControl<CVxlVideoPreview>(FindControl("VideoPreview"), this)),
      m_fixedAspect(LayoutControl<CVxlCheckBox>(FindControl("FixedAspectRatio"), this)),
      m_mute(LayoutControl<CVxlCheckBox>(FindControl("MuteSound"), this))
{
    m_label.Assign(kVideoTab);
}

// Null when there is no main range or no data source behind it.
CVideoBlock* CVideoPP::GetVideoBlock() const
{
    CRange* main = m_video->GetMainRange();
    CDataSource* source = main ? main->GetDataSource() : nullptr;
    return source ? source->GetVideoBlock() : nullptr;
}

void CVideoPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    FillViews();
    m_fixedAspect->SetCheck(m_video->GetFixedAspect());
    m_mute->SetCheck(m_video->GetMuteSound());
    // The click handlers are attached further down, so the preview is brought to the loaded
    // settings by direct calls.
    OnFixedAspect();
    OnMute();
    m_edit->SetEnabled(m_video->GetMainRange() != nullptr);
    WhenClicked(m_edit, this, &CVideoPP::OnEdit);
    WhenClicked(m_fixedAspect, this, &CVideoPP::OnFixedAspect);
    WhenClicked(m_mute, this, &CVideoPP::OnMute);
    m_views->SelChangeEvent.AppendHandler(MakeAction(this, &CVideoPP::OnViewChanged));
}

// Rebuilds the list and selects the component's view again. Without a main range the list stays
// empty and no preview is asked for.
void CVideoPP::FillViews()
{
    m_views->ResetContent();
    if (!m_video->GetMainRange()) return;
    if (CVideoBlock* block = GetVideoBlock()) {
        CVideoComboBuilder builder(m_views);
        block->Accept(&builder);
    }
    const tstring& name = m_video->GetCameraView();
    int index = FindExact(m_views, name);
    // With no view chosen yet the first entry is selected, the same one the component shows. An
    // empty list leaves nothing selected.
    if (index == CB_ERR && name.empty())
        index = m_views->GetItemCount() > 0 ? 0 : CB_ERR;
    else if (index == CB_ERR)
        // A view the data no longer has stays the component's choice.
        index = m_views->AddItem(name, nullptr);
    if (index != CB_ERR) m_views->SetCurSel(index);
    // Posted rather than called, so the file is opened after the current call has returned to the
    // message loop.
    if (GetHwnd()) ::PostMessageW(GetHwnd(), kMsgVideoPreviewRefresh, 0, 0);
}

void CVideoPP::UpdatePreview()
{
    CVxlVideo* video = m_preview->GetVideo();
    if (!video) return;
    // Null for an entry added by name alone, which empties the preview just as a view without
    // sources does.
    auto* view = static_cast<CVideoView*>(m_views->GetSelectedData());
    CVideoSource* first = view && view->GetSourceCount() > 0 ? view->GetSource(0) : nullptr;
    // Only a local file is opened, as everywhere a video is shown.
    if (!first || !IsLocalVideoFile(first->GetFileName())) {
        video->SetFileName(std::wstring());
        return;
    }
    video->SetFileName(first->GetFileName());
    // The preview shows the file standing still.
    video->Pause();
}

// Handles the refresh message for the page's own message map and leaves the rest to the base
// class.
bool CVideoPP::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    if (mapId == 0 && message == kMsgVideoPreviewRefresh) {
        UpdatePreview();
        result = 0;
        return true;
    }
    return CVxlPagedDialogLayoutPage::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CVideoPP::OnViewChanged()
{
    UpdatePreview();
}

void CVideoPP::OnFixedAspect()
{
    // Touches the preview only; the component keeps its setting until the changes are applied.
    if (CVxlVideo* video = m_preview->GetVideo()) video->SetKeepAspect(m_fixedAspect->GetCheck());
}

void CVideoPP::OnMute()
{
    if (CVxlVideo* video = m_preview->GetVideo())
        video->SetVolume(m_mute->GetCheck() ? CVideoControl::kMutedVolume : 0);
}

void CVideoPP::OnEdit()
{
    CVideoBlock* block = m_video->GetMainRange() ? GetVideoBlock() : nullptr;
    // The entries hold plain pointers to the views, which the dialog may have changed, so the list
    // is filled anew.
    if (block && ShowVideoDialog(block, GetHwnd())) FillViews();
}

void CVideoPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    tstring view;
    // With nothing selected the component keeps its present view.
    if (m_views->GetSelectedText(view)) m_video->SetCameraView(view);
    m_video->SetFixedAspect(m_fixedAspect->GetCheck());
    m_video->SetMuteSound(m_mute->GetCheck());
}

CVideoDisplayPP::CVideoDisplayPP(CVideoControl* video) : CGraphDisplayPP(video, kDisplayLayout) {}
