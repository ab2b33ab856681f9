#pragma once
// Report generators: the non-visual half of a report component. A generator
// holds the report's settings (which range group the report covers, how
// ranges are filtered, extra channels, summary generators), turns a list of
// ranges into a results object and keeps its settings in the worksheet's
// chunk tree. Every setting change notifies 257.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"
#include "core/tstring.h"
#include "reports/RangeIndex.h"
#include "reports/ReportResults.h"

class CChanReportGen;
class CCellArena;
class CSpareCellBlocks;
class CChannelRangeFigures;
class IUnit;
class CChannel;
class CChannelDescriptor;
class CGraphControl;
class CRange;
class CRangeGroup;
class CRangeFloatFormula;
class CRangeKey;
class CRangeTimeFormula;
struct IFloatDataArray;
class CReportGenerator;
class CSectionTimesReportGen;
class IChunkReader;
class IChunkWriter;
class IReportProfile;

namespace reports {
constexpr DWORD kReportGenChanged = 0x101;   // 257
constexpr const char* kTimeReportTypeName = "Vexlo.TimeReport";
constexpr const char* kChannelReportTypeName = "Vexlo.ChannelReport";
constexpr size_t kJoinedNamesLimit = 50;
} // namespace reports

using DescriptorCache = std::map<tstring, CChannelDescriptor*>;

class IReportGenerator {
public:
    virtual void Release() = 0;
    virtual const char* GetTypeName() const = 0;
    virtual CGraphControl* GetGraphControl() const = 0;
    virtual CReportGenerator* AsReportGenerator() = 0;
    virtual CChanReportGen* AsChannelReportGen() { return nullptr; }
    virtual CSectionTimesReportGen* AsSectionTimesReportGen() { return nullptr; }
    // New results (the caller owns them), or none when the list is empty or
    // its first range belongs to no range group.
    virtual std::unique_ptr<CReportResults> Generate(const std::vector<CRange*>& ranges, CRangeKey* key) = 0;
    virtual ISubject* GetSubject() = 0;
    virtual int GetChunkId() const = 0;
    virtual void LoadAndNotify(IChunkReader* reader) = 0;
    virtual void SaveTo(IChunkWriter* writer) = 0;
    // "ReportGroup" (and "RowGroup") of a display mode's settings.
    virtual bool LoadReportGroup(IChunkReader* mode) = 0;

protected:
    virtual ~IReportGenerator() = default;
};

class CReportGenerator : public IReportGenerator, public CSubject, public IObserver {
public:
    CReportGenerator(CGraphControl* control, const IReportProfile* profile);
    ~CReportGenerator() override;
    CReportGenerator(const CReportGenerator&) = delete;
    CReportGenerator& operator=(const CReportGenerator&) = delete;

    // IReportGenerator
    void Release() override { delete this; }
    CGraphControl* GetGraphControl() const override { return m_control; }
    CReportGenerator* AsReportGenerator() override { return this; }
    ISubject* GetSubject() override { return this; }
    void LoadAndNotify(IChunkReader* reader) override;
    void SaveTo(IChunkWriter* writer) override;
    bool LoadReportGroup(IChunkReader* mode) override;
    virtual void Load(IChunkReader* reader);
    virtual void Save(IChunkWriter* writer);

    // ISubject
    int GetTypeId() override { return kReportGenSubjectType; }
    INotifier* GetNotifier() override;
    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override {}

    const IReportProfile* GetProfile() const { return m_profile; }
    void SetReportGroup(const tstring& name);
    const tstring& GetReportGroup() const { return m_reportGroup; }
    void SetRangeGroupNames(const std::vector<tstring>& names);
    void GetRangeGroupNames(std::vector<tstring>& names) const { names = m_headerGroups; }
    const std::vector<tstring>& GetHeaderGroups() const { return m_headerGroups; }
    void AddExtraChannel(const CQualifiedName& name);
    void SetExtraChannels(const std::vector<CQualifiedName>& names);
    const std::vector<CQualifiedName>& GetExtraChannels() const { return m_extraChannels; }
    // Without notification; names already listed (any case) are skipped.
    void AddDetailChannel(const CQualifiedName& name);
    const std::vector<CQualifiedName>& GetDetailChannels() const { return m_detailChannels; }
    bool GetGenerateDeltas() const { return m_generateDeltas; }
    void SetGenerateDeltas(bool on);
    bool GetFilterRanges() const { return m_filterRanges; }
    void SetFilterRanges(bool on);

protected:
    void NotifyChanged();
    // The name of a stored setting as this version names it.
    tstring UpgradeGroupName(const tstring& name, int version) const;

