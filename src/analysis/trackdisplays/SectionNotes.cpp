// Section notes of a track-report note channel: a per-range formula of the
// channel over every section of the report group within the main range,
// worked out by the channel report and placed by its results on the map.
#include <memory>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/colors/ChannelColor.h"
#include "reports/ChanReportGen.h"
#include "reports/RangeFormula.h"
#include "reports/ReportResults.h"
#include "tracks/Track.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"
#include "tracks/map/TrackMapNotes.h"

namespace {

// Section notes stand further from the track than value-change notes.
constexpr int kSectionLeader = 15;

tstring LastComponent(const tstring& path)
{
    const size_t colon = path.rfind(L':');
    return colon == tstring::npos ? path : tstring(path.substr(colon + 1));
}

} // namespace

bool CTrackRptNoteChan::ChooseSectionGroup(tstring& group) const
{
    group = m_owner ? m_owner->GetReportGroup() : tstring();
    if (group.empty()) return false;
    if (m_sectionType.empty()) return true;
    // The sections of that type inside the report group's category, or the
    // report group itself when it is that type.
    const tstring last = LastComponent(group);
    CTrack* track = m_owner->GetTrack();
    if (track && !last.empty() && track->FindSectionCategory(last)) {
        group += L":" + m_sectionType;
        return true;
    }
    return last == m_sectionType;
}

void CTrackRptNoteChan::CreateSectionNotes(CTrackMap* map, CTMCustomKey* key)
{
    tstring group;
    CChannel* channel = m_range ? GetChannel() : nullptr;
    if (!channel || !ChooseSectionGroup(group)) return;
    CDelvarTrackProfile* profile = m_owner->GetTrackProfile();
    const IReportProfile* rules = profile ? profile->GetReportProfile() : nullptr;
    {
        CChanReportGen generator(m_owner, rules);
        generator.AddChannelEntry(CQualifiedName(m_channelName.c_str()), m_formula->name);
        generator.SetRangeGroupNames({group});
        generator.SetReportGroup(group);
        std::vector<CQualifiedName> extras;
        for (const std::string& name : m_extraNames) extras.emplace_back(name.c_str());
        generator.SetExtraChannels(extras);
        std::unique_ptr<CReportResults> results = generator.Generate({m_range}, nullptr);
        tstring message;
        if (results && !results->GetMessage(message)) {
            IControlSession* session = m_owner->GetSession();
            CTrackMapNotes notes(map, [session](int index, COLORREF& color) {
                return GetChannelSchemeColor(session, index, 0, &color);
            });
            notes.SetLeaderLength(kSectionLeader);
            results->AddTrackNotes(rules, m_range, notes);
        }
    }
    if (key) AddSectionNoteKeyItem(key);
}

void CTrackRptNoteChan::AddSectionNoteKeyItem(CTMCustomKey* key)
{
    CChannel* channel = GetChannel();
    if (!m_range || !channel) return;
    std::unique_ptr<CRangeFormula> formula = CreateRangeFormula(m_formula->name);
    auto* item = new CTMCustomKeyItem("ReportNoteKey." + std::to_string(key->GetChildCount()));
    CTMNoteLine* line = item->AddLine();
    line->SetText((formula ? formula->GetShortName() + L" " : tstring()) + channel->GetTitle(true));
    line->hasColor = true;
    line->color = ChannelColor(channel);
    if (formula) {
        line->hasSymbol = true;
        line->symbol = formula->GetNoteMarker();
    }
    AddExtraKeyLines(item, true);
    key->AddChild(item);
}
