/*
 * Checks where a channel descriptor keeps its settings, how it reads them back and who hears of
 * changes. The fixture gives two data sources one shared profile and puts a numeric descriptor of
 * the same name in each, so what is written through one log can be looked for through the other. A
 * write ends up either in the descriptor's own bag or in an override kept in the profile's block,
 * and setting kNoOverride for a moment lets a test plant an own value first. Later tests build
 * loose blocks and descriptors to follow sink calls, block copies, and a save and load through
 * memory.
 */
#include "ModelTestSupport.h"

#include "TestUnits.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"

namespace {

// Keeps the calls in the order they arrive. The pointers are not owned and may be null, because
// clearing a block is reported as one removal without a descriptor.
struct SinkRecorder : CChannelDescriptorBlock::IEvents {
    std::vector<std::pair<char, CChannelDescriptor*>> calls;
    void OnDescriptorAdded(CChannelDescriptor* d) override { calls.push_back({'+', d}); }
    void OnDescriptorRemoved(CChannelDescriptor* d) override { calls.push_back({'-', d}); }
    void OnDescriptorChanged(CChannelDescriptor* d) override { calls.push_back({'~', d}); }
};

} // namespace

// Two logs in one session, each with its own descriptor of "Engine Speed".
class Descriptors : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        profile.SetQuantityMgr(units.Release());
        for (auto* source : {&first, &second}) {
            source->SetProfile(&profile);
            CDataLayer* layer = source->AddLayer(std::make_unique<CDataLayer>(L""));
            auto descriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Engine Speed"));
            // The raw pointer has to be taken before the move below empties the unique_ptr.
            // logged[0] belongs to first and logged[1] to second.
            logged.push_back(descriptor.get());
            layer->GetLoggedDescriptorBlock()->AddDescriptor(std::move(descriptor));
        }
    }
    // Asks the profile's block directly, so a missing override comes back as null and is not
    // created by the question. Reading a setting through a descriptor can create one, so a test
    // that expects none must look here before it reads.
    CChannelDescriptor* Override()
    {
        CChannelDescriptor* found = nullptr;
        profile.GetOverrides()->FindDescriptor(CQualifiedName("Engine Speed"), &found);
        return found;
    }

    // Members are destroyed in reverse order, so the sources go before the profile they point to.
    // Keep the profile declared ahead of them.
    TestUnits units;
    CChannelProfile profile;
    CDataSource first, second;
    std::vector<CChannelDescriptor*> logged;
};

TEST_F(Descriptors, ChangesOfLoggedValuesGoToTheSessionOverride)
{
    CChannelDescriptor* a = logged[0];
    CChannelDescriptor* b = logged[1];
    // The first argument of ModifyFlags sets flags and the second clears them. While kNoOverride
    // is set the write lands in the own bag, so both logs start with an own value of 0, which
    // differs from the default of 2.
    for (CChannelDescriptor* d : logged) {
        d->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
        d->SetDisplayDPS(0);
        d->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    }
    // The own bag holds 0, so writing 1 goes to the shared override. The second log then reads 1
    // although its own value is still 0.
    a->SetDisplayDPS(1);
    EXPECT_EQ(b->GetDisplayDPS(), 1);
    // Starts at -1 so that the 0 expected below can only have come from the bag.
    int own = -1;
    EXPECT_TRUE(a->GetOwnProperties().GetInt(kPropDisplayDPS, own));
    EXPECT_EQ(own, 0);
    ASSERT_NE(Override(), nullptr);
    EXPECT_TRUE(a->HasOverride(kPropDisplayDPS));

    // A value the log never had goes into the descriptor's own bag.
    a->SetDisplayColorIndex(5);
    EXPECT_EQ(b->GetDisplayColorIndex(), 0);
    EXPECT_FALSE(Override()->HasOwnProperty(kPropDisplayColorIndex));

    // Scale limits always belong to the session.
    a->SetDisplayMin(-10.0f);
    EXPECT_EQ(b->GetDisplayMin(), -10.0f);
    EXPECT_FALSE(a->HasOwnProperty(kPropDisplayMin));

    // With no override, everything is the descriptor's own.
    b->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    // The override still holds 1, but with the flag set the own 0 shows again.
    EXPECT_EQ(b->GetDisplayDPS(), 0);
    b->SetDisplayMax(99.0f);
    EXPECT_TRUE(b->HasOwnProperty(kPropDisplayMax));
    EXPECT_EQ(a->GetDisplayMax(), 0.0f);
}

