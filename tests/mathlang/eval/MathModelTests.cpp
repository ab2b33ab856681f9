// Maths blocks and items: visiting order, item lists, generated scripts,
// events, channel building and orphaned descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathScaleOffset.h"

namespace {

// Records the visits as a text.
class VisitLog : public IMathsAction, public IMathConstantsAction, public IMathItemsAction {
public:
    // Handing out this same object for constants and items puts all the callbacks into one text,
    // so the order between blocks, constants and items can be checked, not just the order within
    // each kind.
    IMathConstantsAction* GetConstantsAction() override { return this; }
    IMathItemsAction* GetItemsAction() override { return this; }
    // The bracket opened here is closed only by EndBlock, so a child visited inside its parent
    // shows up as a nested "<...>".
    void BeginBlock(CMathBlock* block) override { text += "<" + ToUtf8(block->GetName()) + " "; }
    void EndBlock(CMathBlock*) override { text += ">"; }
    bool BeginMathConstants() override { return Add("C["); }
    void VisitMathConstant(CMathConstant* constant) override { Add(constant->GetName() + " "); }
    void EndMathConstants() override { Add("] "); }
    bool Begin() override { return Add("I["); }
    void End() override { Add("] "); }
    bool VisitExpression(CMathExpression* item) override { return Add(std::string("e:") + item->GetName().GetNameA() + " "); }
    bool VisitScaleOffset(CMathScaleOffset* item) override { return Add(std::string("s:") + item->GetName().GetNameA() + " "); }
    bool VisitFilter(CMathFilter* item) override { return Add(std::string("f:") + item->GetName().GetNameA() + " "); }

    std::string text;

private:
    // Returns true so that the callbacks with a bool result can append and answer in one
    // statement; with that answer the walk goes on into the lists and their items.
    bool Add(const std::string& part)
    {
        text += part;
        return true;
    }
};

// A data block that can be given numeric descriptors by name, since an item gets a channel only
// when its output name has a descriptor.
class DescribedBlock : public CDataBlock {
public:
    void Describe(const char* name)
    {
        GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
    }
};

// The caller owns the returned filter and must either put it in a list through a unique_ptr or
// delete it.
CMathFilter* Filter(const char* name, const char* unit)
{
    auto filter = new CMathFilter();
    filter->SetName(CQualifiedName(name));
    filter->SetUnit(unit);
    return filter;
}

}  // namespace

class MathModel : public testing::Test {};

TEST_F(MathModel, VisitsConstantsListsAndChildrenInOrder)
{
    CMathBlock root(nullptr, L"Root");
    // Added as b, then A, so a log in order of insertion would read "C[b A ]" and fail the check
    // below.
    root.GetConstants().AddConstant(std::make_unique<CMathConstant>("b", "1", "Vexlo.Float", ""));
    root.GetConstants().AddConstant(std::make_unique<CMathConstant>("A", "1", "Vexlo.Float", ""));
    // The filter goes in before the expressions but is logged after them: the block fixes the
    // order of its lists, not the order in which they were filled.
    root.GetFilters().AddItem(std::unique_ptr<CMathItem>(Filter("F", "m")));
    root.GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("E1"), "1"));
    root.GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("E2"), "2"));
    auto child = new CMathBlock(nullptr, L"Child");
    child->GetFilters().AddItem(std::unique_ptr<CMathItem>(Filter("G", "m")));
    root.AddChildBlock(child);
    VisitLog log;
    root.Accept(&log);
    // Key order for constants; one Begin/End per non-empty list.
    EXPECT_EQ(log.text, "<Root C[A b ] I[e:E1 e:E2 ] I[f:F ] <Child I[f:G ] >>");
    // A block that is already a child is refused, so it cannot be listed, and later deleted,
    // twice.
    EXPECT_FALSE(root.AddChildBlock(child));
    // Removal clears the parent link and gives ownership back, which is why the test deletes the
    // child itself.
    EXPECT_TRUE(root.RemoveChildBlock(child));
    EXPECT_EQ(child->GetParent(), nullptr);
    delete child;
}

