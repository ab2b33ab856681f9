/*
 * Lets the user insert a stage of a typed length and edit the stages and markers of a track
 * profile's layer. In the insert dialog ValidateChanges parses the length into m_length and checks
 * that the stage fits, and ApplyChanges then passes that member to InsertStage, so validation has
 * to succeed first. The editor dialog combines a stages page and a markers page that are given the
 * same m_edits object, so both work on one set of edits. Removing a stage goes through a question
 * to the user before anything is altered.
 */
#include "analysis/editors/StageEditorDialog.h"

#include "../res/EditorStrings.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"

namespace {

constexpr int kDefaultWidth = 650;
constexpr int kDefaultHeight = 400;
constexpr int kStageEditorHelpId = 24;
constexpr int kStageColumns[5] = {IDS_STAGE_COLUMN, IDS_STAGE_TIME_COLUMN, IDS_STAGE_OFFSET_TIME_COLUMN,
                                  IDS_STAGE_START_COLUMN, IDS_STAGE_END_COLUMN};

// "Stage 1, Stage 2 and Stage 3"
tstring JoinedStageNames(const std::vector<CRange*>& stages)
{
    tstring text;
    for (size_t i = 0; i < stages.size(); ++i) {
        // The last gap takes " and ", the earlier ones a comma. With three stages, i = 1 gives ",
        // " and i = 2 gives " and ", since 2 + 1 equals the size. A single stage gets no separator
        // and an empty list gives an empty text.
        if (i > 0) text += i + 1 == stages.size() ? L" and " : L", ";
        text += stages[i]->GetName();
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------- insert

CStageInsertDialog::CStageInsertDialog(CDelvarTrackProfile* profile, CDataLayer* layer, CMarker* reference, double start)
    : CVxlLayoutDialog(L"stageinsert.ui"), m_profile(profile), m_layer(layer), m_reference(reference), m_start(start)
{
    SetLabel(LoadResourceString(IDS_INSERT_STAGES).c_str());
    m_relMarker = dynamic_cast<CVxlEdit*>(FindControl("RelMarker"));
    m_timeEdit = dynamic_cast<CVxlEdit*>(FindControl("TimeEdit"));
}

bool CStageInsertDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_relMarker && m_reference) m_relMarker->SetText(m_reference->GetQualifiedName());
    if (!m_timeEdit) return false;
    FocusControl(m_timeEdit->GetHwnd());
    return true;
}

bool CStageInsertDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    const tstring text = m_timeEdit ? m_timeEdit->GetText() : tstring();
    tstring problem;
    // The order of the tests matters: ParseWholeTimeValue fills m_length, which the sign test and
    // StageInsideLog then read. The negated comparison turns away zero and negative lengths.
    if (text.empty() || !ParseWholeTimeValue(text, TF_MMSSHH, m_length) || !(m_length > 0))
        problem = LoadResourceString(IDS_INVALID_STAGE_TIME);
    else if (!StageInsideLog(m_layer, m_start, m_length))
        problem = LoadResourceString(IDS_STAGE_OUTSIDE_LOG);
    if (problem.empty()) return true;
    ::MessageBoxW(m_hWnd, problem.c_str(), GetLabel(), MB_OK | MB_ICONERROR);
    if (m_timeEdit) FocusControl(m_timeEdit->GetHwnd());
    return false;
}

void CStageInsertDialog::ApplyChanges()
{
    m_inserted = InsertStage(m_profile, m_layer, m_start, m_length);
    CVxlLayoutDialog::ApplyChanges();
}

// ---------------------------------------------------------------- stages

CStagesPage::CStagesPage(CLapEdits* edits)
    : CRangeListPage(L"stageeditor.ui", "StagesList", IDS_STAGES_PAGE, edits, kStageColumns)
{
}

void CStagesPage::UpdateButtons()
{
    CRange* stage = GetRange(GetSelectedRow());
    // With no stage selected, enabled is false, and the short circuits below then keep the null
    // pointer from being read.
    const bool enabled = stage && stage->IsEnabled();
    if (CVxlButton* remove = GetButton("RemoveButton"))
        remove->SetEnabled(enabled && stage->GetStartMarker() && stage->GetEndMarker());
    if (CVxlButton* edit = GetButton("EditButton")) edit->SetEnabled(enabled && stage->GetEndMarker());
}

void CStagesPage::OnRemove()
{
    CRange* stage = GetRange(GetSelectedRow());
    if (!stage || !stage->IsEnabled()) return;
    CMarker* start = CLapEdits::StartBeaconOf(stage);
    CMarker* end = CLapEdits::EndBeaconOf(stage);
    if (!start || !end) return;
    // A stage bounded by both of these markers gets a message and nothing is removed. A stage with
    // just one of them as a boundary goes on to the question.
    if (start->GetClassName() == L"SOL" && end->GetClassName() == L"EOL") {
        Ask(IDS_LOG_LIMITS_KEPT, MB_OK | MB_ICONERROR);
        return;
    }
    // Stages that share marks (one beacon to the next) join their
    // neighbours when the marks go: the question names them.
    const std::vector<CRange*> joined = m_edits->StagesJoinedByRemoving(stage);
    // Fewer than two names means that no stages would be joined, so the plain question is enough.
    // Two names read as "A and B" in the longer one.
    const int answer = joined.size() < 2 ? Ask(IDS_REMOVE_STAGE_QUESTION, MB_YESNO | MB_ICONWARNING)
                                         : AskText(FormatResourceString(IDS_REMOVE_STAGE_JOINS,
                                                                        JoinedStageNames(joined).c_str()),
                                                   MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES) return;
    // The rows are dropped while the stage still exists, and the refresh comes last so that it
    // shows the result of the removal.
    ForgetRows();
    m_edits->RemoveStage(stage);
    RefreshAndNotify();
}

void CStagesPage::OnEdit()
{
    CRange* stage = GetRange(GetSelectedRow());
    if (!stage || !stage->IsEnabled()) return;
    EditRange(IDS_EDIT_STAGE, false);
}

CStageMarkersPage::CStageMarkersPage(CLapEdits* edits)
    : CMarkerListPage(L"stagemarkerspage.ui", "MarkersList", IDS_STAGE_MARKERS_PAGE, edits, IDS_MARK_COLUMN,
                      IDS_MARK_TIME_COLUMN, IDS_REMOVE_MARK_QUESTION)
{
}

// ---------------------------------------------------------------- dialog

CStageEditorDialog::CStageEditorDialog(CDelvarSession* session)
    : CStageEditorDialog(TrackProfileOf(session), FirstRangeLayer(TrackProfileOf(session)))
{
}

CStageEditorDialog::CStageEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer)
    : CTrackEditorDialog(profile, layer), m_stages(new CStagesPage(&m_edits)), m_markers(new CStageMarkersPage(&m_edits))
{
    // Build is handed both pages, so it runs in the body, after the initialisers have created
    // them.
    Build(IDS_STAGE_EDITOR, "StageEditor", {kDefaultWidth, kDefaultHeight}, kStageEditorHelpId, m_stages, m_markers);
}
