// The titles a channel view keeps between search keystrokes: a walk through
// them is the blocks' own walk narrowed to the matching titles, and it
// follows channels and whole blocks added, removed or deleted at once,
// before any notice of the change is delivered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channels/views/ChannelTitleIndex.h"
#include "channels/views/SearchWords.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DetailChannel.h"
#include "data/IChannelAction.h"

namespace {

// The walk as text: "[block" ... "]", channels by title, details marked.
struct Trace : IChannelAction {
    std::wstring declined;   // a block whose content is refused
    std::wstring text;
    // The bracket is written even for a refused block. Returning 0 keeps its channels and child
    // blocks out of the walk, but LeaveBlock still closes it, which gives "[Logged]".
    int EnterBlock(CChannelBlock* block) override
    {
        text += L"[" + block->GetName();
        const bool refused = !declined.empty() && block->GetName() == declined;
        return refused ? 0 : kVisitContents | kVisitSortedByIndex;
    }
    void VisitChannel(CChannel* channel) override { text += L" " + channel->GetTitle(false); }
    void VisitStringDetail(CChannel* channel) override { text += L" s:" + channel->GetTitle(false); }
    void VisitNumericDetail(CChannel* channel) override { text += L" n:" + channel->GetTitle(false); }
    int LeaveBlock(CChannelBlock*) override
    {
        text += L"]";
        return 0;
    }
};

class TitleIndex : public testing::Test {
protected:
    CChannelDescriptor* Descriptor(const char* name)
    {
        // Each descriptor is allocated on its own, so the pointers held by channels stay valid
        // when the vector grows.
        descriptors.push_back(std::make_unique<CChannelDescriptor>(CQualifiedName(name)));
        return descriptors.back().get();
    }
    std::unique_ptr<CChannel> Channel(const char* name) { return std::make_unique<CChannel>(Descriptor(name)); }
    static CChannelBlock* AddBlock(CChannelBlock* parent, const wchar_t* name)
    {
        return AddOwned(parent, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(nullptr, name));
    }
    // The fixture's one index serves each call, so titles kept from an earlier walk are in play in
    // the next one.
    std::wstring Walk(CChannelBlock* root, const wchar_t* search, const wchar_t* declined = L"")
    {
        Trace trace;
        trace.declined = declined;
        index.Accept(root, CSearchWords(search), &trace);
        return trace.text;
    }

    // Declared first: the channels go before their descriptors.
    std::vector<std::unique_ptr<CChannelDescriptor>> descriptors;
    // Blocks are locals of the test bodies and are destroyed before the fixture, so the index
    // outlives the blocks it has walked and must cope with that.
    CChannelTitleIndex index;
};

} // namespace

// The expected text shows that a search drops channels but keeps the brackets of blocks left with
// no match, such as [Empty] and [Status]. "ENGINE  h" finds only Engine Hours: case and the
// doubled space don't matter, and both words must match. Declining Logged also hides its child
// Status. The last case repeats the first, so a narrowed walk must not lose titles for later ones.
TEST_F(TitleIndex, WalksAsTheBlocksDoWithOnlyTheMatchingTitles)
{
    CChannelBlock root(nullptr, L"");
    auto* logged = AddBlock(&root, L"Logged");
    auto* details = AddBlock(&root, L"Details");
    root.AddBlock(std::make_unique<CChannelBlock>(nullptr, L"Empty"));
    for (const char* name : {"Oil Pressure", "Engine Speed", "Gear"}) logged->AddChannel(Channel(name));
    auto* status = AddBlock(logged, L"Status");
    status->AddChannel(Channel("Engine Flags"));
    details->AddChannel(std::make_unique<CStringDetailChannel>(Descriptor("Driver Name"), L"Ann"));
    details->AddChannel(std::make_unique<CNumericDetailChannel>(Descriptor("Engine Hours"), 12.0f, ""));

    struct Case {
        const wchar_t* search;
        const wchar_t* declined;
        const wchar_t* walk;
    } cases[] = {
        {L"", L"", L"[[Logged Oil Pressure Engine Speed Gear[Status Engine Flags]][Details s:Driver Name n:Engine Hours][Empty]]"},
        {L"eng", L"", L"[[Logged Engine Speed[Status Engine Flags]][Details n:Engine Hours][Empty]]"},
        {L"ENGINE  h", L"", L"[[Logged[Status]][Details n:Engine Hours][Empty]]"},
        {L"na", L"", L"[[Logged[Status]][Details s:Driver Name][Empty]]"},
        {L"eng", L"Logged", L"[[Logged][Details n:Engine Hours][Empty]]"},
        {L"", L"", L"[[Logged Oil Pressure Engine Speed Gear[Status Engine Flags]][Details s:Driver Name n:Engine Hours][Empty]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(&root, c.search, c.declined), c.walk) << c.search;
}

TEST_F(TitleIndex, FollowsChangesAtOnceWithoutWaitingForTheirNotices)
{
    CChannelBlock root(nullptr, L"");
    auto* logged = AddBlock(&root, L"Logged");
    logged->AddChannel(Channel("Speed"));
    // This walk makes the index take in the tree before anything changes. Without it the first
    // step would only test a fresh index.
    ASSERT_EQ(Walk(&root, L"pit"), L"[[Logged]]");

    auto held = std::make_unique<CChannelBlock>(nullptr, L"Pit");
    CChannelBlock* pit = held.get();
    pit->AddChannel(Channel("Pit Lane"));
    CChannel* speed = AddOwned(pit, &CChannelBlock::AddChannel, Channel("Pit Speed"));
    // Owns the channel between its removal and its return, so the pointer in speed stays valid for
    // the whole table.
    std::unique_ptr<CChannel> removed;
    // The steps depend on each other and must run in this order: held is emptied by attaching the
    // block and filled again by detaching it. The last step deletes the block, after which pit
    // must not be used.
    struct Step {
        const char* what;
        std::function<void()> change;
        const wchar_t* walk;
    } steps[] = {
        {"block added", [&] { logged->AddBlock(std::move(held)); }, L"[[Logged[Pit Pit Lane Pit Speed]]]"},
        {"channel removed", [&] { removed = pit->RemoveChannel(speed); }, L"[[Logged[Pit Pit Lane]]]"},
        {"channel added back", [&] { pit->AddChannel(std::move(removed)); }, L"[[Logged[Pit Pit Lane Pit Speed]]]"},
        {"block detached", [&] { held = logged->RemoveBlock(pit); }, L"[[Logged]]"},
        {"block attached again", [&] { logged->AddBlock(std::move(held)); }, L"[[Logged[Pit Pit Lane Pit Speed]]]"},
        {"blocks deleted", [&] { logged->RemoveAllBlocks(); }, L"[[Logged]]"},
    };
    // No messages are pumped between a change and the walk, so the result can't come from a
    // delivered notice.
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Walk(&root, L"pit"), step.walk) << step.what;
    }
}

TEST_F(TitleIndex, ForgetsABlockThatGoesAway)
{
    // Allocated by hand so that the block can be deleted in the middle of the test, while the
    // index still remembers it.
    auto* root = new CChannelBlock(nullptr, L"Gone");
    root->AddChannel(Channel("Speed"));
    EXPECT_EQ(Walk(root, L""), L"[Gone Speed]");
    delete root;
    // A new block, likely at the same address, is walked afresh.
    CChannelBlock other(nullptr, L"Other");
    other.AddChannel(Channel("Gear"));
    // Titles kept under the old address would show here as Speed instead of Gear.
    EXPECT_EQ(Walk(&other, L""), L"[Other Gear]");
    // The index's end must not reach for the block that went away.
}
