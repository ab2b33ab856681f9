#pragma once
// A note channel tells the track report to label its track with one
// channel's values: per section of the report group (a per-range formula)
// or wherever the value changes ("Delta"), with further channels' values
// beside each. Each also adds an item to the report's "Notes" key. Any
// change is told to observers with 256.

#include <windows.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CChannel;
class CRange;
class CTMCustomKey;
class CTMCustomKeyItem;
class CTrackMap;
class CTrackReportCtrl;
class IChunkReader;
class IChunkWriter;

struct CNoteFormulaInfo {
    int formulaClass;    // 0 per section, 1 on value change
    const char* name;
    UINT textId;
    bool hasPosition;    // the value belongs to one moment of the range
    bool perSection;
};

std::span<const CNoteFormulaInfo> GetNoteFormulaTable();
// The row of that class and exact name; none for any other.
const CNoteFormulaInfo* FindNoteFormula(int formulaClass, const std::string& name);

// One place where the channel's value changed.
struct CValueChangeNote {
    double time;
    float distance;   // along the track from the range's start
    tstring text;
};

class CTrackRptNoteChan : public CSubject, public IObserver {
public:
    // At most this many value-change notes per render.
    static constexpr size_t kMaxValueChanges = 101;

    explicit CTrackRptNoteChan(CTrackReportCtrl* owner) : m_owner(owner) {}
    ~CTrackRptNoteChan() override;

    int GetTypeId() override { return kNoteChannelTypeId; }
    INotifier* GetNotifier() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    void CopyFrom(CTrackRptNoteChan& other);
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    CRange* GetRange() const { return m_range; }
    void SetRange(CRange* range);
    const std::string& GetChannelName() const { return m_channelName; }
    void SetChannelName(const std::string& name);
    const CNoteFormulaInfo* GetFormula() const { return m_formula; }
    void SetFormulaEntry(const CNoteFormulaInfo* formula);
    // Without an event: while loading and for defaults.
    void SelectFormula(int formulaClass, const std::string& name) { m_formula = FindNoteFormula(formulaClass, name); }
    const tstring& GetSectionType() const { return m_sectionType; }
    void SetSectionType(const tstring& type);
    const std::vector<std::string>& GetExtraChannels() const { return m_extraNames; }
    void SetExtraChannels(const std::vector<std::string>& names);
    bool AddExtraChannel(const std::string& name);
    size_t GetExtraChannelCount() const { return m_extraNames.size(); }
    // False when the index is not below the count.
    bool RemoveExtraChannel(size_t index);
    void RemoveAllExtraChannels();
    CTrackReportCtrl* GetOwner() const { return m_owner; }

    CChannel* GetChannel();
    CChannel* GetExtraChannel(const std::string& name);
    // The changes of the channel's value over the range, at most
    // kMaxValueChanges.
    std::vector<CValueChangeNote> CollectValueChanges();
    // Its notes on the map and its item in the key.
    void CreateNotes(CTrackMap* map, CTMCustomKey* key);
    std::string GetNoteStateGroup() const;

    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* reportChunk);

private:
    void Changed();
    void DropChannels();
    // The range group whose sections the notes report on; false for none.
    bool ChooseSectionGroup(tstring& group) const;
    void CreateSectionNotes(CTrackMap* map, CTMCustomKey* key);
    void AddSectionNoteKeyItem(CTMCustomKey* key);
    void PlaceDeltaNotes(CTrackMap* map, const std::vector<CValueChangeNote>& changes);
    void AddDeltaNoteKeyItem(CTMCustomKey* key);
    // A line per extra channel found in the range, in its colour.
    void AddExtraKeyLines(CTMCustomKeyItem* item, bool withSymbol);
    COLORREF ChannelColor(CChannel* channel) const;

    CTrackReportCtrl* m_owner;   // not owned
    INotifier* m_notifier = nullptr;
    CRange* m_range = nullptr;     // observed
    bool m_enabled = true;
    std::string m_channelName;
    std::vector<std::string> m_extraNames;
    const CNoteFormulaInfo* m_formula = nullptr;   // a row of the table
    tstring m_sectionType;
    CChannel* m_channel = nullptr;   // observed, cached
    std::map<std::string, CChannel*> m_extraChannels;   // observed, cached
};