    bool PrepareHeaderGroups(const std::vector<CRange*>& ranges);
    // The report ranges made in the arena (the results'), or on the heap
    // without one.
    void CollectReportRanges(const std::vector<CRange*>& ranges, CRangeKey* key, ReportRanges& out,
                             CCellArena* arena) const;
    void CollectSubRanges(const ReportRanges& outer, CRangeKey* key, const tstring& group, bool& sort,
                          ReportRanges& out, CCellArena* arena) const;
    void CollectSubRangesOf(CReportRange& outer, CRangeKey* key, const tstring& group, bool& sort,
                            ReportRanges& out, CCellArena* arena) const;
    void FilterTrustedRanges(ReportRanges& ranges) const;
    static tstring JoinRangeNames(const std::vector<CRange*>& ranges, size_t limit);
    static tstring JoinReportRangeNames(const ReportRanges& ranges, size_t limit);
    static CChannelDescriptor* FindChannelDescriptor(const CReportRange& range, const tstring& name,
                                                     DescriptorCache& cache);
    std::unique_ptr<CRptResult> ComputeChannelFormula(CRangeFloatFormula* formula, CChannelDescriptor* descriptor,
                                                      CReportRange& range) const;
    // The same over the channel's data already asked of the range.
    std::unique_ptr<CRptResult> ComputeChannelFormula(CRangeFloatFormula* formula, CChannelDescriptor* descriptor,
                                                      CReportRange& range, IFloatDataArray* data) const;
    // How a channel's values are shown: its unit and decimal places, asked
    // of its descriptor once for all the cells of a range.
    struct ChannelDisplay {
        IUnit* unit;
        int decimals;
        static ChannelDisplay Of(CChannelDescriptor* descriptor);
    };
    // The same from the channel's figures over the range, which its other
    // formulas share; the cell in the arena when one is given.
    std::unique_ptr<CRptResult> ComputeChannelFormula(CRangeFloatFormula* formula, CChannelDescriptor* descriptor,
                                                      const ChannelDisplay& display, CReportRange& range,
                                                      CChannelRangeFigures& figures, CCellArena* arena) const;
    // The channel's float data over the range, with a reference; none without.
    static IFloatDataArray* GetFloatData(CReportRange& range, CChannelDescriptor* descriptor);
    // The same from the channel already found in the range's data layer.
    static IFloatDataArray* GetFloatData(CReportRange& range, CChannel* channel);
    // The cell in the arena.
    std::unique_ptr<CRptResult> ComputeTimeFormula(CRangeTimeFormula* formula, CReportRange& range,
                                                   CCellArena& arena) const;
    void AddExtraChannelValues(CReportRange& range, double time, CRptResult& result) const;
    // Forgets the range indexes that collecting sub-ranges builds; each
    // generation starts and ends with it, since ranges move in between.
    // Their storage is kept for the next generation's.
    void ForgetRangeIndexes() const;
    // Completes the range indexes of this generation; false when one of
    // them may have given answers that missed ranges (see
    // CRangeIntervalIndex::Complete): the generation is then to be made
    // again, from the indexes now whole.
    bool CompleteRangeIndexes() const;
    // How the indexes read their groups: whole, unless a generator checks
    // them with CompleteRangeIndexes.
    virtual CRangeIntervalIndex::Reading GetIndexReading() const { return CRangeIntervalIndex::Reading::Whole; }
    // Where the results' cell storage comes from and goes back to.
    const std::shared_ptr<CSpareCellBlocks>& GetSpareCells() const { return m_spareCells; }

private:
    INotifier* m_notifier = nullptr;          // owned
    CGraphControl* m_control;                 // not owned; may be null
    const IReportProfile* m_profile;          // not owned; may be null
    tstring m_reportGroup;
    std::vector<tstring> m_headerGroups;
    bool m_generateDeltas = true;
    bool m_filterRanges = true;
    std::vector<CQualifiedName> m_extraChannels;
    std::vector<CQualifiedName> m_detailChannels;
    // The index of a group's ranges as they are now.
    CRangeIntervalIndex& IndexOf(CRangeGroup* group) const;

    mutable std::map<CRangeGroup*, std::unique_ptr<CRangeIntervalIndex>> m_indexes;   // within one generation
    // Indexes forgotten, rebuilt rather than made anew: a report of
    // thousands of laps indexes tens of thousands of sections, and fresh
    // storage of that size faults page by page as it is first written.
    mutable std::vector<std::unique_ptr<CRangeIntervalIndex>> m_spareIndexes;
    // The sub-ranges found in one outer range, in storage kept from one to
    // the next (a report of thousands of laps asks once a lap).
    mutable std::vector<CRangeIntervalIndex::Overlap> m_overlaps;
    std::shared_ptr<CSpareCellBlocks> m_spareCells = std::make_shared<CSpareCellBlocks>();
};
