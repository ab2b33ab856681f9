#pragma once
// A report's view of a range: the range with its range-key entry, its names
// and the sub-ranges found inside it. An intersect range is the part of a
// sub-range that lies inside an outer range it only partly overlaps (a
// section across the end of a lap). A report holds one for every section of
// every lap: they may live in the results' arena, and read their names from
// their range when asked for rather than keeping copies.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "reports/CellArena.h"

class CChannel;
class CChannelDescriptor;
class CDataLayer;
class CRange;
class CRangeGroup;
class CRangeKeyItem;
struct IDataArray;

class CReportRange {
public:
    CReportRange(CRange* range, CRangeKeyItem* keyItem);
    virtual ~CReportRange();
    CReportRange(const CReportRange&) = delete;
    CReportRange& operator=(const CReportRange&) = delete;
    // Deleting a range runs its destructor and gives its memory back unless
    // an arena holds it.
    void operator delete(CReportRange* range, std::destroying_delete_t);

    // A range in the arena's storage (the heap's without one), owned and
    // deleted like any other; the arena must outlive it.
    template <class Range, class... Args>
    static std::unique_ptr<CReportRange> MakeIn(CCellArena* arena, Args&&... args)
    {
        if (!arena) return std::make_unique<Range>(std::forward<Args>(args)...);
        Range* range = arena->Make<Range>(std::forward<Args>(args)...);
        static_cast<CReportRange*>(range)->m_inArena = true;
        return std::unique_ptr<CReportRange>(range);
    }

    // Absolute times in microseconds.
    virtual double GetStartTime() const;
    virtual double GetEndTime() const;

    CRange* GetRange() const { return m_range; }
    CRangeKeyItem* GetKeyItem() const { return m_keyItem; }
    // The range's display name (with its owner's name) and its name.
    virtual tstring GetFullName() const;
    virtual const tstring& GetName() const;
    CDataLayer* GetDataLayer() const;
    CRangeGroup* GetRangeGroup() const;
    // The channel's data over the range, with a reference; null without one.
    IDataArray* GetChannelData(const tstring& name) const;
    CChannelDescriptor* FindChannelDescriptor(const tstring& name) const;
    CChannel* FindChannel(const tstring& name) const;

    void AddChild(std::unique_ptr<CReportRange> child) { m_children.push_back(std::move(child)); }
    void AppendChildren(std::vector<std::unique_ptr<CReportRange>>& children);
    const std::vector<std::unique_ptr<CReportRange>>& GetChildren() const { return m_children; }

private:
    CRange* m_range;            // not owned
    CRangeKeyItem* m_keyItem;   // not owned; may be null
    std::vector<std::unique_ptr<CReportRange>> m_children;
    bool m_inArena = false;
};

class CReportIntersectRange : public CReportRange {
public:
    CReportIntersectRange(CRange* subRange, CRange* outer);
    double GetStartTime() const override;
    double GetEndTime() const override;
    // The sub-range's names marked as its start or its end part.
    tstring GetFullName() const override { return m_fullName; }
    const tstring& GetName() const override { return m_name; }
    CRange* GetOuterRange() const { return m_outer; }

private:
    CRange* m_outer;   // not owned
    tstring m_fullName;
    tstring m_name;
};

using ReportRanges = std::vector<std::unique_ptr<CReportRange>>;

// Room for extra more ranges at once, growing at least twofold so that
// calls repeated on one list stay linear.
inline void ReserveMore(ReportRanges& ranges, size_t extra)
{
    if (ranges.size() + extra > ranges.capacity()) ranges.reserve(std::max(ranges.size() + extra, 2 * ranges.capacity()));
}

// Ascending end time, equals in their order, from the first on (those
// before stay).
void SortByEndTime(ReportRanges& ranges, size_t first = 0);

// Switches off the offsets of the range's log while it lives, so that marker
// times are the logged ones.
class COffsetsOff {
public:
    explicit COffsetsOff(CRange* range);
    ~COffsetsOff();
    COffsetsOff(const COffsetsOff&) = delete;
    COffsetsOff& operator=(const COffsetsOff&) = delete;

private:
    class COriginMarker* m_origin = nullptr;   // not owned
    bool m_previous = false;
};