TEST_F(Descriptors, WritingTheValueAlreadyHeldSendsNothing)
{
    CChannelDescriptor* a = logged[0];
    // The log has no value for this yet, so 3 goes into its own bag. The repeated write below then
    // finds 3 already there.
    a->SetDisplayDPS(3);
    EventRecorder observer;
    a->Subscribe(&observer, 0xFFFFFFFF);
    a->SetDisplayDPS(3);
    EXPECT_EQ(observer.From(a), 0u);
    EXPECT_FALSE(Override()->HasOwnProperty(kPropDisplayDPS));
    a->SetDisplayDPS(4);   // held with another value: to the override
    EXPECT_EQ(observer.From(a), static_cast<DWORD>(kEventDisplayChanged));
    // The observer is a local and dies before the fixture's descriptors, so it has to be taken off
    // here.
    a->Unsubscribe(&observer, 0);
}

TEST_F(Descriptors, FloatsCompareAsDisplayed)
{
    CChannelDescriptor* a = logged[0];
    a->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    a->SetFloatProperty("Gain", 1.004f);
    a->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    a->SetFloatProperty("Gain", 1.001f);   // both show 1.00: the own bag again
    EXPECT_FALSE(Override()->HasOwnProperty("Gain"));
    // At two decimals 1.02 differs from the 1.00 held in the own bag, so this value goes to the
    // override, where the second log finds it.
    a->SetFloatProperty("Gain", 1.02f);
    EXPECT_TRUE(Override()->HasOwnProperty("Gain"));
    float gain = 0.0f;
    logged[1]->GetFloatProperty("Gain", gain);
    EXPECT_EQ(gain, 1.02f);
}

TEST_F(Descriptors, OverridesHaveNoOverrideOfTheirOwn)
{
    logged[0]->SetDisplayDPS(1);
    CChannelDescriptor* override = Override();
    ASSERT_NE(override, nullptr);
    EXPECT_EQ(override->GetOverride(), nullptr);
    // Both logs use the same name and share one entry, and asking the override for its own
    // override has not added a second.
    EXPECT_EQ(profile.GetOverrides()->GetDescriptorCount(), 1);
    // Belongs to no block, so there is no profile to look in and its values stay with itself.
    CChannelDescriptor detached(CQualifiedName("Loose"));
    EXPECT_EQ(detached.GetOverride(), nullptr);
    detached.SetDisplayDPS(4);
    EXPECT_EQ(detached.GetDisplayDPS(), 4);
}

TEST_F(Descriptors, ADeletedOverrideIsForgottenAndMadeAfresh)
{
    CChannelDescriptor* a = logged[0];
    // Plants 0 in the own bag so that the 1 written next goes to the override. Removing the
    // override must then change what is read from 1 back to 0.
    a->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    a->SetDisplayDPS(0);
    a->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    a->SetDisplayDPS(1);
    CChannelDescriptor* old = Override();
    ASSERT_NE(old, nullptr);
    EventRecorder observer;
    a->Subscribe(&observer, 0xFFFFFFFF);
    ASSERT_TRUE(profile.GetOverrides()->RemoveDescriptor(old));
    // The log's descriptor reports the loss of its override itself, with both the unit and the
    // display bit, since either may now read differently.
    EXPECT_EQ(observer.From(a), static_cast<DWORD>(kEventUnitChanged | kEventDisplayChanged));
    // This check has to come before the read below, which brings a new override into being.
    EXPECT_EQ(Override(), nullptr);
    EXPECT_EQ(a->GetDisplayDPS(), 0);   // the own value; reading makes a new, empty override
    ASSERT_NE(Override(), nullptr);
    EXPECT_FALSE(Override()->HasOwnProperty(kPropDisplayDPS));
    a->Unsubscribe(&observer, 0);
}

TEST_F(Descriptors, UnitsResolveThroughTheProfileAndTitlesShowThem)
{
    CChannelDescriptor* a = logged[0];
    EXPECT_EQ(a->GetTitle(true), L"Engine Speed");
    a->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    a->SetDisplayUnitName("km/h");
    a->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    // Compares pointers: the name is resolved to the very unit object held by the manager given to
    // the profile in SetUp.
    EXPECT_EQ(a->GetUnit(), units.Unit("km/h"));
    EXPECT_EQ(a->GetTitle(true), L"Engine Speed [km/h]");
    EXPECT_EQ(a->GetQuantity(), units.Unit("m/s")->GetQuantity());

    EventRecorder observer;
    a->Subscribe(&observer, 0xFFFFFFFF);
    EXPECT_TRUE(a->RemoveProperty(kPropDisplayUnit));
    EXPECT_EQ(observer.From(a), 0x200408u);   // 0x200409 without the delivery bit
    // The property is already gone, so the second removal reports false.
    EXPECT_FALSE(a->RemoveProperty(kPropDisplayUnit));
    EXPECT_EQ(a->GetUnit(), nullptr);
    Override()->SetDisplayUnitName("m/s");   // the session's unit wins
    EXPECT_EQ(a->GetUnit(), units.Unit("m/s"));
    a->Unsubscribe(&observer, 0);

    CChannelDescriptor loose(CQualifiedName("Loose"));
    loose.SetDisplayUnitName("bar");
    EXPECT_EQ(loose.GetUnit(), nullptr);   // no profile, no unit
}