TEST_F(MathModel, ListsMoveAndHandBackTheirItems)
{
    CMathBlock block(nullptr, L"B");
    CMathItemList& list = block.GetExpressions();
    CMathExpression* first = list.AddItem(std::make_unique<CMathExpression>(CQualifiedName("One"), "1"));
    CMathExpression* second = list.AddItem(std::make_unique<CMathExpression>(CQualifiedName("Two"), "2"));
    EXPECT_EQ(list.GetCount(), 2);
    // With two items, index 0 has nowhere to go up and index 1 nowhere to go down; both moves
    // report false and leave the order alone.
    EXPECT_FALSE(first->MoveUp());
    EXPECT_FALSE(second->MoveDown());
    EXPECT_TRUE(second->MoveUp());
    EXPECT_EQ(list.IndexOf(second), 0);
    // Valid indices are 0 and 1 here; one past the end and a negative index both give null.
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(block.GetFilters().RemoveItem(first), nullptr);   // another list's item
    EXPECT_EQ(first->GetBlock(), &block);
    // Ownership passes to this pointer, which keeps the item alive to the end of the test, so the
    // later calls through the raw pointer are still valid.
    const std::unique_ptr<IMathBase> removed = first->Remove();
    EXPECT_EQ(removed.get(), static_cast<IMathBase*>(first));
    EXPECT_EQ(first->GetList(), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    // An item that is in no list gives null, so a second removal cannot create a second owner.
    EXPECT_EQ(first->Remove(), nullptr);
}

TEST_F(MathModel, GeneratedScriptsFollowTheSettings)
{
    auto filter = Filter("Speed", "km/h");
    filter->SetUseTime(true);
    // The script shows seconds with three decimals: 500 ms becomes 0.500, in the name suffix as
    // well.
    filter->SetTimeMs(500);
    EXPECT_EQ(filter->GetScript(), "smooth('Speed'[km/h], 0.500)");
    EXPECT_EQ(filter->GetNameSuffix(), L"f0.500");
    // With time off the sample count is used instead, written as a whole number without decimals.
    filter->SetUseTime(false);
    filter->SetSamples(5);
    EXPECT_EQ(filter->GetScript(), "smooth('Speed'[km/h], 5)");
    EXPECT_EQ(filter->GetNameSuffix(), L"f5");
    // A filter's script is made from its settings, so text set from outside has no effect on it.
    filter->SetScript("something else");
    EXPECT_EQ(filter->GetScript(), "smooth('Speed'[km/h], 5)");
    delete filter;

    // A new item scales by 1 and offsets by 0, so it passes its input through unchanged.
    CMathScaleOffset scaled;
    scaled.SetName(CQualifiedName("Speed"));
    scaled.SetUnit("km/h");
    EXPECT_EQ(scaled.GetScript(), "('Speed'[km/h] * 1.000000) + 0.000000");

    // The carriage return, line feed and tab each become one space, which gives the three spaces
    // before the 2.
    CMathExpression multiline(CQualifiedName("M"), "1 +\r\n\t2");
    EXPECT_EQ(multiline.GetDisplayText(), L"1 +   2");
}

TEST_F(MathModel, ItemEventsClimbToTheRoot)
{
    CMathBlock root(nullptr, L"Root");
    auto child = new CMathBlock(nullptr, L"Child");
    root.AddChildBlock(child);
    EventRecorder recorder;
    // The mask has all bits set, so no kind of event is filtered out; the recorder keeps the
    // events apart by the block that sent them.
    root.Subscribe(&recorder, 0xFFFFFFFF);
    child->Subscribe(&recorder, 0xFFFFFFFF);
    auto item = new CMathExpression(CQualifiedName("E"), "1");
    child->GetExpressions().AddItem(std::unique_ptr<CMathItem>(item));
    EXPECT_TRUE(recorder.From(child) & kMathItemAdded);
    EXPECT_TRUE(recorder.From(&root) & kMathItemAdded);
    // Forgets the events of the addition, so that what is found next can only come from
    // NotifyChanged.
    recorder.Clear();
    item->NotifyChanged();
    EXPECT_TRUE(recorder.From(&root) & kMathItemChanged);
    // The recorder is declared after root and so is destroyed first; unsubscribing keeps the
    // blocks from holding a dead subscriber.
    root.Unsubscribe(&recorder, 0xFFFFFFFF);
    child->Unsubscribe(&recorder, 0xFFFFFFFF);
}

TEST_F(MathModel, BuildsChannelsForDescribedActiveItemsAndDropsOrphans)
{
    // Declared before the maths block that points to it, so it is destroyed after that block.
    DescribedBlock data;
    data.Describe("Shown");
    data.Describe("Hidden");
    data.Describe("Old");
    CMathBlock block(&data, L"Maths");
    auto shown = new CMathExpression(CQualifiedName("Shown"), "1");
    auto hidden = new CMathExpression(CQualifiedName("Hidden"), "2");
    // Covers an item that has a descriptor but is switched off; "Undescribed" is the opposite
    // case, active but without a descriptor. Neither gets a channel, which leaves one channel from
    // three items.
    hidden->SetActive(false);
    block.GetExpressions().AddItem(std::unique_ptr<CMathItem>(shown));
    block.GetExpressions().AddItem(std::unique_ptr<CMathItem>(hidden));
    block.GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("Undescribed"), "3"));

    CChannelDescriptorBlock descriptors(&data, L"Local");
    CChannelBlock channels(nullptr, L"Local");
    block.BuildChannels(&descriptors, &channels);
    EXPECT_EQ(descriptors.GetDescriptorMap().size(), 3u);
    EXPECT_EQ(channels.GetChannelCount(), 1);
    CChannel* channel = nullptr;
    ASSERT_TRUE(channels.FindChannel(CQualifiedName("Shown"), &channel));
    auto maths = dynamic_cast<CMathChannel*>(channel);
    ASSERT_NE(maths, nullptr);
    EXPECT_EQ(maths->GetItem(), shown);
    // Building only ties the channel to its item; no data has been asked for, so there is no
    // result yet.
    EXPECT_EQ(maths->GetStatus(), kMathNoResult);
    EXPECT_EQ(shown->GetResults(nullptr).size(), 1u);
    EXPECT_TRUE(hidden->GetResults(nullptr).empty());

    // A block with children builds only the children, one block each.
    auto child = new CMathBlock(&data, L"File");
    child->GetExpressions().AddItem(std::make_unique<CMathExpression>(CQualifiedName("Old"), "4"));
    block.AddChildBlock(child);
    block.BuildChannels(&descriptors, &channels);
    EXPECT_EQ(channels.GetBlockCount(), 1);
    CChannelBlock* built = nullptr;
    ASSERT_TRUE(channels.FindBlock(L"File", &built));
    // The channel pointer may be null when only its presence matters.
    EXPECT_TRUE(built->FindChannel(CQualifiedName("Old"), nullptr));

    // No item of this block makes "Old" (its child's does not count here).
    EventRecorder recorder;
    block.Subscribe(&recorder, 0xFFFFFFFF);
    // Removes descriptors that no item of the block names. "Hidden" stays because an inactive item
    // still counts as its maker.
    block.CollectChannelDescriptors();
    EXPECT_FALSE(data.GetDescriptorBlock()->FindDescriptor(CQualifiedName("Old"), nullptr));
    EXPECT_TRUE(data.GetDescriptorBlock()->FindDescriptor(CQualifiedName("Hidden"), nullptr));
    EXPECT_TRUE(recorder.From(&block) & kMathItemChanged);
    recorder.Clear();
    // Nothing is left to drop the second time, so no event is sent: the change is announced only
    // when the descriptors really changed.
    block.CollectChannelDescriptors();
    EXPECT_EQ(recorder.From(&block), 0u);
    block.Unsubscribe(&recorder, 0xFFFFFFFF);
}
