/*
 * Checks how markers hold and resolve positions, how ranges and range groups shift and list them,
 * and how both are read from and written to XML. The early tests run on a bare origin marker with
 * a linear distance, so expected positions can be worked out by hand. The side file tests instead
 * open a log, fill the marker and range blocks of its main layer, and in the round trip save it
 * and reopen it by path. Marker times are microseconds, while the helpers and tables here use
 * milliseconds or seconds and convert at the edge. Raw pointers in the tests point into owners
 * such as a fixture's list, a block or a group, which have to outlive their use.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "MarkerTestLogs.h"
#include "core/xml/XmlAttribute.h"
#include "data/IDataArray.h"
#include "data/files/XmlDocument.h"
#include "data/markers/OffsetRange.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/TimeText.h"

namespace {

// An origin converting one distance unit per millisecond up to 10000.
class OriginTest : public ::testing::Test {
protected:
    void SetUp() override { m_origin.SetDistanceProvider(&m_distance); }
    // Takes milliseconds and makes a child of the origin in microseconds. The fixture owns the
    // marker, and since the list holds pointers, the returned address stays good while later calls
    // grow the list.
    CMarker* At(double ms)
    {
        m_markers.emplace_back(m_origin.CreateChild(ms * 1000));
        return m_markers.back().get();
    }
    // Resolves the marker through its parents and gives milliseconds. A marker that cannot be
    // resolved fails the expectation but does not end the test; the value is then -0.001 if the
    // call left t alone.
    static double Time(CMarker* marker)
    {
        double t = -1;
        EXPECT_TRUE(marker->GetAbsoluteTime(t));
        return t / 1000;
    }

    // Members are destroyed in reverse order, so the markers go first, then the origin they hang
    // from, then the distance the origin points to. Keep this order when adding members.
    LinearDistance m_distance{10000};
    COriginMarker m_origin;
    std::vector<std::unique_ptr<CMarker>> m_markers;
};

TEST_F(OriginTest, OffsetRangesMoveTheirEnds)
{
    CMarker* start = At(1000);
    CMarker* end = At(3000);
    // The range does not use the given markers as its ends. It makes a child under each, which is
    // why the parent of its start marker is the marker passed in, with the same class name.
    COffsetRange range(start, end, L"R");
    EXPECT_EQ(range.GetStartMarker()->GetParent(), start);
    EXPECT_EQ(range.GetStartMarker()->GetClassName(), start->GetClassName());
    EXPECT_EQ(range.GetStartMarker()->GetFlags(), CMarker::kTrusted | CMarker::kEnabled);

    // 500e3 microseconds are 500 ms, so the ends move from 1000 and 3000 to 1500 and 3500.
    range.SetTimeOffset(500e3);
    EXPECT_DOUBLE_EQ(Time(range.GetStartMarker()), 1500);
    EXPECT_DOUBLE_EQ(Time(range.GetEndMarker()), 3500);
    // The range converts through its own distance channel, which a range
    // outside a log does not have.
    EXPECT_FLOAT_EQ(range.GetOffsetDistance(), 0);
    // Offsets off: the ends sit on their source markers.
    EXPECT_TRUE(m_origin.EnableOffsets(false));
    EXPECT_DOUBLE_EQ(Time(range.GetStartMarker()), 1000);
    // Switching offsets off did not erase the stored 500 ms: the start returns to 1500 without the
    // offset being set again.
    m_origin.EnableOffsets(true);
    EXPECT_DOUBLE_EQ(Time(range.GetStartMarker()), 1500);

    // A range holds one kind of offset at a time, so setting a distance clears the time offset to
    // 0. At one unit per millisecond, 250 units take the start from 1000 to 1250.
    range.SetDistanceOffset(250);
    EXPECT_EQ(range.GetOffsetMode(), COffsetRange::kDistanceMode);
    EXPECT_DOUBLE_EQ(range.GetTimeOffset(), 0);
    EXPECT_DOUBLE_EQ(Time(range.GetStartMarker()), 1250);
    EXPECT_FLOAT_EQ(range.GetOffsetDistance(), 250);
    EXPECT_DOUBLE_EQ(range.GetOffsetTime(), 0);

    // The group's offset adds to the range's own distance offset.
    CRangeGroup group(L"Laps");
    // The group takes ownership and hands back a plain pointer. The total is 250 from the range
    // plus 100 from the group, so the start resolves to 1000 + 350 = 1350 ms.
    CRange* owned = group.AddRange(std::make_unique<COffsetRange>(start, end, L"G"));
    owned->SetDistanceOffset(250);
    group.SetOffset(100);
    EXPECT_FLOAT_EQ(owned->GetTotalDistanceOffset(), 350);
    EXPECT_DOUBLE_EQ(Time(owned->GetStartMarker()), 1350);

    // A distance offset within 0.0001 counts as none; any time offset counts.
    range.SetDistanceOffset(0.00005f);
    EXPECT_DOUBLE_EQ(Time(range.GetStartMarker()), 1000);
    // One ten-millionth of a microsecond is far below the distance threshold yet must still show.
    // The comparison allows about 5e-10 at this size, so losing the 1e-7 would fail.
    range.SetTimeOffset(0.0000001);
    double t = 0;
    range.GetStartMarker()->GetAbsoluteTime(t);
    EXPECT_DOUBLE_EQ(t, 1000e3 + 0.0000001);
}

// Distances convert only up to 10000, and both shifted ends lie beyond that: 9000 + 2000 = 11000
// and 9500 + 2000 = 11500. What comes back then depends on whether the source marker is an end
// limit.
TEST_F(OriginTest, OffsetsPastTheDataStopAtTheEndLimit)
{
    CMarker* start = At(1000);
    CMarker* eol = At(9000);
    eol->SetEndLimit();
    CMarker* other = At(9500);
    COffsetRange toEnd(start, eol, L"E");
    COffsetRange toOther(start, other, L"O");
    toEnd.SetDistanceOffset(2000);
    toOther.SetDistanceOffset(2000);
    // The end limit falls back to its own position, 9000 ms, so a range reaching the end of the
    // data keeps a usable end.
    EXPECT_DOUBLE_EQ(Time(toEnd.GetEndMarker()), 9000);
    double t = -1;
    // Without the end limit the call still succeeds but gives the range's time offset, which is 0
    // because the range is in distance mode. It is not the source marker's 9500 ms.
    EXPECT_TRUE(toOther.GetEndMarker()->GetAbsoluteTime(t));
    EXPECT_DOUBLE_EQ(t, 0);   // the raw time offset
}

TEST_F(OriginTest, MarkerPositionsAndTrust)
{
    CMarker plain(&m_origin, 0, 0);
    // Bit 0x01 goes with a stored time and 0x02 with a stored distance, and 0x08 is set in all
    // three. A marker built from both positions has 0x0B, a timed child 0x09 and a placed child
    // 0x0A.
    EXPECT_EQ(plain.GetFlags(), 0x0Bu);
    std::unique_ptr<CMarker> timed(m_origin.CreateChild(5));
    std::unique_ptr<CMarker> placed(m_origin.CreateChildAtDistance(5));
    EXPECT_EQ(timed->GetFlags(), 0x09u);
    EXPECT_EQ(placed->GetFlags(), 0x0Au);

    std::unique_ptr<CMarker> parent(m_origin.CreateChild(1e6));
    std::unique_ptr<CMarker> child(parent->CreateChild(1e6));
    // Setting the flag on the child is not enough: its parent was never trusted, so the child does
    // not count as trusted. Being adjustable also comes down from the parent, as the next check
    // shows.
    child->SetTrusted();
    EXPECT_FALSE(child->IsTrusted());
    parent->SetAdjustable();
    EXPECT_TRUE(child->IsAdjustable());
    EXPECT_TRUE(child->IsDescendantOf(&m_origin));

    // Copying a position held as a time and a distance leaves the distance.
    CMarker both(&m_origin, 2e6, 2000);
    // The target starts with a time of its own, so finding no time afterwards proves that the copy
    // replaces the old position instead of adding to it.
    std::unique_ptr<CMarker> copy(m_origin.CreateChild(0));
    EXPECT_TRUE(both.CopyPositionTo(copy.get()));
    EXPECT_TRUE(copy->HasDistance());
    EXPECT_FALSE(copy->HasTime());
    EXPECT_DOUBLE_EQ(Time(copy.get()), 2000);
}

TEST_F(OriginTest, OverlapsAndPositionTexts)
{
    struct Span {
        double start, end;   // ms
    };
    // Against the window 1000 to 3000: 0 and 5 lie inside, 1 crosses its start, 2 covers it and 6
    // equals it. 3 and 4 only touch an edge, which is no overlap, so no mode lists them.
    const Span spans[] = {{1200, 2800}, {500, 1500}, {0, 4000}, {3000, 4000}, {0, 1000}, {1000.4, 2000}, {1000, 3000}};
    std::vector<std::unique_ptr<CRange>> owned;
    std::vector<CRange*> ranges;
    for (const Span& span : spans) {
        owned.push_back(std::make_unique<CRange>(At(span.start), At(span.end), L""));
        ranges.push_back(owned.back().get());
    }
    struct Case {
        // Modes are bits that add up: 1 asks for ranges inside the window, 2 for partly
        // overlapping ones, 4 for those covering it. Span 6 is both inside and covering, yet mode
        // 7 counts it once, giving 5.
        int mode;
        std::vector<int> all, partial, covering;   // indexes into the spans
    } cases[] = {
        {1, {0, 5, 6}, {}, {}},
        {2, {1}, {1}, {}},
        {4, {2, 6}, {}, {2, 6}},
        {7, {0, 1, 2, 5, 6}, {1}, {2, 6}},
    };
    // Turns found pointers into span numbers so that failures are readable. A pointer that is not
    // among the ranges becomes 7, the list size, which matches no expected entry.
    const auto indexes = [&](const std::vector<CRange*>& list) {
        std::vector<int> result;
        for (CRange* range : list) result.push_back(static_cast<int>(std::find(ranges.begin(), ranges.end(), range) - ranges.begin()));
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The covering list starts with a range that never overlaps. It has to be gone afterwards,
        // which shows that the output lists are cleared before they are filled.
        std::vector<CRange*> all, partial, covering{ranges[3]};
        EXPECT_EQ(ClassifyOverlaps(1000e3, 3000e3, ranges, c.mode, &all, &partial, &covering),
                  static_cast<int>(c.all.size()));
        EXPECT_EQ(indexes(all), c.all);
        EXPECT_EQ(indexes(partial), c.partial);
        EXPECT_EQ(indexes(covering), c.covering);
    }
    // A range includes its start but not its end, so a marker at 1000 is inside and one at 3000 is
    // not.
    EXPECT_TRUE(ranges[6]->ContainsMarker(At(1000)));
    EXPECT_FALSE(ranges[6]->ContainsMarker(At(3000)));
    EXPECT_EQ(ranges[2]->FormatDuration(), L"0:04.000");
    EXPECT_EQ(ranges[2]->FormatLength(), L"4000.00");

    CMarker* marker = At(83456.789);
    // Milliseconds are cut off, not rounded: 83456.789 ms reads 1:23.456, where rounding would
    // give .457.
    EXPECT_EQ(marker->FormatPosition(TF_MMSSHH), L"1:23.456");
    EXPECT_TRUE(marker->SetPositionFromText(L"1:02.5", TF_MMSSHH));
    EXPECT_DOUBLE_EQ(Time(marker), 62500);
    EXPECT_FALSE(marker->IsValidPositionText(L"x", TF_MMSSHH));
    // A marker placed by distance treats position texts as distances. The argument 3 yields three
    // decimals, and "7" under a time format still means 7 units, which the origin converts to 7
    // ms.
    CMarker* placed = m_markers.emplace_back(m_origin.CreateChildAtDistance(12.5f)).get();
    EXPECT_EQ(placed->FormatPosition(3), L"12.500");
    EXPECT_TRUE(placed->IsValidPositionText(L"7", TF_MMSSHH));
    EXPECT_TRUE(placed->SetPositionFromText(L"7", TF_MMSSHH));
    EXPECT_DOUBLE_EQ(Time(placed), 7);
    CMarker both(&m_origin, 2e6, 2000);
    // The marker held a time of 62500 ms until now. Taking over a position stored both ways keeps
    // the distance and drops the time.
    marker->CopyStoredPositionFrom(both);
    EXPECT_TRUE(marker->HasDistance());
    EXPECT_FALSE(marker->HasTime());
}

TEST(RangeGroups, OwnershipListsAndComposites)
{
    // Null arguments will do here, as they do for the markers of the ranges below: this test deals
    // only with lists, names and ownership and resolves no position.
    CRangeBlock block(nullptr, nullptr);
    CRangeGroup* laps = block.GetOrCreateRangeGroup(L"Laps");
    EXPECT_EQ(block.FindRangeGroup(L"Laps"), laps);
    EXPECT_EQ(block.FindRangeGroup(L"Stages"), nullptr);

    // A second group of a taken name is refused and the first stays listed,
    // also after a group of that name it does not list is "removed".
    EXPECT_EQ(block.AddRangeGroup(std::make_unique<CRangeGroup>(L"Laps")), nullptr);
    CRangeGroup stranger(L"Laps");
    EXPECT_EQ(block.RemoveRangeGroup(&stranger), nullptr);
    EXPECT_EQ(block.FindRangeGroup(L"Laps"), laps);

    CRange* a = block.AddRange(L"Laps", block.CreateRange(L"A", nullptr, nullptr));
    CRange* b = block.AddRange(L"Laps", block.CreateRange(L"B", nullptr, nullptr));
    std::unique_ptr<CRange> unlisted = block.CreateRange(L"C", nullptr, nullptr);
    EXPECT_EQ(a->GetNextRange(), b);
    EXPECT_EQ(b->GetPreviousRange(), a);
    EXPECT_EQ(block.FindRange(L"Laps", L"B"), b);
    int index = -1;
    // A failed lookup still writes the index: it becomes 2, the number of listed ranges, instead
    // of staying at -1. Callers have to go by the returned value.
    EXPECT_FALSE(laps->GetRangeIndex(unlisted.get(), index));
    EXPECT_EQ(index, 2);
    // Ownership comes back to the caller and the range loses its group. The pointer b stays usable
    // because the removed range is held here until the next group takes it.
    std::unique_ptr<CRange> removed = laps->RemoveRange(b);
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(b->GetRangeGroup(), nullptr);
    EXPECT_EQ(laps->GetRanges().size(), 1u);

    // A group hands back only its own ranges: another group's range stays
    // with its owner.
    CRangeGroup* splits = block.GetOrCreateRangeGroup(L"Splits");
    splits->AddRange(std::move(removed));
    EXPECT_EQ(laps->RemoveRange(b), nullptr);
    EXPECT_EQ(b->GetRangeGroup(), splits);
    EXPECT_EQ(splits->GetRanges(), std::vector<CRange*>{b});

    // A range reached through two members shows once; later additions to a
    // member show only after the membership changes.
    CRange* c = laps->AddRange(std::move(unlisted));
    CRangeGroupComposite inner(L"Inner laps");
    inner.AddGroup(laps);
    CRangeGroupComposite composite(L"All laps");
    composite.AddGroup(laps);
    composite.AddGroup(splits);
    composite.AddGroup(&inner);
    // Members are walked in the order they were added: laps gives a and c, splits gives b, and the
    // inner composite offers a and c again, which are skipped.
    EXPECT_EQ(composite.GetRanges(), (std::vector<CRange*>{a, c, b}));
    CRange* d = laps->AddRange(block.CreateRange(L"D", nullptr, nullptr));
    EXPECT_EQ(composite.GetRanges().size(), 3u);
    // The search by name finds the new range although the merged list still has three entries, so
    // it does not depend on that list.
    EXPECT_EQ(composite.FindRange(L"D"), d);
    composite.RemoveGroup(splits);
    EXPECT_EQ(composite.GetRanges(), (std::vector<CRange*>{a, c, d}));
    // A composite owns none of its members' ranges and takes none given to it.
    EXPECT_EQ(composite.RemoveRange(a), nullptr);
    EXPECT_EQ(a->GetRangeGroup(), laps);
    EXPECT_EQ(composite.AddRange(block.CreateRange(L"E", nullptr, nullptr)), nullptr);
    EXPECT_EQ(composite.FindRange(L"E"), nullptr);
    // With the inner composite gone only laps is left as a member, which the count of 1 further
    // down relies on.
    composite.RemoveGroup(&inner);

    // A member that goes away is dropped.
    auto* temporary = new CRangeGroup(L"Temporary");
    composite.AddGroup(temporary);
    delete temporary;
    EXPECT_EQ(composite.GetMemberGroups().size(), 1u);
    EXPECT_TRUE(block.HasGroupOffset() == false);
    splits->SetOffset(2.5f);
    EXPECT_TRUE(block.HasGroupOffset());
}

// Parses the text in a temporary document and moves a copy of its root into the given one. The
// returned node belongs to that document and lives no longer than its content. Malformed text
// gives null and leaves the document reset.
xmlNodePtr ParseElement(CXmlDocument& document, const std::string& text)
{
    xmlDocPtr parsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), "marker.xml", nullptr, 0);
    document.Reset();
    if (!parsed) return nullptr;
    document.CreateNew();
    // The last argument asks for a deep copy with attributes and children. The copy has to be made
    // before the parsed document is freed, since freeing it destroys the source nodes.
    xmlNodePtr copy = xmlDocCopyNode(xmlDocGetRootElement(parsed), document.Get(), 1);
    xmlDocSetRootElement(document.Get(), copy);
    xmlFreeDoc(parsed);
    return copy;
}

TEST(MarkerElements, LoadRules)
{
    // With no version or version 0, loading adds 0x44 to the flags: 9 becomes 0x4D and 1 becomes
    // 0x45. Version 100 keeps them as written. Class name and flags are required, and the flags
    // must announce a position that is present: 1 needs a time, 2 does not accept one in place of
    // a distance, and 8 announces neither.
    struct Case {
        const char* xml;
        bool loads;
        unsigned flags;
    } cases[] = {
        {R"(<Marker ClassName="BCN" Flags="9" Time="5"/>)", true, 0x4D},
        {R"(<marker Version="100" ClassName="BCN" Flags="9" Time="5"/>)", true, 0x09},
        {R"(<Marker Version="0" ClassName="BCN" Flags="1" Time="5"/>)", true, 0x45},
        {R"(<Marker ClassName="BCN" Flags="1"/>)", false, 0},
        {R"(<Marker ClassName="BCN" Flags="2" Time="5"/>)", false, 0},
        {R"(<Marker Flags="1" Time="5"/>)", false, 0},
        {R"(<Marker ClassName="BCN" Time="5"/>)", false, 0},
        {R"(<Marker Version="100" ClassName="BCN" Flags="8" Time="5" Distance="3"/>)", false, 0},
        {R"(<Beacon ClassName="BCN" Flags="9" Time="5"/>)", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CXmlDocument document;
        xmlNodePtr element = ParseElement(document, c.xml);
        ASSERT_NE(element, nullptr);
        CMarker marker(nullptr, 0, 0);
        EXPECT_EQ(marker.Load(element, nullptr), c.loads);
        // Flags are compared only after a successful load; the table makes no promise about a
        // marker whose load was refused.
        if (c.loads) {
            EXPECT_EQ(marker.GetFlags(), c.flags);
        }
    }
}

TEST(MarkerElements, SaveAndLoadKeepTextsPositionsAndOneCheckPoint)
{
    COriginMarker origin;
    CMarker marker(&origin, 0, 0);
    marker.SetClassName(L"BCN");
    marker.SetName(L"Manual.2");
    marker.SetComment(L"a\r\nb");
    marker.SetTimeAndDistance(1234567.25, 42.5f);
    marker.SetTrusted();
    // Three positions are saved, at 1, 2 and 3 microseconds, but only the first is there after
    // loading. The loop moves the marker, so the real time and distance are set again before
    // saving.
    for (double t : {1.0, 2.0, 3.0}) {
        marker.SetTime(t);
        marker.SavePosition();
    }
    marker.SetTimeAndDistance(1234567.25, 42.5f);
    CXmlDocument document;
    document.CreateNew();
    xmlNodePtr root = document.CreateRoot("MarkerGroup");
    marker.Save(root);
    xmlNodePtr element = root->children;
    ASSERT_NE(element, nullptr);
    // Line breaks are stored as a single line feed and turned back into carriage return and line
    // feed on loading.
    EXPECT_EQ(CXmlAttribute(element, "Comment").GetText(), L"a\nb");
    // A new marker's 0x0B plus 0x04 for trust gives 0x0F. No parent is written for a marker
    // directly under the origin.
    EXPECT_EQ(CXmlAttribute(element, "Flags").GetInt(0), 0x0F);
    EXPECT_FALSE(CXmlAttribute(element, "Parent").IsPresent());

    CMarker loaded(nullptr, 0, 0);
    ASSERT_TRUE(loaded.Load(element, nullptr));
    EXPECT_EQ(loaded.GetClassName(), L"BCN");
    EXPECT_EQ(loaded.GetName(), L"Manual.2");
    EXPECT_EQ(loaded.GetComment(), L"a\r\nb");
    double t = 0;
    float d = 0;
    EXPECT_TRUE(loaded.GetTime(t));
    EXPECT_TRUE(loaded.GetDistance(d));
    EXPECT_DOUBLE_EQ(t, 1234567.25);
    EXPECT_FLOAT_EQ(d, 42.5f);
    ASSERT_EQ(loaded.GetSavedPositions().size(), 1u);
    EXPECT_DOUBLE_EQ(loaded.GetSavedPositions()[0].time, 1.0);
}

TEST(TimeTexts, ParsingAndLabels)
{
    // The code decides what the fields mean: "1:02" is 3720 s under code 2, hours and minutes, and
    // "0:01" is 60 s under code 1. Fractions are decimal and cut to milliseconds, so .4 is 400 ms
    // and .456789 becomes .456. A minus sign covers the whole value. Adding 0x40 to code 8 does
    // not change the reading, and 3 is no format.
    struct Case {
        int code;
        const wchar_t* text;
        bool parses;
        double seconds;
    } cases[] = {
        {8, L"1:23.456", true, 83.456},
        {8, L"1:23", true, 83},
        {8, L"1:23.4", true, 83.4},
        {8, L"1:23.45", true, 83.45},
        {8, L"1:23.4567890123456789", true, 83.456},
        {8, L"-1:23.456", true, -83.456},
        {16, L"12", true, 12},
        {16, L".5", true, 0.5},
        {16, L"5.25", true, 5.25},
        {4, L"-0:30", true, -30},
        {2, L"1:02:03", true, 3723},
        {2, L"1:02", true, 3720},
        {1, L"0:01", true, 60},
        {32, L"  7", true, 7},
        {8 | 0x40, L"0:01.000", true, 1},
        {8, L"abc", false, 0},
        {4, L"1.5", false, 0},
        {3, L"1:00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << std::string(c.text, c.text + wcslen(c.text)));
        // An unlikely starting value shows that a failed parse leaves the output untouched.
        double us = -12345;
        EXPECT_EQ(ParseTimeValue(c.text, c.code, us), c.parses);
        EXPECT_NEAR(us, c.parses ? c.seconds * 1e6 : -12345, 1e-3);
    }
    EXPECT_EQ(GetTimeFormatLabel(TF_MMSSHH), L"(MM:SS.hh)");
    EXPECT_EQ(GetTimeFormatLabel(TF_HHMMSS), L"(HH:MM:SS)");
    EXPECT_EQ(GetTimeFormatLabel(3), L"");
    EXPECT_EQ(FormatFloatValue(2.5f, 2, true), L"+2.50");
    EXPECT_EQ(FormatFloatValue(2.5f, 8, false), L"2.50000000");
    float v = 0;
    EXPECT_TRUE(ParseFloatValue(L" 12.75", v));
    EXPECT_FLOAT_EQ(v, 12.75f);
    EXPECT_TRUE(ParseFloatValue(L"7", v));
    EXPECT_FLOAT_EQ(v, 7.0f);
    EXPECT_FALSE(ParseFloatValue(L"m", v));
}

// Texts typed into boxes are read whole: what the short reading would stop
// before ("1:02" read as 1 s of seconds) is refused.
TEST(TimeTexts, TypedTimesAreReadWhole)
{
    // Blanks around the text and a trailing carriage return are accepted, but a unit, a second
    // point or an extra field is refused. Minutes and seconds may omit the fraction, so "-0:30" is
    // -30 s.
    const struct Case {
        const wchar_t* text;
        int code;
        bool parses;
        double seconds;
    } cases[] = {
        {L"5.25", TF_SSHH, true, 5.25},      {L" 12 ", TF_SSHH, true, 12},        {L".5", TF_SSHH, true, 0.5},
        {L"1:02", TF_SSHH, false, 0},        {L"5.25s", TF_SSHH, false, 0},       {L"5.2.5", TF_SSHH, false, 0},
        {L"1:24.367\r", TF_MMSSHH, true, 84.367}, {L"-0:30", TF_MMSSHH, true, -30}, {L"1:24.3x", TF_MMSSHH, false, 0},
        {L"1:02:03", TF_MMSSHH, false, 0},   {L"1:02:03", TF_HHMMSS, true, 3723}, {L"", TF_SSHH, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << std::string(c.text, c.text + wcslen(c.text)));
        double us = -1;
        EXPECT_EQ(ParseWholeTimeValue(c.text, c.code, us), c.parses);
        if (c.parses) {
            EXPECT_NEAR(us, c.seconds * 1e6, 1e-3);
        }
    }
}

class SideFileTest : public MarkerLogTest {};

TEST_F(SideFileTest, MarkersAndRangeOffsetsSurviveARoundTrip)
{
    CDataSource* source = OpenLog();
    ASSERT_NE(source, nullptr);
    const tstring path = source->GetPath();
    CMarkerBlock* block = MainLayer(source)->GetMarkerBlock();
    // Times are in seconds, and entries that name no group land in Beacons.
    Place(block, {{L"OUT", 2, L"Pits"}, {L"BCN", 4}, {L"BCN", 9}});
    CMarkerGroup* pits = block->FindGroup(L"Pits");
    CMarker* out = pits->GetMarkers()[0];
    out->SetName(L"Out 1");
    // The split sits 1.5 s after its parent at 2 s, so at 3.5 s. It goes into Beacons while its
    // parent stays in Pits, so loading has to restore a parent link across groups.
    std::unique_ptr<CMarker> child = out->CreateChild(1.5e6);
    child->SetClassName(L"SPLTBCN");
    child->SetComment(L"first\r\nsplit");
    child->SavePosition();
    CMarkerGroup* beacons = block->FindGroup(L"Beacons");
    beacons->AddMarker(std::move(child), true);
    beacons->SetNextNumber(7);
    beacons->SetModified(true);
    pits->SetModified(true);
    // This group is never marked as modified, unlike the two above, and it is missing after
    // reopening. The range group Stages is missing too, as it has no offset to keep.
    block->GetOrCreateGroup(L"Unsaved")->AddMarker(block->GetOriginMarker()->CreateChild(1e6), false);
    MainLayer(source)->GetRangeBlock()->GetOrCreateRangeGroup(L"Laps")->SetOffset(12.5f);
    MainLayer(source)->GetRangeBlock()->GetOrCreateRangeGroup(L"Stages");
    ASSERT_TRUE(source->Save());

    CDataSource* reopened = OpenPath(path);
    ASSERT_NE(reopened, nullptr);
    CMarkerBlock* again = MainLayer(reopened)->GetMarkerBlock();
    CMarkerGroup* readBeacons = again->FindGroup(L"Beacons");
    CMarkerGroup* readPits = again->FindGroup(L"Pits");
    ASSERT_NE(readBeacons, nullptr);
    ASSERT_NE(readPits, nullptr);
    EXPECT_EQ(again->FindGroup(L"Unsaved"), nullptr);
    // A group read from the side file counts as modified, the same mark that got it written.
    EXPECT_TRUE(readBeacons->IsModified());
    EXPECT_EQ(readBeacons->GetNextNumber(), 7);
    ASSERT_EQ(readBeacons->GetMarkers().size(), 3u);
    ASSERT_EQ(readPits->GetMarkers().size(), 1u);
    CMarker* readOut = readPits->GetMarkers()[0];
    EXPECT_EQ(readOut->GetName(), L"Out 1");
    EXPECT_EQ(readOut->GetParent(), again->GetOriginMarker());

    // In the group's order: 3.5 s (the split under the pit exit), 4 s, 9 s.
    const struct {
        const wchar_t* className;
        double seconds;
    } expected[] = {{L"SPLTBCN", 3.5}, {L"BCN", 4}, {L"BCN", 9}};
    for (size_t i = 0; i < 3; ++i) {
        CMarker* marker = readBeacons->GetMarkers()[i];
        double t = 0;
        EXPECT_TRUE(marker->GetAbsoluteTime(t));
        EXPECT_EQ(marker->GetClassName(), expected[i].className);
        EXPECT_NEAR(t, expected[i].seconds * 1e6, 1e-3);
        EXPECT_EQ(marker->GetMarkerGroup(), readBeacons);
    }
    CMarker* split = readBeacons->GetMarkers()[0];
    EXPECT_EQ(split->GetParent(), readOut);
    EXPECT_EQ(split->GetComment(), L"first\r\nsplit");
    EXPECT_EQ(split->GetSavedPositions().size(), 1u);

    CRangeGroup* laps = MainLayer(reopened)->GetRangeBlock()->FindRangeGroup(L"Laps");
    ASSERT_NE(laps, nullptr);
    EXPECT_FLOAT_EQ(laps->GetOffset(), 12.5f);
    EXPECT_EQ(MainLayer(reopened)->GetRangeBlock()->FindRangeGroup(L"Stages"), nullptr);
}

TEST_F(SideFileTest, RangesReachTheChannelsOfTheirLayer)
{
    CDataLayer* layer = MainLayer(OpenLog());
    ASSERT_NE(layer, nullptr);
    CRange* all = layer->GetAllRange();
    ASSERT_NE(all, nullptr);
    IDataArray* data = nullptr;
    EXPECT_EQ(all->GetChannelData(L"Nope", &data), -1);
    // Success is 0 and an unknown channel gives -1. The array comes with a reference that the
    // caller has to release, as done below.
    ASSERT_EQ(all->GetChannelData(L"Speed", &data), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetCount(), 200u);
    data->Release();
    EXPECT_NE(all->FindChannelDescriptor(L"Speed"), nullptr);
    EXPECT_EQ(all->FindChannelDescriptor(L"Nope"), nullptr);
    IUnit* unit = nullptr;
    EXPECT_FALSE(all->GetDistanceArrayUnit(&unit));   // the log has no "Corr Dist"
    EXPECT_EQ(all->GetDistanceDecimals(), 2);
}

// Writes "group(" marker names ")" as it is led through a block.
class NameVisitor : public IMarkerVisitor {
public:
    void BeginGroup(const tstring& name) override { text += name + L"("; }
    void VisitItem(CMarker* marker) override { text += marker->GetClassName() + L" "; }
    void EndGroup(const tstring&) override { text += L")"; }
    std::wstring text;
};

TEST_F(SideFileTest, VisitorsAndOverlapsInTheLayersGroups)
{
    CDataLayer* layer = MainLayer(OpenLog());
    ASSERT_NE(layer, nullptr);
    CMarkerBlock* block = layer->GetMarkerBlock();
    Place(block, {{L"BCN", 2}, {L"BCN", 5}, {L"BCN", 9}, {L"OUT", 1, L"Pits"}});
    NameVisitor visitor;
    block->Accept(visitor);
    // The first group has an empty name and holds the log's start and end markers; the named
    // groups follow.
    EXPECT_EQ(visitor.text, L"(SOL EOL )Beacons(BCN BCN BCN )Pits(OUT )");

    const auto beacons = block->FindGroup(L"Beacons")->GetMarkers();
    CRange* lap = layer->GetRangeBlock()->AddRange(L"Laps", std::make_unique<CRange>(beacons[0], beacons[1], L"Lap 1"));
    layer->GetRangeBlock()->AddRange(L"Laps", std::make_unique<CRange>(beacons[1], beacons[2], L"Lap 2"));
    // This range belongs to no group. It runs from the log's start to 9 s, so both laps, 2 to 5 s
    // and 5 to 9 s, lie inside it.
    CRange outing(block->GetStartMarker(), beacons[2], L"Outing");
    std::vector<CRange*> found;
    EXPECT_EQ(outing.FindOverlappingRangesInGroup(L"Laps", 1, &found), 2);
    CRange inner(beacons[0], beacons[1], L"Same span");
    EXPECT_EQ(inner.FindOverlappingRangesInGroup(L"Laps", 0, &found), 1);   // covered: mode 4 is always added
    // The two laps found before are gone from the list. Lap 2 only touches this span at 5 s and
    // does not count.
    EXPECT_EQ(found, std::vector<CRange*>{lap});
    EXPECT_EQ(outing.FindOverlappingRangesInGroup(L"Stages", 7, &found), 0);
}

TEST_F(SideFileTest, AMarkerThatCannotBeReadLeavesEveryGroupAsItWas)
{
    CDataSource* source = OpenLog();
    ASSERT_NE(source, nullptr);
    const tstring path = source->GetPath();
    tstring ldx = path;
    // Replaces the last three characters, taken to be ".ld", so that the side file lies beside the
    // log under the same name.
    ldx.replace(ldx.size() - 3, 3, L".ldx");
    // The Stages marker has no flags and so cannot be loaded. The Beacons marker before it is
    // valid, which lets the test see whether anything is added before the whole block has been
    // read.
    const std::string text = R"(<?xml version="1.0"?>
<LDXFile Version="1.5"><Layers><Layer><MarkerBlock>
<MarkerGroup Name="Beacons" Index="4"><Marker Version="100" ClassName="BCN" Flags="9" Time="1000000"/></MarkerGroup>
<MarkerGroup Name="Stages" Index="2"><Marker Version="100" ClassName="STG" Time="1000000"/></MarkerGroup>
</MarkerBlock><RangeBlock><RangeGroup Name="Laps" Offset="3"/></RangeBlock></Layer></Layers></LDXFile>)";
    FILE* file = _wfopen(ldx.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);

    CDataSource* reopened = OpenPath(path);
    ASSERT_NE(reopened, nullptr);
    CMarkerBlock* block = MainLayer(reopened)->GetMarkerBlock();
    CMarkerGroup* beacons = block->FindGroup(L"Beacons");
    ASSERT_NE(beacons, nullptr);
    // The valid beacon is not added either: markers reach their groups only if the entire block
    // can be read. The group's next number is not held back in this way.
    EXPECT_TRUE(beacons->GetMarkers().empty());
    EXPECT_FALSE(beacons->IsModified());
    EXPECT_EQ(beacons->GetNextNumber(), 4);   // applied before the second group failed
    // A failed block stops the rest of the layer.
    EXPECT_EQ(MainLayer(reopened)->GetRangeBlock()->FindRangeGroup(L"Laps"), nullptr);
}

}  // namespace
