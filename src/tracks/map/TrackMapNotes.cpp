/*
 * Lets report code put notes on a map through the IReportNote interface. AddNote and AddUniqueNote
 * have the map make or find the note, and Wrap hands back the one wrapper kept for it. The
 * wrappers belong to this object but point at notes owned by the map, so they may be used only
 * while those notes exist.
 */
#include "tracks/map/TrackMapNotes.h"

#include "core/TextConversion.h"
#include "tracks/Track.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/TrackMap.h"

class CTrackMapNotes::CNote final : public IReportNote {
public:
    CNote(CTMNote* note, const ChannelColor& channelColor) : m_note(note), m_channelColor(channelColor) {}

    void SetPosition(float distance) override { m_note->SetDistance(distance); }
    void AddLine(const tstring& text, int colorIndex, int marker) override
    {
        CTMNoteLine* line = m_note->AddLine();
        line->SetText(text);
        COLORREF color = 0;
        // The callback may be empty or may return false for an unknown index; the line then keeps
        // the colour state it was made with.
        if (colorIndex != reports::kNoNoteColor && m_channelColor && m_channelColor(colorIndex, color)) {
            line->hasColor = true;
            line->color = color;
        }
        if (marker != reports::kNoNoteMarker) {
            line->hasSymbol = true;
            line->symbol = marker;
        }
    }
    CTMNote* Get() const { return m_note; }

private:
    CTMNote* m_note;                      // not owned: the map's
    // A reference, so a wrapper must not outlive the CTrackMapNotes that made it.
    const ChannelColor& m_channelColor;   // the owner's
};

CTrackMapNotes::CTrackMapNotes(CTrackMap* map, ChannelColor channelColor)
    : m_map(map), m_channelColor(std::move(channelColor))
{
}

CTrackMapNotes::~CTrackMapNotes() = default;

float CTrackMapNotes::GetTrackLength()
{
    CTrack* track = m_map ? m_map->GetTrack() : nullptr;
    return track ? track->GetTrackLength() : 0.0f;
}

IReportNote* CTrackMapNotes::Wrap(CTMNote* note)
{
    if (!note) return nullptr;
    // Token notes can come back from the map more than once. Each keeps its first wrapper, so
    // pointers given out earlier still match, and its leader length isn't set again.
    for (const auto& known : m_notes)
        if (known->Get() == note) return known.get();
    if (m_leader > 0) note->SetLeaderLength(m_leader);
    m_notes.push_back(std::make_unique<CNote>(note, m_channelColor));
    return m_notes.back().get();
}

IReportNote* CTrackMapNotes::AddNote(const std::string& channelFormula, const tstring& rangeName)
{
    CTrack* track = m_map ? m_map->GetTrack() : nullptr;
    // The note's id is built from the track's name and checksum, so without a track there is no
    // note.
    if (!track) return nullptr;
    return Wrap(m_map->AddTokenNote(ToUtf8(track->GetName()), track->GetChecksumText(), channelFormula,
                                    ToUtf8(rangeName), CTMNote::kStoredKind));
}

IReportNote* CTrackMapNotes::AddUniqueNote()
{
    return m_map ? Wrap(m_map->AddUniqueNote()) : nullptr;
}
