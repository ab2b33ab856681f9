// The profile's details editor with the pages of each kind, and what the
// profile derives from a log's details once they change.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/details/DetailPages.h"
#include "analysis/details/DetailsEditorDlg.h"
#include "analysis/details/RunDetailsEditor.h"
#include "analysis/profile/DataSelectTool.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"

CDetailsEditorDlg* CDelvarProfile::GetDetailsEditor()
{
    // The pages are added only when the editor is first built, so later calls reuse the same pages
    // and whatever they hold until the reset below.
    if (!m_detailsEditor) {
        m_detailsEditor = std::make_unique<CDetailsEditorDlg>();
        m_detailsEditor->SetProfile(this);
        AddDetailsPages(m_detailsEditor.get());
    }
    // The editor outlives a single use, so each call clears it before handing it the current
    // session. The profile keeps ownership of the returned pointer.
    m_detailsEditor->Reset();
    m_detailsEditor->SetSession(m_session);
    return m_detailsEditor.get();
}

void CDelvarProfile::AddDetailsPages(CDetailsEditorDlg* editor)
{
    editor->AddDetailsPage(std::make_unique<CSummaryDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CWeatherDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CVehicleDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CGeneralDetailsPage>());
}

void CDelvarRallyProfile::AddDetailsPages(CDetailsEditorDlg* editor)
{
    editor->AddDetailsPage(std::make_unique<CSummaryDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CWeatherDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CVehicleDetailsEditor>());
    // Only this last page differs from the base profile's list.
    editor->AddDetailsPage(std::make_unique<CNoStatsGeneralDetailsPage>());
}

void CDelvarDragProfile::AddDetailsPages(CDetailsEditorDlg* editor)
{
    // The run page comes first for drag, and it is the one page that is given the profile.
    editor->AddDetailsPage(std::make_unique<CRunDetailsEditor>(this));
    editor->AddDetailsPage(std::make_unique<CSummaryDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CWeatherDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CVehicleDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CNoStatsGeneralDetailsPage>());
}

void CDelvarEngineProfile::AddDetailsPages(CDetailsEditorDlg* editor)
{
    editor->AddDetailsPage(std::make_unique<CSummaryDetailsEditor>());
    // Engine logs get their own weather page; the rest matches the rally list.
    editor->AddDetailsPage(std::make_unique<CEngineWeatherDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CVehicleDetailsEditor>());
    editor->AddDetailsPage(std::make_unique<CNoStatsGeneralDetailsPage>());
}

void CDelvarProfile::UpdateLapDetails(CDataSource* source) const
{
    // A null source is accepted, and kinds that derive no lap details leave the source untouched.
    if (source && DerivesLapDetails()) source->UpdateLapDetails(GetLapGroupName());
}

// Brings everything that depends on a log's details up to date, in a fixed order: the range rules
// run before the lap details, so these see the ranges the rules leave, and the data selection is
// told last, once the source is final.
void CDelvarProfile::RefreshDataSource(CDataSource* source)
{
    if (!source) return;
    source->UpdateDisplayName();
    // The drag profile keeps only the log's first run as its rules run.
    if (CDataLayer* main = source->GetLayer(tstring())) ApplyRangeRules(main->GetRangeBlock());
    UpdateLapDetails(source);
    // The selection tool may not exist yet; the profile's own selection is refreshed either way.
    if (m_dataSelect) m_dataSelect->OnDetailsChanged(source);
    RefreshDataSelection();
}
