// The data export of the time/distance graph: the channels its panes show,
// over the outing, the main range or the visible span, as a log file or CSV.
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/files/DataExporterCSV.h"
#include "data/ldfile/DataExporterLD.h"
#include "data/markers/Range.h"
#include "interfaces/host/IAppContext.h"
#include "core/AppContext.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/dialogs/DataExportDialog.h"
#include "tdgraph/dialogs/DialogStrings.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

namespace {

// Gathers the channels of the visible traces, finds the range for the extent asked for and hands
// both to a CSV or a log file exporter. ExportData looks for channels first and then for a range,
// and reports whichever is missing in a message box before it makes an exporter. An extent other
// than outing or visible means the main range, and a format other than CSV means the log file.
constexpr int kExtentOuting = 0;
constexpr int kExtentVisible = 2;
constexpr int kFormatCsv = 1;

} // namespace

std::vector<CChannel*> CXYControl::GetExportChannels() const
{
    std::vector<CChannel*> channels;
    for (CXYGraph* pane : m_main->GetGraphs()) {
        for (CXYTrace* trace : pane->GetTraces()) {
            // Hidden traces and traces without data are left out. The list follows pane and trace
            // order, and a channel drawn by two traces appears in it twice.
            if (!trace->IsVisible() || !trace->GetData()) continue;
            if (CChannel* channel = trace->GetChannel()) channels.push_back(channel);
        }
    }
    return channels;
}

// The range of an extent and how the export names it; none when the graph
// has no such range.
CRange* CXYControl::GetExportRange(int extent, tstring& description)
{
    CRange* main = GetCurrentMainRange();
    // Needed for every extent, since the outing is found through the main range's data layer and
    // the visible span is named after the main range.
    if (!main) return nullptr;
    if (extent == kExtentOuting) {
        CDataLayer* layer = main->GetDataLayer();
        description = L"entire outing";
        return layer ? layer->GetAllRange() : nullptr;
    }
    if (extent == kExtentVisible) {
        // A main range named Lap 3 gives "Lap 3 (selection)".
        description = main->GetName() + L" (selection)";
        return m_navigator.GetViewRange();
    }
    description = main->GetName();
    return main;
}

void CXYControl::ReportExportFailure(unsigned int textId)
{
    ::MessageBoxW(GetWindow(), LoadResourceString(textId).c_str(), LoadResourceString(kIdsExportCaption).c_str(),
                  MB_OK | MB_ICONWARNING);
}

bool CXYControl::ExportData(const tstring& path, int extent, int format, int rate, int flags)
{
    const std::vector<CChannel*> channels = GetExportChannels();
    if (channels.empty()) {
        ReportExportFailure(kIdsExportNothing);
        return false;
    }
    tstring description;
    CRange* range = GetExportRange(extent, description);
    if (!range) {
        ReportExportFailure(kIdsExportNoRange);
        return false;
    }
    IControlSession* session = GetWorksheetSession();
    if (format == kFormatCsv) {
        // Both names stay empty for a graph without a worksheet, and the workbook's name also when
        // the worksheet has no host.
        tstring workbook, worksheet;
        if (IControlContainer* sheet = GetWorksheet()) {
            worksheet = sheet->GetName();
            if (IControlContainer* book = sheet->GetHost()) workbook = book->GetName();
        }
        CDataExporterCSV exporter(channels, range, description, workbook, worksheet, rate, static_cast<unsigned>(flags));
        return exporter.Export(path);
    }
    // Without a session the profile adds no export flags.
    CDataExporterLD exporter(channels, range, flags, session ? session->GetProfileExportFlags() : 0);
    return exporter.Export(path);
}

int CXYControl::OnExportData(CVxlAction*)
{
    CRange* main = GetCurrentMainRange();
    if (!main) return 1;
    CXYDataExportDialog dialog(this, main);
    IAppContext* context = GetAppContext();
    // The dialog belongs to the application's main window, or to the graph's own window when there
    // is none.
    dialog.DoModal(context && context->GetMainWindow() ? context->GetMainWindow() : GetWindow());
    return 1;
}
