/*
 * Checks the tree of channel blocks: who owns a channel or block, how indexes are given, how
 * look-ups and visits walk the tree, and which events and revisions a change causes. The helpers
 * make failures easy to read: one action writes its visit as text, and a channel and an attachment
 * count their own end. The fixture keeps the descriptors, so each test builds its blocks locally
 * and lets them go before the descriptors do.
 */
#include "ModelTestSupport.h"

#include <functional>
#include <string>

#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/IChannelAction.h"

namespace {

// Records the visit as a text: "[block" ... "]" with channel names between.
struct VisitRecorder : IChannelAction {
    // A test changes the flags before Accept to steer what the block shows to the action.
    int flags = kVisitContents | kVisitSortedByIndex;
    std::wstring trace;
    int EnterBlock(CChannelBlock* block) override
    {
        trace += L"[" + block->GetName();
        return flags;
    }
    void VisitChannel(CChannel* channel) override { trace += L" " + channel->GetTitle(false); }
    void VisitStringDetail(CChannel* channel) override { trace += L" s:" + channel->GetTitle(false); }
    void VisitNumericDetail(CChannel* channel) override { trace += L" n:" + channel->GetTitle(false); }
    // The 7 is an arbitrary mark: a test expects it back from Accept, which shows that the result
    // of LeaveBlock is passed on.
    int LeaveBlock(CChannelBlock*) override
    {
        trace += L"]";
        return 7;
    }
};

// Counts its own deletion.
struct CountedChannel : CChannel {
    // Points to a counter of the test, which must outlive the channel because the destructor
    // writes to it.
    int* deletions;
    CountedChannel(CChannelDescriptor* descriptor, int* counter) : CChannel(descriptor), deletions(counter) {}
    ~CountedChannel() override { ++*deletions; }
};

// Release only counts and deletes nothing, so a blob can live on the test's stack and be released
// more than once without harm.
struct CountingBlob : CChannel::IBlob {
    int* releases;
    explicit CountingBlob(int* counter) : releases(counter) {}
    void Release() override { ++*releases; }
};

} // namespace

class ChannelModel : public ModelTest {
protected:
    // Descriptors outlive the channels made on them.
    CChannelDescriptor* Descriptor(const char* name)
    {
        // Each descriptor has its own allocation, so the pointers handed out stay good when the
        // vector grows.
        m_descriptors.push_back(std::make_unique<CChannelDescriptor>(CQualifiedName(name)));
        return m_descriptors.back().get();
    }
    std::unique_ptr<CChannel> Channel(const char* name) { return std::make_unique<CChannel>(Descriptor(name)); }
    // Adds a new channel of the name and hands it back for the test to look at.
    CChannel* Add(CChannelBlock& block, const char* name)
    {
        // Gives null when the block refuses the channel, as it does for a name it already holds.
        return AddOwned(&block, &CChannelBlock::AddChannel, Channel(name));
    }

    std::vector<std::unique_ptr<CChannelDescriptor>> m_descriptors;
};

