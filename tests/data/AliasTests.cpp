/*
 * Tests alias channels: a definition in the profile lists channel names in order of preference,
 * and merging it into a layer creates a channel that stands for the best listed one that layer
 * has. The fixture sets up the profile, the definition and two sources with one layer each; the
 * tests add logged channels, call MergeAliases and look the alias up by name. Reads on the merged
 * descriptor are answered by the target or by the definition, while a write through one layer
 * shows in the other. An alias passes on its target's events and turns invalid when the target is
 * removed.
 */
#include "ModelTestSupport.h"

#include "TestUnits.h"
#include "data/AliasChannel.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"

// A session with two logs and an alias "Speed" for "Wheel Speed" or "GPS Speed".
class Aliases : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        profile.SetQuantityMgr(units.Release());
        auto made = std::make_unique<CChannelDescriptorAlias>(CQualifiedName("Speed"));
        // Taken before the move below, which leaves made empty; the profile's alias block then
        // owns the definition.
        definition = made.get();
        definition->SetDataTypeName(kFloatTypeName);
        // An index of -1 appends, so the order of these two calls makes Wheel Speed preferred to
        // GPS Speed.
        definition->AddAlias(CQualifiedName("Wheel Speed"), -1);
        definition->AddAlias(CQualifiedName("GPS Speed"), -1);
        profile.GetAliases()->AddDescriptor(std::move(made));
        for (auto* source : {&first, &second}) {
            source->SetProfile(&profile);
            CDataLayer* layer = source->AddLayer(std::make_unique<CDataLayer>(L""));
            layers.push_back(layer);
        }
    }
    CChannel* AddLogged(CDataLayer* layer, const char* name, const char* unit)
    {
        auto descriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name));
        // The flag is changed just around setting the unit: the second ModifyFlags call has the
        // arguments swapped and reverses the first.
        descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
        descriptor->SetDisplayUnitName(unit);
        descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
        // The channel is built on a plain pointer to its descriptor, so the pointer is taken
        // before the move and the descriptor enters the layer's block first.
        CChannelDescriptor* added = descriptor.get();
        layer->GetLoggedDescriptorBlock()->AddDescriptor(std::move(descriptor));
        return AddOwned(layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel, std::make_unique<CChannel>(added));
    }
    // Null when the layer has no such alias. Ask again after a merge instead of keeping an earlier
    // pointer.
    CAliasChannel* AliasIn(CDataLayer* layer)
    {
        CChannel* channel = nullptr;
        layer->GetAliasesChannelBlock()->FindChannel(CQualifiedName("Speed"), &channel);
        return dynamic_cast<CAliasChannel*>(channel);
    }

    TestUnits units;
    // Members are destroyed in reverse order, so the sources go before the profile they point to.
    CChannelProfile profile;
    CDataSource first, second;
    std::vector<CDataLayer*> layers;
    CChannelDescriptorAlias* definition = nullptr;
};

TEST_F(Aliases, TheListKeepsDistinctIdsInOrderOfPreference)
{
    CChannelDescriptorAlias alias(CQualifiedName("A"));
    EXPECT_TRUE(alias.AddAlias(CQualifiedName("One"), -1));
    EXPECT_TRUE(alias.AddAlias(CQualifiedName("Three"), 1));   // at the count: appends
    // One, Three becomes Zero, One, Three; Two at index 2 then lands in front of Three.
    EXPECT_TRUE(alias.AddAlias(CQualifiedName("Zero"), 0));
    EXPECT_TRUE(alias.AddAlias(CQualifiedName("Two"), 2));
    // Ids compare without regard to case, so ONE counts as a duplicate of One and the list stays
    // as it is.
    EXPECT_FALSE(alias.AddAlias(CQualifiedName("ONE"), 0));
    auto names = [&] {
        std::string all;
        for (const CQualifiedName& id : alias.GetAliases()) all += std::string(id.GetNameA()) + ",";
        return all;
    };
    EXPECT_EQ(names(), "Zero,One,Two,Three,");
    EXPECT_FALSE(alias.MoveAliasUp(CQualifiedName("Zero")));
    EXPECT_FALSE(alias.MoveAliasDown(CQualifiedName("Three")));
    // Each move swaps two neighbours: first Zero with One, then Three with Two.
    EXPECT_TRUE(alias.MoveAliasDown(CQualifiedName("Zero")));
    EXPECT_TRUE(alias.MoveAliasUp(CQualifiedName("Three")));
    EXPECT_EQ(names(), "One,Zero,Three,Two,");
    EXPECT_EQ(alias.IndexOfAlias(CQualifiedName("three")), 2);
    EXPECT_TRUE(alias.RemoveAlias(CQualifiedName("Zero")));
    EXPECT_FALSE(alias.RemoveAlias(CQualifiedName("Zero")));
    EXPECT_EQ(alias.GetLastAliasIndex(), 2);
}

