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
    int LeaveBlock(CChannelBlock*) override
    {
        trace += L"]";
        return 7;
    }
};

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
        m_descriptors.push_back(std::make_unique<CChannelDescriptor>(CQualifiedName(name)));
        return m_descriptors.back().get();
    }
    CChannel* Channel(const char* name) { return new CChannel(Descriptor(name)); }

    std::vector<std::unique_ptr<CChannelDescriptor>> m_descriptors;
};

TEST_F(ChannelModel, BlocksHoldChannelsOnceAndNumberThemInOrderOfAddition)
{
    CChannelBlock block(nullptr, L"Logged");
    CChannelBlock other(nullptr, L"Other");
    CChannel* a = Channel("A");
    CChannel* b = Channel("B");
    ASSERT_TRUE(block.AddChannel(a));
    ASSERT_TRUE(block.AddChannel(b));
    EXPECT_EQ(a->GetIndex(), 0);
    EXPECT_EQ(b->GetIndex(), 1);
    EXPECT_FALSE(block.AddChannel(a));
    EXPECT_FALSE(other.AddChannel(a));
    EXPECT_FALSE(other.RemoveChannel(a));
    EXPECT_FALSE(block.AddChannel(nullptr));

    // Ids are distinct in a block, whatever their letter case.
    std::unique_ptr<CChannel> twin(Channel("a"));
    EXPECT_FALSE(block.AddChannel(twin.get()));
    EXPECT_EQ(twin->GetChannelBlock(), nullptr);

    ASSERT_TRUE(block.RemoveChannel(a));
    EXPECT_EQ(a->GetChannelBlock(), nullptr);
    EXPECT_EQ(a->GetIndex(), 0);
    CChannel* c = Channel("C");
    ASSERT_TRUE(block.AddChannel(c));
    EXPECT_EQ(c->GetIndex(), 1);   // the count before the addition, as B's
    delete a;

    CChannel* found = nullptr;
    EXPECT_TRUE(block.GetChannel(1, &found));
    EXPECT_FALSE(block.GetChannel(2, &found));
    EXPECT_EQ(block.GetChannelCount(), 2);
}

TEST_F(ChannelModel, LookUpsWalkTheTreeAndIgnoreLetterCase)
{
    CChannelBlock root(nullptr, L"");
    auto* maths = new CChannelBlock(nullptr, L"Maths");
    auto* local = new CChannelBlock(nullptr, L"Local");
    auto* logged = new CChannelBlock(nullptr, L"Logged");
    ASSERT_TRUE(root.AddBlock(maths));
    ASSERT_TRUE(maths->AddBlock(local));
    ASSERT_TRUE(root.AddBlock(logged));
    EXPECT_FALSE(logged->AddBlock(local));
    CChannel* inLocal = Channel("Lap Time");
    CChannel* inLogged = Channel("Lap Time");
    local->AddChannel(inLocal);
    logged->AddChannel(inLogged);

    CChannel* found = nullptr;
    ASSERT_TRUE(root.FindChannel(CQualifiedName("LAP TIME"), &found));
    EXPECT_EQ(found, inLocal);   // the first child in list order wins
    EXPECT_FALSE(root.FindChannel(CQualifiedName("Speed"), &found));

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
    EXPECT_EQ(collected, (std::vector<CChannelBlock*>{&root, maths, local, logged}));
}

TEST_F(ChannelModel, VisitsFollowTheActionsFlags)
{
    CChannelBlock root(nullptr, L"Root");
    auto* child = new CChannelBlock(nullptr, L"Child");
    root.AddBlock(child);
    for (const char* name : {"C", "A", "B"}) root.AddChannel(Channel(name));
    child->AddChannel(Channel("D"));

    VisitRecorder sorted;
    EXPECT_EQ(root.Accept(&sorted), 7);
    EXPECT_EQ(sorted.trace, L"[Root C A B[Child D]]");
    VisitRecorder nothing;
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

    CChannel* speed = Channel("Speed");
    speed->Subscribe(&channelObserver, 0xFFFFFFFF);
    ASSERT_TRUE(logged->AddChannel(speed));
    EXPECT_EQ(rootObserver.From(rootBlock), 0x4100u);

    rootObserver.Clear();
    speed->SetStatus(kChannelValid);
    EXPECT_EQ(channelObserver.From(speed), static_cast<DWORD>(kEventStatusChanged));
    EXPECT_EQ(rootObserver.From(rootBlock), 0u);   // status stays with the channel

    channelObserver.Clear();
    speed->SetStatusText(L"fine");
    speed->SetStatus(kChannelValid);
    EXPECT_EQ(speed->GetStatusText(), L"fine");
    speed->SetIndex(speed->GetIndex());
    speed->NotifyChanged(0);
    EXPECT_EQ(channelObserver.From(speed), 0u);

    speed->SetIndex(5);
    EXPECT_EQ(channelObserver.From(speed), static_cast<DWORD>(kEventDisplayChanged));
    EXPECT_EQ(rootObserver.From(rootBlock), 0x500u);

    rootObserver.Clear();
    ASSERT_TRUE(logged->RemoveChannel(speed));
    EXPECT_EQ(rootObserver.From(rootBlock), 0x8100u);
    speed->Unsubscribe(&channelObserver, 0);
    delete speed;
    rootBlock->Unsubscribe(&rootObserver, 0);
}

// A whole block added or removed adds or removes its channels: the chain
// hears it as it hears channels, and the revision moves at once, before any
// notice is delivered.
TEST_F(ChannelModel, WholeBlocksAddedOrRemovedAreHeardAndMoveTheRevision)
{
    CChannelBlock root(nullptr, L"");
    auto* logged = new CChannelBlock(nullptr, L"Logged");
    ASSERT_TRUE(root.AddBlock(logged));
    EventRecorder observer;
    root.Subscribe(&observer, 0xFFFFFFFF);

    auto* group = new CChannelBlock(nullptr, L"Group");
    group->AddChannel(Channel("Speed"));
    auto* inner = new CChannelBlock(nullptr, L"Inner");
    group->AddBlock(inner);

    struct Step {
        const char* what;
        std::function<bool()> change;
        bool changes;
        DWORD heard;
    } steps[] = {
        {"add under a child", [&] { return logged->AddBlock(group); }, true, 0x4100},
        {"add again", [&] { return logged->AddBlock(group); }, false, 0},
        {"remove from the wrong parent", [&] { return root.RemoveBlock(group); }, false, 0},
        {"remove", [&] { return logged->RemoveBlock(group); }, true, 0x8100},
        {"add back", [&] { return logged->AddBlock(group); }, true, 0x4100},
        {"a grandchild's channel", [&] { return inner->AddChannel(Channel("Gear")); }, true, 0x4100},
        {"delete every child", [&] { logged->RemoveAllBlocks(); return true; }, true, 0x8100},
        {"delete none", [&] { logged->RemoveAllBlocks(); return true; }, false, 0},
    };
    for (const Step& step : steps) {
        observer.Clear();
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
        channel.SetAttachment(&first);
        EXPECT_EQ(releases, 0);
        channel.SetAttachment(&second);
        EXPECT_EQ(releases, 1);
    }
    EXPECT_EQ(releases, 2);
}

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
    EXPECT_TRUE(IsChannelNameChar(L'_'));
    EXPECT_TRUE(IsChannelNameChar(L'\''));
    EXPECT_FALSE(IsChannelNameChar(L'#'));
}