TEST_F(ChannelModel, BlocksHoldChannelsOnceAndNumberThemInOrderOfAddition)
{
    CChannelBlock block(nullptr, L"Logged");
    CChannelBlock other(nullptr, L"Other");
    CChannel* a = Add(block, "A");
    CChannel* b = Add(block, "B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetIndex(), 0);
    EXPECT_EQ(b->GetIndex(), 1);
    // Removing from a block that does not hold the channel gives back nothing and leaves the
    // channel where it is.
    EXPECT_FALSE(other.RemoveChannel(a));
    EXPECT_FALSE(block.AddChannel(nullptr));

    // Ids are distinct in a block, whatever their letter case.
    EXPECT_FALSE(Add(block, "a"));

    const std::unique_ptr<CChannel> removed = block.RemoveChannel(a);
    ASSERT_EQ(removed.get(), a);
    // Removal clears the link to the block but keeps the index the channel had.
    EXPECT_EQ(a->GetChannelBlock(), nullptr);
    EXPECT_EQ(a->GetIndex(), 0);
    CChannel* c = Add(block, "C");
    ASSERT_TRUE(c);
    // With A gone the block holds one channel, so C gets index 1, the same as B. An index is
    // therefore not unique after a removal.
    EXPECT_EQ(c->GetIndex(), 1);   // the count before the addition, as B's

    CChannel* found = nullptr;
    // The position asked for here is a place in the block, not the channel's own index: B and C
    // both have index 1, yet places 0 and 1 are the valid ones and 2 is past the end.
    EXPECT_TRUE(block.GetChannel(1, &found));
    EXPECT_FALSE(block.GetChannel(2, &found));
    EXPECT_EQ(block.GetChannelCount(), 2);
}

// A block deletes what it refuses and what it holds when it goes; a removal
// hands the channel or block back alive.
TEST_F(ChannelModel, BlocksOwnTheirChannelsAndChildren)
{
    // Seven counted channels are made in all: Speed, its refused twin, Gear, Throttle, Brake,
    // Clutch and Steer. The counter has to reach 7 exactly, so a leak or a double deletion would
    // show.
    int deletions = 0;
    auto counted = [&](const char* name) { return std::make_unique<CountedChannel>(Descriptor(name), &deletions); };
    // Both holders are declared outside the inner scope, so what was removed from the root
    // outlives it.
    std::unique_ptr<CChannel> removed;
    std::unique_ptr<CChannelBlock> detached;
    {
        CChannelBlock root(nullptr, L"Root");
        auto* child = AddOwned(&root, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Child"));
        CChannel* speed = AddOwned(&root, &CChannelBlock::AddChannel, counted("Speed"));
        ASSERT_TRUE(child && speed);
        EXPECT_FALSE(root.AddChannel(counted("SPEED")));
        EXPECT_EQ(deletions, 1);   // the refused twin

        child->AddChannel(counted("Gear"));
        auto* grandchild = AddOwned(child, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Deep"));
        grandchild->AddChannel(counted("Throttle"));
        removed = root.RemoveChannel(speed);
        EXPECT_EQ(removed.get(), speed);
        detached = root.RemoveBlock(child);
        ASSERT_EQ(detached.get(), child);
        EXPECT_EQ(child->GetParent(), nullptr);
        // Neither removal deletes anything: Speed now belongs to the test, and Gear and Throttle
        // went along with the detached child.
        EXPECT_EQ(deletions, 1);

        root.AddChannel(counted("Brake"));
        root.AddChannel(counted("Clutch"));
        root.RemoveAllChannels();
        // Brake and Clutch are added to the refused twin: 1 + 2 = 3.
        EXPECT_EQ(deletions, 3);
        root.AddChannel(counted("Steer"));
    }
    EXPECT_EQ(deletions, 4);   // the block took its last channel along
    detached.reset();
    EXPECT_EQ(deletions, 6);   // the detached block, its channel and its child's
    removed.reset();
    EXPECT_EQ(deletions, 7);
}

TEST_F(ChannelModel, LookUpsWalkTheTreeAndIgnoreLetterCase)
{
    // The root has an empty name, which is left out of the qualified names checked below.
    CChannelBlock root(nullptr, L"");
    auto* maths = AddOwned(&root, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Maths"));
    auto* local = AddOwned(maths, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Local"));
    auto* logged = AddOwned(&root, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Logged"));
    ASSERT_TRUE(maths && local && logged);
    EXPECT_FALSE(root.AddBlock(nullptr));
    CChannel* inLocal = Add(*local, "Lap Time");
    Add(*logged, "Lap Time");

    CChannel* found = nullptr;
    ASSERT_TRUE(root.FindChannel(CQualifiedName("LAP TIME"), &found));
    // Maths comes before Logged, and the search goes down into Local before it turns to Logged, so
    // the channel two levels down is found first.
    EXPECT_EQ(found, inLocal);   // the first child in list order wins
    EXPECT_FALSE(root.FindChannel(CQualifiedName("Speed"), &found));

    // A path may start with the name of the block asked or with one of its children, and a colon
    // at the end is ignored. Unlike channel names, block names must match in letter case, and a
    // block further down is not found by its bare name: the root does not find "Local", but Maths
    // does.
    struct Case {
        CChannelBlock* from;
        const wchar_t* path;
        CChannelBlock* expected;   // null: not found
    } cases[] = {
        {&root, L"", &root},         {&root, L"Maths", maths},   {&root, L"Maths:Local", local},
        {&root, L"Maths:", maths},   {maths, L"Maths", maths},   {maths, L"Local", local},
        {&root, L"maths", nullptr},  {&root, L"Local", nullptr}, {&root, L"Maths:Nothing", nullptr},
    };
    for (const Case& c : cases) {
        CChannelBlock* block = nullptr;
        EXPECT_EQ(c.from->FindBlock(c.path, &block), c.expected != nullptr) << c.path;
        if (c.expected) {
            EXPECT_EQ(block, c.expected) << c.path;
        }
    }
    EXPECT_EQ(local->GetQualifiedName(), L"Maths:Local");
    EXPECT_EQ(maths->GetQualifiedName(), L"Maths");
    EXPECT_EQ(local->GetDepth(), 2);
    EXPECT_EQ(inLocal->GetBlockPath(), L"Maths:Local");

    std::vector<CChannelBlock*> collected;
    root.CollectBlocks(collected);
    // Each block comes before its children, and children come in the order they were added.
    EXPECT_EQ(collected, (std::vector<CChannelBlock*>{&root, maths, local, logged}));
}

TEST_F(ChannelModel, VisitsFollowTheActionsFlags)
{
    CChannelBlock root(nullptr, L"Root");
    auto* child = AddOwned(&root, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Child"));
    // The names are added out of alphabetical order, so the trace can tell sorting by index (C A
    // B) from sorting by name (A B C).
    for (const char* name : {"C", "A", "B"}) root.AddChannel(Channel(name));
    child->AddChannel(Channel("D"));

    VisitRecorder sorted;
    EXPECT_EQ(root.Accept(&sorted), 7);
    // The channels of a block are visited before its child blocks.
    EXPECT_EQ(sorted.trace, L"[Root C A B[Child D]]");
    VisitRecorder nothing;
    // Without flags the block is still entered and left, but neither its channels nor its children
    // are shown.
    nothing.flags = 0;
    root.Accept(&nothing);
    EXPECT_EQ(nothing.trace, L"[Root]");
}

TEST_F(ChannelModel, ChannelEventsReachTheirObserversAndTheBlockChain)
{
    CDataLayer layer(L"");
    CChannelBlock* rootBlock = layer.GetChannelBlock();
    CChannelBlock* logged = layer.GetLoggedChannelBlock();
    EventRecorder rootObserver, channelObserver;
    rootBlock->Subscribe(&rootObserver, 0xFFFFFFFF);

    // The channel is made and observed before it is added; the raw pointer is kept because the
    // block takes over ownership.
    std::unique_ptr<CChannel> made = Channel("Speed");
    CChannel* speed = made.get();
    speed->Subscribe(&channelObserver, 0xFFFFFFFF);
    ASSERT_TRUE(logged->AddChannel(std::move(made)));
    // The channel goes into the logged block, yet the event arrives as coming from the root block,
    // because each change is passed up the chain.
    EXPECT_EQ(rootObserver.From(rootBlock), 0x4100u);

    rootObserver.Clear();
    speed->SetStatus(kChannelValid);
    EXPECT_EQ(channelObserver.From(speed), static_cast<DWORD>(kEventStatusChanged));
    EXPECT_EQ(rootObserver.From(rootBlock), 0u);   // status stays with the channel

    channelObserver.Clear();
    // None of these four calls may raise an event on the channel: a new status text, the status
    // and the index it already has, and a notice with no flags.
    speed->SetStatusText(L"fine");
    speed->SetStatus(kChannelValid);
    EXPECT_EQ(speed->GetStatusText(), L"fine");
    speed->SetIndex(speed->GetIndex());
    speed->NotifyChanged(0);
    EXPECT_EQ(channelObserver.From(speed), 0u);

    // A real change of index is heard twice, by the channel's own observer and through the chain
    // by the root's.
    speed->SetIndex(5);
    EXPECT_EQ(channelObserver.From(speed), static_cast<DWORD>(kEventDisplayChanged));
    EXPECT_EQ(rootObserver.From(rootBlock), 0x500u);

    rootObserver.Clear();
    made = logged->RemoveChannel(speed);
    ASSERT_EQ(made.get(), speed);
    EXPECT_EQ(rootObserver.From(rootBlock), 0x8100u);
    // The observers are locals, and rootObserver is destroyed before the layer, so both are taken
    // off while everything still lives.
    speed->Unsubscribe(&channelObserver, 0);
    rootBlock->Unsubscribe(&rootObserver, 0);
}

// A whole block added or removed adds or removes its channels: the chain
// hears it as it hears channels, and the revision moves at once, before any
// notice is delivered.
TEST_F(ChannelModel, WholeBlocksAddedOrRemovedAreHeardAndMoveTheRevision)
{
    CChannelBlock root(nullptr, L"");
    auto* logged = AddOwned(&root, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Logged"));
    ASSERT_TRUE(logged);
    EventRecorder observer;
    root.Subscribe(&observer, 0xFFFFFFFF);

    // The group gets its channel before it joins the tree, so adding it brings a channel along in
    // one step.
    auto held = std::make_unique<CChannelBlock>(nullptr, L"Group");
    CChannelBlock* group = held.get();
    group->AddChannel(Channel("Speed"));
    auto* inner = AddOwned(group, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, L"Inner"));

    // The steps depend on their order: each works on the tree the one before left. "remove" puts
    // the group back into held, which "add back" then moves in again. After "delete every child"
    // the group and inner pointers are dead, so the last step uses logged only.
    struct Step {
        const char* what;
        // The lambdas capture by reference because held can only be moved, and std::function needs
        // a target that can be copied.
        std::function<bool()> change;
        bool changes;
        DWORD heard;
    } steps[] = {
        {"add under a child", [&] { return logged->AddBlock(std::move(held)); }, true, 0x4100},
        {"add nothing", [&] { return logged->AddBlock(nullptr); }, false, 0},
        {"remove from the wrong parent", [&] { return root.RemoveBlock(group) != nullptr; }, false, 0},
        {"remove", [&] { return (held = logged->RemoveBlock(group)) != nullptr; }, true, 0x8100},
        {"add back", [&] { return logged->AddBlock(std::move(held)); }, true, 0x4100},
        {"a grandchild's channel", [&] { return inner->AddChannel(Channel("Gear")); }, true, 0x4100},
        {"delete every child", [&] { logged->RemoveAllBlocks(); return true; }, true, 0x8100},
        {"delete none", [&] { logged->RemoveAllBlocks(); return true; }, false, 0},
    };
    for (const Step& step : steps) {
        observer.Clear();
        // Revisions are compared with the value just before the step, so only the fact that they
        // moved counts, not by how much. Root and logged must both move, since a change below
        // counts for each block above it.
        const unsigned rootBefore = root.GetRevision();
        const unsigned loggedBefore = logged->GetRevision();
        step.change();
        EXPECT_EQ(root.GetRevision() != rootBefore, step.changes) << step.what;
        EXPECT_EQ(logged->GetRevision() != loggedBefore, step.changes) << step.what;
        EXPECT_EQ(observer.From(&root), step.heard) << step.what;
    }
    root.Unsubscribe(&observer, 0);
}

TEST_F(ChannelModel, NewChannelsAreInvalidEnabledAndReleaseTheirAttachmentOnce)
{
    int releases = 0;
    // The blobs are declared outside the scope of the channel because its destructor still calls
    // Release on the one it holds.
    CountingBlob first(&releases), second(&releases);
    {
        CChannel channel(Descriptor("Gear"));
        EXPECT_EQ(channel.GetStatus(), kChannelInvalid);
        EXPECT_TRUE(channel.GetStatusText().empty());
        EXPECT_TRUE(channel.IsEnabled());
        EXPECT_EQ(channel.GetTypeId(), 5);
        IDataArray* array = nullptr;
        EXPECT_NE(channel.GetDataArray(nullptr, &array), 0);
        channel.SetAttachment(&first);
        // Setting the attachment it already has must not release it, or the channel would keep a
        // blob that is gone.
        channel.SetAttachment(&first);
        EXPECT_EQ(releases, 0);
        channel.SetAttachment(&second);
        // Replacing the attachment releases the first blob; the second is released when the
        // channel goes, which makes 2.
        EXPECT_EQ(releases, 1);
    }
    EXPECT_EQ(releases, 2);
}

// Blanks at the start are dropped and a run of blanks becomes one, but a single blank at the end
// stays. Round brackets turn into apostrophes, and "#" vanishes.
TEST(ChannelNames, CleaningKeepsLettersDigitsAndOneBlank)
{
    struct Case {
        const wchar_t* logged;
        const wchar_t* clean;
    } cases[] = {
        {L"  Oil (Pres)", L"Oil 'Pres'"},
        {L"Wheel_Spd  FL", L"WheelSpd FL"},
        {L"Temp #2", L"Temp 2"},
        {L"Speed ", L"Speed "},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanChannelName(c.logged), c.clean) << c.logged;
    // The underscore counts as a name character here although cleaning removes it: "Wheel_Spd  FL"
    // becomes "WheelSpd FL". The two functions do not accept the same set.
    EXPECT_TRUE(IsChannelNameChar(L'_'));
    EXPECT_TRUE(IsChannelNameChar(L'\''));
    EXPECT_FALSE(IsChannelNameChar(L'#'));
}
