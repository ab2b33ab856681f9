/*
 * Checks which channels each channel filter accepts, and who owns the filters held by a compound.
 * The fixture builds one source with four logged numeric channels and two details, and the tests
 * hand these to unit, quantity, details, measured-channel and AND/OR filters. The ownership test
 * uses a filter that counts its own destruction, so the counter shows when a compound deletes its
 * members and when it gives them back.
 */
#include "ModelTestSupport.h"

#include "TestUnits.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/AliasChannel.h"
#include "data/DetailChannel.h"
#include "data/ldfile/LogFileReader.h"

namespace {

// Accepts by exact title and adds one to the caller's counter when destroyed, so that counter must
// outlive the filter.
struct NameFilter : CChannelFilter {
    std::wstring wanted;
    int* deletions;
    NameFilter(const wchar_t* name, int* counter) : CChannelFilter(name), wanted(name), deletions(counter) {}
    ~NameFilter() override { ++*deletions; }
    bool Accepts(CChannel* channel) override { return channel->GetTitle(false) == wanted; }
};

} // namespace

class Filters : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        profile.SetQuantityMgr(units.Release());
        source.SetProfile(&profile);
        layer = source.AddLayer(std::make_unique<CDataLayer>(L""));
        speed = Logged("Speed", "km/h");
        speed2 = Logged("GPS Speed", "km/h");
        pressure = Logged("Oil Pres", "bar");
        pressure2 = Logged("Fuel Pres", "kPa");
        CDataLayer* details = source.GetDetailsLayer();
        details->SetStringDetail(L"Driver", L"Ann", false);
        details->SetNumericDetail(L"Gear Ratio", 3.5f, "", false);
        details->FindChannel(CQualifiedName("Driver"));
        driver = details->FindChannel(CQualifiedName("Driver"));
        ratio = details->FindChannel(CQualifiedName("Gear Ratio"));
    }
    // The descriptor goes into its block first, because the channel is built on the pointer that
    // the block hands back.
    CChannel* Logged(const char* name, const char* unit)
    {
        auto* descriptor = AddOwned(layer->GetLoggedDescriptorBlock(), &CChannelDescriptorBlock::AddDescriptor,
                                    std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        descriptor->SetDisplayUnitName(unit);
        return AddOwned(layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<CChannel>(descriptor));
    }

    // Members are destroyed in reverse order: the source goes before the profile it was given, and
    // the profile before the units.
    TestUnits units;
    CChannelProfile profile;
    CDataSource source;
    CDataLayer* layer = nullptr;
    CChannel *speed, *speed2, *pressure, *pressure2, *driver, *ratio;
};

TEST_F(Filters, UnitAndQuantityFiltersCompareTheResolvedObjects)
{
    CUnitChannelFilter bar(units.Unit("bar"));
    CQuantityChannelFilter pressures(units.Unit("bar")->GetQuantity());
    EXPECT_EQ(bar.GetName(), L"Filtered By: bar");
    EXPECT_EQ(pressures.GetName(), L"Filtered By: Pressure");
    // Fuel Pres is in kPa, so it shares the quantity with bar but not the unit. Only the quantity
    // filter may accept it.
    struct Case {
        CChannel* channel;
        bool unit;
        bool quantity;
    } cases[] = {{pressure, true, true}, {pressure2, false, true}, {speed, false, false}, {driver, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar.Accepts(c.channel), c.unit) << c.channel->GetTitle(false).c_str();
        EXPECT_EQ(pressures.Accepts(c.channel), c.quantity) << c.channel->GetTitle(false).c_str();
    }
    CUnitChannelFilter kmh(units.Unit("km/h"));
    EXPECT_TRUE(kmh.Accepts(speed));
    EXPECT_TRUE(kmh.Accepts(speed2));
}

TEST_F(Filters, DetailsFilterTakesTextChannelsOnly)
{
    CDetailsFilter details;
    EXPECT_EQ(details.GetName(), L"Details");
    EXPECT_TRUE(details.Accepts(driver));
    // Gear Ratio sits in the same layer as Driver but is numeric, so belonging to the details
    // layer is not enough.
    EXPECT_FALSE(details.Accepts(ratio));
    EXPECT_FALSE(details.Accepts(speed));
}

