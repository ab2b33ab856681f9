// The channel browser over a real log: nested bold folders, the list with
// its images and one row per name, the searches, the three presentations,
// and the options that add the details and setup-sheet channels.
#include <functional>
#include <set>

#include "ChannelTestLog.h"
#include "ViewTestSupport.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelTreeView.h"
#include "channels/views/ChannelView.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "display/TestHost.h"
#include "ui/actions/VxlAction.h"

namespace {

// Ids of the view's actions, as passed to ExecuteAction and FindAction.
constexpr int kCategoryLogged = 1816;
constexpr int kListAlphabetic = 1817;

// Opens the log first and then a channel view on its main layer, inside a host window. Teardown
// runs the other way round: the view goes before its host, and both go before the log whose
// channels the view shows.
class ChannelViewTest : public ChannelLogTest {
protected:
    void SetUp() override
    {
        ChannelLogTest::SetUp();
        host = CreateHost(300, 500);
        // No smart pointer may own the view: it is deleted along with its window, which TearDown
        // starts with Delete.
        view = new CChannelView;
        view->SetParentHwnd(host);
        ASSERT_NE(view->Create(), nullptr);
        ::MoveWindow(view->GetHwnd(), 0, 0, 300, 500, TRUE);
        view->SetDataLayer(MainLayer());
    }
    void TearDown() override
    {
        view->Delete();
        ::DestroyWindow(host);
        ChannelLogTest::TearDown();
    }
    HWND Tree() { return view->GetTreeView()->GetHwnd(); }
    HWND List() { return view->GetListView()->GetHwnd(); }
    // Gives the names on display in whichever presentation is active. A set loses order and
    // duplicates, so tests that check those read the tree or the rows themselves.
    std::set<std::wstring> Shown()
    {
        std::set<std::wstring> shown;
        if (view->GetViewMode() == CChannelView::kTreeView) {
            CollectLeaves(TreeNodes(Tree()), shown);
        } else {
            for (const std::wstring& text : ListColumnTexts(List(), 0)) shown.insert(text);
        }
        return shown;
    }

    HWND host = nullptr;
    CChannelView* view = nullptr;   // deleted with its window
};

} // namespace

// Status comes after Wspeed although S sorts before W, because folders follow the channels in both
// sort orders.
TEST_F(ChannelViewTest, TheTreeNestsBoldFoldersAndSortsEachFolderFoldersLast)
{
    // The nodes found below point into this copy of the tree, so it must outlive them. After the
    // sort order changes, the tree has to be read again.
    const std::vector<TreeNode> top = TreeNodes(Tree());
    const TreeNode* logged = FindNode(top, L"Logged");
    ASSERT_NE(logged, nullptr);
    EXPECT_TRUE(logged->bold);
    EXPECT_EQ(Texts(logged->children),
              (std::vector<std::wstring>{L"Boil Probe", L"Engine Oil Pressure", L"Engine Speed", L"Gear Speed", L"Ground Speed",
                                         L"Oil Pressure", L"Speed", L"Wspeed", L"Status"}));
    const TreeNode* status = FindNode(logged->children, L"Status");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->bold);
    EXPECT_EQ(Texts(status->children), (std::vector<std::wstring>{L"Flags"}));
    const TreeNode* maths = FindNode(top, L"Maths");
    ASSERT_NE(maths, nullptr);
    ASSERT_NE(FindNode(maths->children, L"Local"), nullptr);
    EXPECT_EQ(Texts(FindNode(maths->children, L"Local")->children), (std::vector<std::wstring>{L"Double Speed"}));
    ASSERT_NE(FindNode(top, L"Aliases"), nullptr);
    EXPECT_EQ(Texts(FindNode(top, L"Aliases")->children), (std::vector<std::wstring>{L"Car Speed"}));

    // In logged order the folder keeps the log's order, folders still last.
    view->ExecuteAction(kCategoryLogged);
    // This is the order of ids 1 to 8 in the log. OILP is sixth and appears under its imported
    // name, while Flags, the ninth, sits inside Status.
    EXPECT_EQ(Texts(FindNode(TreeNodes(Tree()), L"Logged")->children),
              (std::vector<std::wstring>{L"Engine Speed", L"Gear Speed", L"Ground Speed", L"Speed", L"Wspeed", L"Oil Pressure",
                                         L"Engine Oil Pressure", L"Boil Probe", L"Status"}));
    // Choosing the list always shows it alphabetic.
    view->ExecuteAction(kListAlphabetic);
    // The previous action left the view in logged order, so this shows that choosing the list
    // changes the sort mode as well as the presentation.
    EXPECT_EQ(view->GetSortMode(), CChannelView::kAlphabetic);
    const std::vector<std::wstring> rows = ListColumnTexts(List(), 0);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_TRUE(view->GetActions()->FindAction(kListAlphabetic)->IsChecked());
    EXPECT_FALSE(view->GetActions()->FindAction(kCategoryLogged)->IsChecked());
}

