/*
 * Places text boxes around the track and remembers where the user has pinned them. A note's
 * identity comes from four tokens, and the same joined string keys the saved states, which lets a
 * recreated note be matched with its old place. The container keeps the notes in a placement
 * order, and a note goes either to its pinned place or to a candidate direction that is checked
 * against the other notes and the track. Measuring has to come before placement, because both
 * collision checks depend on the size of the box.
 */
#pragma once
// Notes of the track map and their container: automatic placement over a
// fixed table of 90 candidate directions and leader lengths, pinning by
// dragging, and the stored states of pinned notes that owners save.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tracks/map/MapTexts.h"

// The four tokens that name what a note is about; its id is made of them.
class CTMTokenIDMixin {
public:
    void SetTokens(const std::string& trackName, const std::string& checksum, const std::string& noteClass,
                   const std::string& range);
    // The strings passed here are the map's keys, and their alphabetical order decides the layout
    // of the id. Renaming one could reorder the parts and stop saved states from matching.
    std::string GetTrkName() const { return GetToken("TrkName"); }
    std::string GetTrkChecksum() const { return GetToken("TrkChecksum"); }
    std::string GetClass() const { return GetToken("Class"); }
    std::string GetRange() const { return GetToken("Range"); }
    std::string GetToken(const std::string& name) const;
    // The values in token-name order, joined by dots.
    std::string MakeId() const;

private:
    // A std::map iterates in key order: Class, Range, TrkChecksum, TrkName. Track "Oval" with
    // checksum "12", class "Brake" and range "3" therefore gives the id "Brake.3.12.Oval",
    // whatever order the tokens were set in.
    std::map<std::string, std::string> m_tokens;
};

// The id is computed from the tokens on each call and not stored. Changing the tokens of a state
// already in a CTMNoteStates map does not move it to a new key, so remove it and add it again.
struct CTMNoteState {
    CTMTokenIDMixin tokens;
    float distance = 0.0f;
    POINT offset = {};
    std::string GetId() const { return tokens.MakeId(); }
};

using CTMNoteStates = std::map<std::string, CTMNoteState>;

class CTMNote : public CTMNoteRender, public CTMTokenIDMixin {
public:
    // Notes whose kind has this bit keep their pinned place in the states.
    static constexpr int kStoredKind = 0x1;

    CTMNote(std::string id, int kind);
    CTMNote(const std::string& trackName, const std::string& checksum, const std::string& noteClass,
            const std::string& range, int kind);
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    bool OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value) override;
    void OnDrag(POINT client, POINT model, UINT keys) override;
    void OnEndDrag(int* code, INT_PTR* value) override;
    void OnTextChanged() override;

    void SetDistance(float distance);
    float GetDistance() const { return m_distance; }
    void SetLeaderLength(int length);
    int GetLeaderLength() const { return m_leader; }
    int GetKind() const { return m_kind; }
    SIZE GetSize() const { return m_size; }
    const RECT& GetRect() const { return m_rect; }
    bool NeedsMeasure() const { return m_needsMeasure; }

    void Pin();
    void SetPin(float distance, POINT offset);
    bool GetPin(float& distance, POINT& offset) const;
    // Clears only the flag. The saved distance, offset and track point keep their values, and no
    // new placement is requested, so the caller has to trigger one.
    void Unpin() { m_pinned = false; }
    bool IsPinned() const { return m_pinned; }
    void SetPlacement(POINT trackPoint, POINT leaderEnd, const RECT& rect);
    void SetPinnedPlacement(POINT trackPoint, POINT savedTrackPoint, const RECT& rect);
    void DrawLeader(HDC dc);
    POINT GetTrackPoint() const { return m_trackPoint; }
    POINT GetLeaderEnd() const { return m_leaderEnd; }

    int placed = 0;
    // -1 means no candidate, as valid indexes into the candidate table run from 0 to 89.
    int candidate = -1;

private:
    int m_kind;
    float m_distance = 0.0f;
    int m_leader = 8;
    SIZE m_size = {};
    bool m_needsMeasure = true;
    POINT m_trackPoint = {};
    RECT m_rect = {};
    POINT m_leaderEnd = {};
    // Starts true because m_leaderEnd holds no computed point yet.
    bool m_leaderStale = true;
    bool m_pinned = false;
    POINT m_savedTrackPoint = {};
    float m_savedDistance = 0.0f;
    POINT m_savedOffset = {};
    bool m_dragging = false;
    POINT m_grab = {};
};

// One place to try: PlaceAtCandidate takes the same pair, a direction and a factor for the
// leader's length.
struct CTMNoteCandidate {
    double angle;
    float factor;
};

// The 90 candidates in the order they are tried.
const std::vector<CTMNoteCandidate>& GetNoteCandidates();
// Frees the table at the library's end.
void FreeNoteCandidates();

class CTMNoteContainer : public CTMIDNodeContainer {
public:
    // Has to agree with the number of entries GetNoteCandidates returns; change the two together.
    static constexpr int kCandidateCount = 90;

    CTMNoteContainer() : CTMIDNodeContainer("CTMNoteContainer") {}
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    void Prune() override;
    bool OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value) override;
    // Both ways of inserting a child are overridden, so a note passes through this class whether
    // it is added last or first.
    void AddChild(CTMRenderTreeNode* child) override;
    void InsertChildFirst(CTMRenderTreeNode* child) override;
    void OnChildrenChanged() override;

    CEvent ManualPlacementEvent;

    void SetManualPlacement(bool on);
    bool IsManualPlacement() const { return m_manual; }
    const CTMNoteStates& GetStates() const { return m_states; }
    // Replaces the whole map with a copy. Notes already in the container are not moved by this
    // call, and no placement is marked as needed.
    void SetStates(const CTMNoteStates& states) { m_states = states; }
    void AddState(const CTMNoteState& state);
    SIZE GetMaxNoteSize() const { return m_maxSize; }
    void PlaceNotes(const RECT& rect, HDC dc);
    void OnNoteChanged();
    void OnNoteDropped(CTMNote* note);
    const std::vector<CTMNote*>& GetPlacementOrder() const { return m_order; }

private:
    void Adopted(CTMRenderTreeNode* child);
    void RestoreState(CTMNote* note);
    void StoreState(CTMNote* note);
    void SortNotes();
    std::vector<CTMNote*> Notes() const;
    bool PlacePinned(CTMNote* note);
    void PlaceAtCandidate(CTMNote* note, double angle, float factor);
    bool CollidesWithNotes(size_t index);
    bool CollidesWithTrack(CTMNote* note);

    // Borrowed pointers to notes that m_children owns. After a child is removed the list can hold
    // dead pointers, so it must be rebuilt before use whenever m_orderStale is set.
    std::vector<CTMNote*> m_order;
    bool m_orderStale = true;
    SIZE m_maxSize = {};
    bool m_needsPlacement = true;
    CTMNoteStates m_states;
    bool m_manual = false;
};
