#pragma once
// A track map as report results see it: notes of report values along its
// track, each line in a channel's colour with its formula's marker.
#include <functional>
#include <memory>
#include <vector>

#include "reports/ReportTrackNotes.h"

class CTMNote;
class CTrackMap;

class CTrackMapNotes : public IReportNoteMap {
public:
    // The colour of a channel colour index; without one lines keep the
    // map's text colour.
    using ChannelColor = std::function<bool(int index, COLORREF& color)>;

    CTrackMapNotes(CTrackMap* map, ChannelColor channelColor);
    ~CTrackMapNotes();
    CTrackMapNotes(const CTrackMapNotes&) = delete;
    CTrackMapNotes& operator=(const CTrackMapNotes&) = delete;

    // The leader length that notes made from now on get; 0 keeps the map's.
    void SetLeaderLength(int length) { m_leader = length; }

    float GetTrackLength() override;
    IReportNote* AddNote(const std::string& channelFormula, const tstring& rangeName) override;
    IReportNote* AddUniqueNote() override;

private:
    class CNote;
    IReportNote* Wrap(CTMNote* note);

    CTrackMap* m_map;   // not owned
    ChannelColor m_channelColor;
    std::vector<std::unique_ptr<CNote>> m_notes;
    int m_leader = 0;
};