// Each search word must begin a word of the title, in any position: "sp" leaves out Wspeed, and
// "oil pr" leaves out Boil Probe but finds Engine Oil Pressure. With two words both must match, so
// "eng spe" finds Engine Speed alone.
TEST_F(ChannelViewTest, SearchWordsNarrowTheTreeAndTheList)
{
    struct Case {
        const wchar_t* search;
        std::set<std::wstring> shown;
    };
    const Case cases[] = {
        {L"eng spe", {L"Engine Speed"}},
        {L"sp", {L"Engine Speed", L"Gear Speed", L"Ground Speed", L"Speed", L"Double Speed", L"Car Speed"}},
        {L"oil pr", {L"Oil Pressure", L"Engine Oil Pressure"}},
        {L"nothing here", {}},
    };
    for (int mode : {CChannelView::kTreeView, CChannelView::kListView}) {
        view->SetViewMode(mode);
        for (const Case& c : cases) {
            view->SetSearchText(c.search);
            EXPECT_EQ(Shown(), c.shown) << c.search << " in mode " << mode;
        }
        view->SetSearchText(L"");
        // Clearing the search brings back all eleven names: eight directly in Logged, then Flags,
        // Double Speed and Car Speed. Fuel Load is missing because the details option is off, and
        // Burst Speed because it belongs to another layer.
        EXPECT_EQ(Shown().size(), 11u) << mode;
    }
}

TEST_F(ChannelViewTest, TheListShowsEachNameOnceWithTheImageOfItsKind)
{
    // Details are off by default, so Fuel Load gets a row only with these options set.
    view->SetOptions(CChannelView::kShowDetails | CChannelView::kShowSetupSheet);
    view->SetViewMode(CChannelView::kListView);
    struct Case {
        const wchar_t* name;
        int image;
    };
    for (const Case c : {Case{L"Speed", CChannelListView::kChannelImage}, Case{L"Double Speed", CChannelListView::kMathsImage},
                         Case{L"Fuel Load", CChannelListView::kDetailsImage}}) {
        const int row = RowOf(List(), c.name);
        // RowOf gives a negative number for a missing name, so the row is checked before its image
        // is read.
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(RowImage(List(), row), c.image) << c.name;
    }
    // A string detail is listed only from the setup-sheet block.
    EXPECT_LT(RowOf(List(), L"Driver"), 0);
    const std::vector<std::wstring> rows = ListColumnTexts(List(), 0);
    // Turning the rows into a set drops repeated names; equal sizes mean there were none.
    EXPECT_EQ(std::set<std::wstring>(rows.begin(), rows.end()).size(), rows.size());
    view->SetOptions(0);
    EXPECT_LT(RowOf(List(), L"Fuel Load"), 0);
}

TEST_F(ChannelViewTest, TheFocusSelectsTheFirstChannelAndSelectionFollowsTheChannel)
{
    ::SetFocus(Tree());
    // Nothing has been selected explicitly yet: moving the focus to the tree is what picks a
    // channel.
    ASSERT_NE(view->GetSelectedChannel(), nullptr);
    view->SelectChannel(Channel("Speed"));
    EXPECT_EQ(view->GetSelectedChannel(), Channel("Speed"));
    view->SetViewMode(CChannelView::kListView);
    EXPECT_TRUE(view->GetListView()->SelectChannel(Channel("Wspeed")));
    std::vector<CChannel*> selected;
    view->GetSelectedChannels(selected);
    EXPECT_EQ(selected, std::vector<CChannel*>{Channel("Wspeed")});
    view->SetSearchText(L"engine");
    // The search "engine" has taken Wspeed out of the rows, so selecting it must report failure.
    EXPECT_FALSE(view->GetListView()->SelectChannel(Channel("Wspeed")));
    view->SetDataLayer(nullptr);
    // Without a layer the view has nothing to list, and rows of the former layer must not linger.
    EXPECT_EQ(RowCount(List()), 0);
}

