// Report values as notes on a track map.
#include "reports/ReportTrackNotes.h"

#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "reports/ReportProfile.h"
#include "reports/ReportResults.h"

using namespace reports;

namespace {

// Where the cell lies along the range: at its own time, else half way
// through its report range; false when neither can be said.
bool CellDistance(CRptResult& cell, CRange& range, float& distance)
{
    // A cell with a time of its own stands or falls by it: when that time has no distance, the
    // middle of the range is not tried instead.
    if (cell.HasTime()) return range.TimeToDistance(cell.GetTime(), distance);
    CReportRange* of = cell.GetReportRange();
    float start = 0.0f, end = 0.0f;
    if (!of || !range.TimeToDistance(of->GetStartTime(), start) || !range.TimeToDistance(of->GetEndTime(), end))
        return false;
    // Half way in distance, not in time: from 1200 to 1300 gives 1250, whatever the speed between
    // them.
    distance = (start + end) / 2.0f;
    return true;
}

// A channel cell asks for its note by channel and formula name, such as "Speed:Max", together with
// the name of its report range. A cell that lacks one of these has no key and asks for a unique
// note.
IReportNote* NoteFor(CRptResult& cell, IReportNoteMap& map)
{
    auto* channel = dynamic_cast<CRptFormulaChannelResult*>(&cell);
    if (!channel || !cell.GetReportRange() || !channel->GetDescriptor() || !channel->GetFormula())
        return map.AddUniqueNote();
    const std::string key = std::string(channel->GetDescriptor()->GetId().GetNameA()) + ":" +
                            channel->GetFormula()->GetName();
    return map.AddNote(key, cell.GetReportRange()->GetName());
}

void FillNote(CRptResult& cell, IReportNote& note)
{
    auto* formulaCell = dynamic_cast<CRptFormulaResult*>(&cell);
    auto* channelCell = dynamic_cast<CRptFormulaChannelResult*>(&cell);
    CRangeFormula* formula = formulaCell ? formulaCell->GetFormula() : nullptr;
    const int marker = formula ? formula->GetNoteMarker() : kNoNoteMarker;
    CChannelDescriptor* descriptor = channelCell ? channelCell->GetDescriptor() : nullptr;
    note.AddLine(cell.GetText(), descriptor ? descriptor->GetDisplayColorIndex() : kNoNoteColor, marker);
    // Extra values follow the main one as further lines. Each takes the colour of its own channel
    // but shares the marker of the cell's formula.
    for (const auto& extra : cell.GetExtraValues()) {
        CChannelDescriptor* of = extra->GetDescriptor();
        note.AddLine(extra->GetText(), of ? of->GetDisplayColorIndex() : kNoNoteColor, marker);
    }
}

} // namespace

void CReportResults::AddTrackNotes(const IReportProfile* profile, CRange* range, IReportNoteMap& map)
{
    if (!range) return;
    // Stays 0 unless the profile asks for distances from the start of the range; then a start
    // without a distance means no notes at all.
    float reference = 0.0f;
    if (profile && profile->HasFlag(kProfileNotesFromRangeStart) &&
        !range->TimeToDistance(range->GetStartTime(), reference))
        return;
    const float length = map.GetTrackLength();
    for (size_t row = 0; row < m_body.GetRowCount(); ++row) {
        for (CRptResult* cell : m_body.Row(row)) {
            float distance = 0.0f;
            if (!cell || !CellDistance(*cell, *range, distance)) continue;
            const float offset = distance - reference;
            // With a reference of 5000 and a track length of 4000, a cell at 5800 lands at 800,
            // while one at 9100 would land at 4100 and is left out. Both ends of the track are
            // included.
            if (offset < 0.0f || offset > length) continue;
            IReportNote* note = NoteFor(*cell, map);
            // The map may give no note, in which case the cell is passed over.
            if (!note) continue;
            note->SetPosition(offset);
            FillNote(*cell, *note);
        }
    }
}
