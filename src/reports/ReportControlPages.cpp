// The report's properties dialog.
#include "reports/ReportControl.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/pages/ChanRptChannelsPP.h"
#include "reports/pages/ReportDataPP.h"
#include "reports/pages/ReportDisplayPP.h"
#include "reports/pages/TimeRptColorBandsPP.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {
constexpr UINT kIdsPropertiesTitle = 6190;
constexpr int kChannelReportHelpId = 41;
constexpr int kTimeReportHelpId = 42;
} // namespace

void CReportControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CGraphControl::AddPropertyPages(dialog);
    // With no generator the dialog keeps just the base class's pages, and neither a help id nor a
    // title is set here.
    if (!m_generator) return;
    if (m_generator->AsChannelReportGen()) {
        dialog->AddPage(new CChanRptChannelsPP(this));
        dialog->AddPage(new CChanRptDisplayPP(this));
        dialog->SetHelpId(kChannelReportHelpId);
    } else if (CSectionTimesReportGen* sections = m_generator->AsSectionTimesReportGen()) {
        dialog->AddPage(new CTimeRptDataPP(this));
        dialog->AddPage(new CTimeRptDisplayPP(this));
        // The colour bands belong to the consistency generator, so a report without one gets no
        // such page.
        if (sections->GetConsistencyGen()) dialog->AddPage(new CTimeRptColorBandsPP(this));
        dialog->SetHelpId(kTimeReportHelpId);
    }
    // This runs for a generator of neither kind too: it adds no pages and sets no help id, but the
    // title still names the report's type.
    dialog->SetLabel(FormatResourceString(kIdsPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
}