TEST_F(Filters, LoggedChannelsFilterTakesPlainMeasuredChannelsOnly)
{
    using Reader = vxlver0::CLogFileReader;
    // Declared before the channels built from it, so it outlives them.
    CLdChannelRecord record;
    Reader::CMeasuredChannel measured(nullptr, record, "");
    Reader::CMeasuredBitChannel bit(nullptr, record, true);
    Reader::CMeasuredBeaconChannel beacon(nullptr, record);
    // The alias is refused although the channel it points to is accepted: the filter looks at the
    // channel itself, not at its target.
    CAliasChannel alias(nullptr, &measured);
    CMeasuredChannelFilter logged;
    EXPECT_EQ(logged.GetName(), L"Logged Channels");
    struct Case {
        CChannel* channel;
        bool accepted;
    } cases[] = {{&measured, true}, {&bit, false}, {&beacon, false}, {&alias, false},
                 {speed, false}, {driver, false}, {ratio, false}, {nullptr, false}};
    // Failures print the index rather than the title, because the last case has no channel to ask.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(logged.Accepts(cases[i].channel), cases[i].accepted) << i;
}

TEST_F(Filters, LogicalFiltersCombineAndOwnTheirMembers)
{
    // Declared before the two holders further down, which destroy their filters at the end of the
    // test and still write to this counter.
    int deletions = 0;
    {
        CLogicalAndChannelFilter none;
        CLogicalOrChannelFilter neither;
        // With no members, AND has nothing that refuses and OR has nothing that accepts.
        EXPECT_TRUE(none.Accepts(speed));
        EXPECT_FALSE(neither.Accepts(speed));

        // A null member is skipped: the second filter alone decides, and the compound's name stays
        // empty.
        CLogicalAndChannelFilter onlyText(nullptr, std::make_unique<NameFilter>(L"Speed", &deletions));
        EXPECT_TRUE(onlyText.GetName().empty());
        EXPECT_TRUE(onlyText.Accepts(speed));
        EXPECT_FALSE(onlyText.Accepts(speed2));

        CLogicalOrChannelFilter either(std::make_unique<NameFilter>(L"Speed", &deletions),
                                       std::make_unique<NameFilter>(L"Oil Pres", &deletions));
        EXPECT_TRUE(either.Accepts(pressure));
        EXPECT_FALSE(either.Accepts(pressure2));
        CLogicalAndChannelFilter named(std::make_unique<NameFilter>(L"Speed", &deletions),
                                       std::make_unique<CDetailsFilter>());
        // The compound takes its name from its first member. It refuses Speed because the details
        // filter does, even though the name matches.
        EXPECT_EQ(named.GetName(), L"Speed");
        EXPECT_FALSE(named.Accepts(speed));
    }
    // One filter from onlyText, two from either and one from named. The details filter does not
    // count.
    EXPECT_EQ(deletions, 4);

    // Filters taken out again are handed back and outlive the compound.
    std::unique_ptr<CChannelFilter> removed;
    std::vector<std::unique_ptr<CChannelFilter>> cleared;
    {
        auto made = std::make_unique<NameFilter>(L"Speed", &deletions);
        // The raw pointer is taken before the move empties the owner; it identifies the filter to
        // remove.
        CChannelFilter* listed = made.get();
        CLogicalOrChannelFilter both(std::move(made), std::make_unique<NameFilter>(L"Oil Pres", &deletions));
        removed = both.RemoveFilter(listed);
        EXPECT_EQ(removed.get(), listed);
        // The filter is still alive in removed, so the pointer is valid; it is just no longer a
        // member.
        EXPECT_EQ(both.RemoveFilter(listed), nullptr);
        EXPECT_FALSE(both.Accepts(speed));
        cleared = both.ClearFilters();
        EXPECT_FALSE(both.Accepts(pressure));
    }
    // Still four: neither taking the filters out nor destroying the compound deleted one.
    EXPECT_EQ(deletions, 4);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_TRUE(removed->Accepts(speed));
    EXPECT_TRUE(cleared[0]->Accepts(pressure));
}