TEST_F(Aliases, AliasChannelsStandForTheFirstListedChannelOfTheLayer)
{
    CChannel* gps = AddLogged(layers[0], "GPS Speed", "m/s");
    layers[0]->MergeAliases(profile.GetAliases());
    CAliasChannel* alias = AliasIn(layers[0]);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->GetTarget(), gps);

    CChannel* wheel = AddLogged(layers[0], "Wheel Speed", "km/h");
    // Merging again renews the choice: GPS Speed was the target while it stood alone, and Wheel
    // Speed, listed before it, now takes its place. The descriptor is not added twice.
    layers[0]->MergeAliases(profile.GetAliases());
    alias = AliasIn(layers[0]);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->GetTarget(), wheel);
    EXPECT_EQ(layers[0]->GetAliasesDescriptorBlock()->GetDescriptorCount(), 1);

    // A layer without any listed channel gets neither channel nor descriptor.
    layers[1]->MergeAliases(profile.GetAliases());
    EXPECT_EQ(AliasIn(layers[1]), nullptr);
    EXPECT_EQ(layers[1]->GetAliasesDescriptorBlock()->GetDescriptorCount(), 0);
}

TEST_F(Aliases, MergedDescriptorsReadThroughToTheTargetAndWriteToTheSession)
{
    // The definition's kPa differs from the channels' km/h, which shows whose unit an answer comes
    // from.
    definition->SetDisplayUnitName("kPa");
    definition->SetStringProperty(kPropDisplayName, L"Vehicle speed");
    AddLogged(layers[0], "Wheel Speed", "km/h");
    AddLogged(layers[1], "GPS Speed", "km/h");
    for (CDataLayer* layer : layers) layer->MergeAliases(profile.GetAliases());
    auto* merged = dynamic_cast<CChannelDescriptorMergedAlias*>(AliasIn(layers[0])->GetDescriptor());
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetDisplayUnitName(), "km/h");   // the target's
    tstring title;
    EXPECT_TRUE(merged->GetStringProperty(kPropDisplayName, title));
    EXPECT_EQ(title, L"Vehicle speed");                // the definition's
    EXPECT_EQ(merged->GetDataTypeName(), kFloatTypeName);

    // The new value is compared with the target's km/h, not with the definition's kPa, so nothing
    // changes and the call returns false.
    EXPECT_FALSE(merged->SetAsciiProperty(kPropDisplayUnit, "km/h"));   // what the target has
    merged->SetDisplayDPS(4);
    // Written through the first layer's descriptor, read through the second's.
    auto* other = AliasIn(layers[1])->GetDescriptor();
    EXPECT_EQ(other->GetDisplayDPS(), 4);

    // The title is made of the alias name, not the display name Vehicle speed, and the unit in
    // force.
    EXPECT_EQ(merged->GetTitle(true), L"Speed [km/h]");
    merged->SetTarget(nullptr);
    EXPECT_TRUE(merged->GetDataTypeName().empty());
    EXPECT_EQ(merged->GetDisplayUnitName(), "kPa");   // the definition again
    EXPECT_EQ(merged->GetTitle(true), L"Speed [kPa]");
}

TEST_F(Aliases, AliasChannelsPassOnDataChangesAndOutliveTheirTarget)
{
    CChannel* wheel = AddLogged(layers[0], "Wheel Speed", "km/h");
    layers[0]->MergeAliases(profile.GetAliases());
    CAliasChannel* alias = AliasIn(layers[0]);
    ASSERT_NE(alias, nullptr);
    EventRecorder observer;
    alias->Subscribe(&observer, 0xFFFFFFFF);

    // The alias reads its status from the target when asked; the change of status alone sends its
    // observers no event.
    wheel->SetStatus(kChannelValid);
    EXPECT_EQ(alias->GetStatus(), kChannelValid);
    EXPECT_EQ(observer.From(alias), 0u);
    wheel->NotifyChanged(kEventDataChanged);
    EXPECT_EQ(observer.From(alias), static_cast<DWORD>(kEventDataChanged));

    // From here the alias has no target and answers with defaults: invalid, no text, a rate of 0
    // and a non-zero result from GetDataArray.
    layers[0]->GetLoggedChannelBlock()->RemoveChannel(wheel);
    EXPECT_EQ(alias->GetTarget(), nullptr);
    EXPECT_EQ(alias->GetStatus(), kChannelInvalid);
    EXPECT_TRUE(alias->GetStatusText().empty());
    EXPECT_EQ(alias->GetRate(), 0.0);
    IDataArray* array = nullptr;
    EXPECT_NE(alias->GetDataArray(nullptr, &array), 0);
    alias->SetStatus(kChannelValid);   // no target: nothing happens
    EXPECT_EQ(alias->GetStatus(), kChannelInvalid);
    // The observer is a local and ends with the test body, while the alias lives on in the
    // fixture's layer, so the subscription has to end here.
    alias->Unsubscribe(&observer, 0);
}
