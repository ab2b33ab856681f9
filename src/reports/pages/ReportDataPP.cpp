/*
 * Runs the controls with which a report page chooses the data extent, the range group and range
 * filtering. A page holds a CReportDataPart, calls Initialise to load the controls from the report
 * control and its generator, and Apply to write them back. Profile flags can fix the extent or the
 * group, which disables the controls and keeps Apply from storing them.
 */
#include "reports/pages/ReportDataPP.h"

#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "data/DataLayer.h"
#include "display/editors/EditorAction.h"
#include "interfaces/chunks/IChunkReader.h"
#include "reports/ReportControl.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/pages/PageControls.h"
#include "reports/pages/RangeGroupSelector.h"
#include "reports/pages/ReportDisplayPP.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlRadioButton.h"

using namespace reports;

namespace {
constexpr UINT kIdsReportTab = 12460;
constexpr int kAllDataExtent = -1;
constexpr int kSelectedDataExtent = 0;
} // namespace

// The controls are looked up by name and tested for null before later use, since a page's layout
// need not have them all. With a fixed extent the radio buttons get no click handlers.
CReportDataPart::CReportDataPart(CVxlPagedDialogLayoutPage* page, CReportControl* control)
    : m_page(page), m_control(control), m_allData(FindPageControl<CVxlRadioButton>(page, "AllData")),
      m_selectedData(FindPageControl<CVxlRadioButton>(page, "SelectedData")),
      m_filterRanges(FindPageControl<CVxlCheckBox>(page, "FilterRanges")),
      m_selectorWindow(page->FindControl("RangeGroupSelectCtrl")),
      m_selector(FindPageControl<IRangeGroupSelector>(page, "RangeGroupSelectCtrl"))
{
    if (ProfileHas(kProfileFixedDataExtent)) return;
    WhenClicked(m_allData, this, &CReportDataPart::UpdateDataRule);
    WhenClicked(m_selectedData, this, &CReportDataPart::UpdateDataRule);
}

// Without a generator or a profile, a flag counts as not set, so nothing is fixed.
bool CReportDataPart::ProfileHas(unsigned flag) const
{
    CReportGenerator* generator = Generator();
    const IReportProfile* profile = generator ? generator->GetProfile() : nullptr;
    return profile && profile->HasFlag(flag);
}

CReportGenerator* CReportDataPart::Generator() const
{
    IReportGenerator* generator = m_control->GetGenerator();
    return generator ? generator->AsReportGenerator() : nullptr;
}

// An extent other than -1 or 0 leaves both radio buttons unchecked. UpdateDataRule comes after the
// checks are set because it reads AllData.
void CReportDataPart::Initialise()
{
    const int extent = m_control->GetDataExtent();
    if (m_allData) m_allData->SetCheck(extent == kAllDataExtent);
    if (m_selectedData) m_selectedData->SetCheck(extent == kSelectedDataExtent);
    if (ProfileHas(kProfileFixedDataExtent)) {
        if (m_allData) m_allData->SetEnabled(false);
        if (m_selectedData) m_selectedData->SetEnabled(false);
    }
    UpdateDataRule();
    if (m_selectorWindow) m_selectorWindow->SetEnabled(!ProfileHas(kProfileFixedReportGroup));
    InitialiseSelection();
    if (CReportGenerator* generator = Generator(); generator && m_filterRanges)
        m_filterRanges->SetCheck(!generator->GetFilterRanges());
}

// The selector gets its source from the first range's layer before any selection is made. A
// section times report then uses its row group name and is done. For others, the values stored in
// the current mode are applied where they can be read, and the generator's own report group is
// selected last.
void CReportDataPart::InitialiseSelection()
{
    CReportGenerator* generator = Generator();
    if (!m_selector || !generator) return;
    const IReportProfile* profile = generator->GetProfile();
    CRange* first = profile ? profile->GetFirstRange() : nullptr;
    CDataLayer* layer = first ? first->GetDataLayer() : nullptr;
    if (layer) m_selector->SetSource(layer->GetRangeBlock());
    if (CSectionTimesReportGen* sections = generator->AsSectionTimesReportGen()) {
        m_selector->SetSelection(sections->GetRowGroupName());
        return;
    }
    if (CRangeGroup* group = first ? first->GetRangeGroup() : nullptr) m_selector->SetBasePath(group->GetName());
    if (IChunkReader* mode = m_control->GetCurrentMode()) {
        tstring text;
        if (mode->ReadTString("ReportGroup", text)) m_selector->SetSelection(text);
        if (mode->ReadTString("SelectionScope", text)) m_selector->SetBasePath(text);
    }
    m_selector->SetSelection(generator->GetReportGroup());
}

// Range filtering can be changed only while all data is chosen. The dialog's pages are told the
// state as 1 or 0, also from Initialise and not just after a click.
void CReportDataPart::UpdateDataRule()
{
    const bool all = m_allData && m_allData->GetCheck();
    if (m_filterRanges) m_filterRanges->SetEnabled(all);
    if (IVxlPagedDialog* dialog = m_page->GetDialog()) dialog->NotifyPages(m_page, kNotifyAllData, all ? 1 : 0);
}

// Anything but a checked AllData is stored as extent 0. The group goes back to where
// InitialiseSelection read it: the row group name for section times, the report group otherwise.
void CReportDataPart::Apply()
{
    if (!ProfileHas(kProfileFixedDataExtent))
        m_control->SetDataExtent(m_allData && m_allData->GetCheck() ? kAllDataExtent : kSelectedDataExtent);
    CReportGenerator* generator = Generator();
    if (!generator) return;
    if (m_selector && !ProfileHas(kProfileFixedReportGroup)) {
        if (CSectionTimesReportGen* sections = generator->AsSectionTimesReportGen())
            sections->SetRowGroupName(m_selector->GetSelection());
        else
            generator->SetReportGroup(m_selector->GetSelection());
    }
    // The box means the opposite of the generator's setting, as in Initialise: checked stores
    // false. It is stored even while the box is disabled.
    if (m_filterRanges) generator->SetFilterRanges(!m_filterRanges->GetCheck());
}

// The base class is constructed before m_data, which looks up the page's controls in its own
// constructor.
CTimeRptDataPP::CTimeRptDataPP(CReportControl* control)
    : CVxlPagedDialogLayoutPage(L"reportprops_time_data.ui"), m_data(this, control)
{
    m_label.Assign(kIdsReportTab);
}

void CTimeRptDataPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_data.Initialise();
}

void CTimeRptDataPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    m_data.Apply();
}
