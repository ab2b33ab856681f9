/*
 * Maps chunk ids to names and back through one fixed array. An id is simply a position in that
 * array, and the single table object is created on the first call of GetChunkNameTable.
 */
#include "core/chunks/ChunkNameTable.h"

#include <cstring>

namespace {

// The order fixes the ids: "Project" is 2, and an entry inserted before it would shift it and
// those after it. The count must match kChunkIdCount: too many entries do not compile, and too few
// leave null pointers that FindId would hand to _stricmp.
const char* const kChunkNames[kChunkIdCount] = {
    "Unknown", "Vexlo.Storage", "Project", "Plugin", "Session",
    "Analysis", "Workbooks", "Workbook", "Worksheets", "Worksheet",
    "Controls", "Control", "Graphs", "Graph", "Traces",
    "Trace", "Cursor", "SessionWindow", "TrackManager", "SCT_TRACKMAP",
    "SCT_TRACKDISTS", "SCT_TRACKANGLES", "SCT_TRACKSECTDISTS", "SCT_TRACKSECTIDXS", "SCT_TRACKSECTNAMES",
    "DataBlock", "Descriptors", "Descriptor", "Categories", "Category",
    "Alias", "ChannelRefs", "ChannelRef", "CategoryRefs", "CategoryRef",
    "Maths", "Constants", "Constant", "Modules", "Expressions",
    "Expression", "Exes", "Exe", "Units", "Chan",
    "Const", "Input", "Output", "DockWindow", "DockWindowState",
    "DockableContainer", "DockSite", "DockableSite", "DockableTab", "AnalysisTabWindow",
    "X-Axis", "Y-Axis", "Z-Axis", "FFTTrace", "HistoChannel",
    "HistoMainBins", "HistoColorBands", "HistoTrace", "ColorBand", "ColorBandGroup",
    "ArbitraryBandAxis", "EvenWidthBandAxis", "NumericGauge", "GaugeData", "GaugeMarker",
    "LapReportGen", "SectTimesReportGen", "ReportRange", "ChannelEntry", "Formula",
    "Summary", "ExtraChannel", "SummaryGenerator", "SummarySetting", "DetailChannel",
};

} // namespace

const char* CChunkNameTable::GetName(int id) const
{
    if (id < 0 || id >= kChunkIdCount) return nullptr;
    return kChunkNames[id];
}

int CChunkNameTable::FindId(const char* name) const
{
    if (!name) return -1;
    for (int id = 0; id < kChunkIdCount; ++id) {
        // Case is ignored, so "project" also gives 2. If two entries matched, the lower id would
        // win.
        if (_stricmp(kChunkNames[id], name) == 0) return id;
    }
    return -1;
}

const CChunkNameTable& GetChunkNameTable()
{
    // Never destroyed: chunk code may run from other objects' destructors.
    static const CChunkNameTable* table = new CChunkNameTable;
    return *table;
}