TEST_F(Descriptors, DataTypesComeFromTheRegistryByName)
{
    EXPECT_STREQ(logged[0]->GetDataType()->GetName(), kFloatTypeName);
    CStringChannelDescriptor text(CQualifiedName("Driver"));
    EXPECT_EQ(text.GetDataType()->GetVarType(), VT_BSTR);
    text.SetDataTypeName("Acme.Unknown");
    // An unregistered name gives null and does not fall back to another type, so callers must
    // check the result.
    EXPECT_EQ(text.GetDataType(), nullptr);
    std::unique_ptr<CChannelDescriptor> clone = logged[0]->Clone();
    // The clone keeps the concrete class even when made through a base pointer, but belongs to no
    // block until someone adds it.
    EXPECT_NE(dynamic_cast<CNumericChannelDescriptor*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetDescriptorBlock(), nullptr);
    EXPECT_EQ(clone->GetDataTypeName(), kFloatTypeName);
}

TEST(DescriptorDefaults, ColourIndexFromTheName)
{
    // The name can decide by itself: with the same counter 0, "Diff Oil Temp" gives 2 and "Rear
    // Ride" gives 1. An empty name leaves just the counter, and 9 becomes 1.
    struct Case {
        int counter;
        const wchar_t* name;
        int index;
    } cases[] = {
        {0, L"Wheel Speed FL", 0}, {0, L"Exhaust Temp 10", 0}, {11, L"Lap Time", 3}, {11, L"Corr Dist", 3},
        {2, L"Engine RPM", 0},     {9, L"", 1},                 {0, L"Diff Oil Temp", 2}, {0, L"Rear Ride", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultColorIndexForName(c.counter, c.name), c.index) << c.name;

    CChannelDescriptor plain(CQualifiedName("X"));
    EXPECT_EQ(plain.GetDisplayDPS(), 2);
    EXPECT_EQ(plain.GetInterpolationMode(), 3);
    // Property names match in whatever case they are written. The letter tells the kind of value,
    // with 'a' for narrow text and 's' for wide text, and a name outside the known set gives 0.
    EXPECT_EQ(CChannelDescriptor::GetPropertyType("displaymin"), 'f');
    EXPECT_EQ(CChannelDescriptor::GetPropertyType("DisplayUnit"), 'a');
    EXPECT_EQ(CChannelDescriptor::GetPropertyType("DISPLAYNAME"), 's');
    EXPECT_EQ(CChannelDescriptor::GetPropertyType("DisplayColorIndex"), 'i');
    EXPECT_EQ(CChannelDescriptor::GetPropertyType("TraceColor"), 0);
}

TEST_F(Descriptors, BlocksTellTheirSinkAndTheSinksOfTheirAncestors)
{
    CChannelDescriptorBlock parent(nullptr, L"Parent");
    auto* child =
        AddOwned(&parent, &CChannelDescriptorBlock::AddBlock,
                 std::make_unique<CChannelDescriptorBlock>(nullptr, L"Child"));
    SinkRecorder parentSink, childSink;
    parent.SetEvents(&parentSink);
    child->SetEvents(&childSink);

    auto* speed = AddOwned(child, &CChannelDescriptorBlock::AddDescriptor,
                           std::make_unique<CChannelDescriptor>(CQualifiedName("Engine Speed")));
    ASSERT_TRUE(speed);
    // One addition to the child is reported once to its own sink and once to the parent's. The two
    // refused additions below must leave this count at 1.
    EXPECT_EQ(childSink.calls.size(), 1u);
    EXPECT_EQ(parentSink.calls.size(), 1u);
    EXPECT_FALSE(child->AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("ENGINE SPEED"))));   // id held
    EXPECT_FALSE(child->AddDescriptor(nullptr));
    EXPECT_EQ(childSink.calls.size(), 1u);

    CChannelDescriptor* found = nullptr;
    // The descriptor sits in the child, so the parent's search has to go down into its child
    // blocks.
    EXPECT_TRUE(parent.FindDescriptorByTitle(L"engine speed", &found));
    EXPECT_EQ(found, speed);
    EXPECT_TRUE(parent.FindDescriptor(CQualifiedName("engine SPEED"), &found));

    child->RemoveEvents(&parentSink);   // clears whatever sink is set
    child->AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("Gear")));
    EXPECT_EQ(childSink.calls.size(), 1u);
    // The parent's sink has heard of "Engine Speed" and "Gear", making 2, while the child's
    // stopped at 1.
    EXPECT_EQ(parentSink.calls.size(), 2u);

    parentSink.calls.clear();
    // The child holds two descriptors, yet clearing it sends a single removal with a null pointer.
    // A sink must be ready for that null.
    child->RemoveAllDescriptors();
    ASSERT_EQ(parentSink.calls.size(), 1u);
    EXPECT_EQ(parentSink.calls[0].first, '-');
    EXPECT_EQ(parentSink.calls[0].second, nullptr);
}