// A block attached, emptied of its child block or detached while the view is
// open: the next keystroke shows what the layer holds then, without waiting
// for the notices, and never hands the owner's filter a channel that left.
TEST_F(ChannelViewTest, SearchesFollowBlocksAttachedOrRemovedWhileTheViewIsOpen)
{
    // Accepts everything, so it doesn't affect what is shown; it only records which channels the
    // view asked about.
    struct AskedFilter : CChannelFilter {
        std::set<CChannel*> asked;
        bool Accepts(CChannel* channel) override
        {
            asked.insert(channel);
            return true;
        }
    } filter;
    view->SetChannelFilter(&filter);
    // Declared outside the loop because the channels built for each mode refer to these
    // descriptors, which must outlive them.
    CChannelDescriptor speedDescriptor(CQualifiedName("Pit Speed")), laneDescriptor(CQualifiedName("Pit Lane"));
    CChannelBlock* logged = MainLayer()->GetLoggedChannelBlock();
    for (int mode : {CChannelView::kTreeView, CChannelView::kListView}) {
        view->SetViewMode(mode);
        auto held = std::make_unique<CChannelBlock>(MainLayer(), L"Pit");
        CChannelBlock* pit = held.get();
        // Kept so that the filter's record can be searched for this channel. The object stays
        // alive while detached, since held then owns its block.
        auto* speed = AddOwned(pit, &CChannelBlock::AddChannel, std::make_unique<CChannel>(&speedDescriptor));
        auto lane = std::make_unique<CChannelBlock>(MainLayer(), L"Lane");
        lane->AddChannel(std::make_unique<CChannel>(&laneDescriptor));
        pit->AddBlock(std::move(lane));
        // Each step relies on the state left by the one before. Pit Lane lives in the child block,
        // so deleting that block removes it for good, and attaching Pit again brings back only Pit
        // Speed.
        struct Step {
            const char* what;
            std::function<void()> change;
            std::set<std::wstring> shown;
        } steps[] = {
            {"attached", [&] { logged->AddBlock(std::move(held)); }, {L"Pit Speed", L"Pit Lane"}},
            {"child block deleted", [&] { pit->RemoveAllBlocks(); }, {L"Pit Speed"}},
            {"detached", [&] { held = logged->RemoveBlock(pit); }, {}},
            {"attached again", [&] { logged->AddBlock(std::move(held)); }, {L"Pit Speed"}},
            {"detached again", [&] { held = logged->RemoveBlock(pit); }, {}},
        };
        bool blank = false;
        for (const Step& step : steps) {
            step.change();
            // Cleared between the change and the search, so that only questions asked by this
            // search count.
            filter.asked.clear();
            // A keystroke: the text changes, the words stay.
            view->SetSearchText(blank ? L"pit " : L"pit");
            blank = !blank;
            EXPECT_EQ(Shown(), step.shown) << step.what << " in mode " << mode;
            if (step.shown.empty()) {
                EXPECT_EQ(filter.asked.count(speed), 0u) << step.what << " in mode " << mode;
            }
        }
        // The last step handed the block back to held, so this deletes it before the next mode
        // builds its own.
        held.reset();
    }
    // The filter is a local of this test, while the view lives on until TearDown, so the view must
    // let go of it here.
    view->SetChannelFilter(nullptr);
}

// A keystroke that leaves the list's rows leaves the list alone: the row the
// user selected stays selected.
TEST_F(ChannelViewTest, AKeystrokeKeepingTheListsRowsKeepsItsSelection)
{
    view->SetViewMode(CChannelView::kListView);
    view->SetSearchText(L"sp");
    ASSERT_TRUE(view->GetListView()->SelectChannel(Channel("Gear Speed")));
    // The added space changes the text but not the words, so the rows stay the same and the
    // selection must survive.
    view->SetSearchText(L"sp ");
    EXPECT_EQ(view->GetSelectedChannel(), Channel("Gear Speed"));
    // A longer word that still matches the same six names, since each of them has Speed as a word
    // of its own.
    view->SetSearchText(L"speed");
    EXPECT_EQ(Shown(), (std::set<std::wstring>{L"Engine Speed", L"Gear Speed", L"Ground Speed", L"Speed", L"Double Speed",
                                               L"Car Speed"}));
}