TEST_F(Descriptors, CopiedBlocksCloneDescriptorsAndChildrenInOrder)
{
    CChannelDescriptorBlock source(nullptr, L"Source");
    source.SetFlags(3);
    source.AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("A")));
    for (const wchar_t* name : {L"First", L"Second"}) {
        auto child = std::make_unique<CChannelDescriptorBlock>(nullptr, name);
        child->AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("B")));
        source.AddBlock(std::move(child));
    }
    CChannelDescriptorBlock copy(nullptr, L"Copy");
    copy.AddDescriptor(std::make_unique<CChannelDescriptor>(CQualifiedName("Old")));
    // Assignment replaces what the target held, so "Old" disappears, and the cloned children name
    // the copy as their parent.
    copy = source;
    EXPECT_EQ(copy.GetName(), L"Source");
    EXPECT_EQ(copy.GetFlags(), 3);
    ASSERT_EQ(copy.GetBlockCount(), 2);
    EXPECT_EQ(copy.GetBlock(0)->GetName(), L"First");
    EXPECT_EQ(copy.GetBlock(1)->GetName(), L"Second");
    EXPECT_EQ(copy.GetBlock(1)->GetParent(), &copy);
    CChannelDescriptor* found = nullptr;
    EXPECT_FALSE(copy.FindDescriptor(CQualifiedName("Old"), &found));
    // Both children hold a "B". The search returns the one from the first child, so the order of
    // the children decides the result.
    ASSERT_TRUE(copy.FindDescriptor(CQualifiedName("B"), &found));
    EXPECT_EQ(found->GetDescriptorBlock(), copy.GetBlock(0));
    // The source still finds its own "B" in its own child, which shows that the children were
    // cloned and not moved over.
    EXPECT_TRUE(source.FindDescriptor(CQualifiedName("B"), &found));
    EXPECT_EQ(found->GetDescriptorBlock(), source.GetBlock(0));
}

TEST_F(Descriptors, TheChunkFormKeepsTheScaleAndDisplayKeys)
{
    CNumericChannelDescriptor saved(CQualifiedName("Logged:Oil Pres"));
    saved.SetDisplayDPS(1);
    saved.SetDisplayUnitName("bar");
    saved.SetDisplayMin(-1.5f);
    saved.SetDisplayMax(12.0f);
    saved.SetInterpolationMode(1);
    saved.SetStringProperty(kPropDisplayName, L"Oil pressure");
    saved.SetColorProperty("TraceColor", RGB(1, 2, 3));
    CMemBlobStream stream;
    IChunkWriter* writer = new CMemBlobChunkWriter("Descriptor", stream);
    saved.Save(writer);
    writer->Release();

    stream.Rewind();
    CMemBlobChunkReader reader(stream);
    ASSERT_TRUE(reader.IsNamed("Descriptor"));
    tstring displayName;
    // Reads the key straight from the chunk, to show that it is there even though Load leaves it
    // out.
    EXPECT_TRUE(reader.ReadTString(kPropDisplayName, displayName));   // written...
    EXPECT_EQ(displayName, L"Oil pressure");
    CChannelDescriptor loaded;
    loaded.Load(&reader);
    EXPECT_STREQ(loaded.GetId().GetNameA(), "Oil Pres");   // the qualifier is not written
    EXPECT_EQ(loaded.GetDataTypeName(), kFloatTypeName);
    EXPECT_EQ(loaded.GetDisplayDPS(), 1);
    EXPECT_EQ(loaded.GetDisplayUnitName(), "bar");
    EXPECT_EQ(loaded.GetDisplayMin(), -1.5f);
    EXPECT_EQ(loaded.GetDisplayMax(), 12.0f);
    EXPECT_EQ(loaded.GetInterpolationMode(), 1);
    EXPECT_FALSE(loaded.HasOwnProperty(kPropDisplayName));   // ...but not read back
    EXPECT_FALSE(loaded.HasOwnProperty("TraceColor"));

    CMemBlobStream emptyStream;
    IChunkWriter* empty = new CMemBlobChunkWriter("Descriptor", emptyStream);
    empty->Release();
    emptyStream.Rewind();
    CMemBlobChunkReader emptyReader(emptyStream);
    // Loads into a descriptor that is already filled. An empty chunk clears the id and gives the
    // float type, so nothing of the earlier name survives.
    loaded.Load(&emptyReader);
    EXPECT_FALSE(loaded.GetId().IsValid());
    EXPECT_EQ(loaded.GetDataTypeName(), kFloatTypeName);
}
