// The alias editor on its working copy: new aliases (cleaned, unique),
// channels added in order and of one quantity, moves and removal through
// the tree's nodes, OK replacing the profile's aliases and Cancel keeping
// them.
#include "ChannelTestLog.h"
#include "MessageBoxAnswer.h"
#include "ViewTestSupport.h"
#include "channels/dialogs/AliasDialog.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "channels/views/ChannelAliasTree.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelView.h"
#include "data/ChannelDescriptorAlias.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"

namespace {

using AliasDialog = Scripted<CAliasDialog>;

// Gives null both when the name is missing and when it belongs to a descriptor that is not an
// alias. The block keeps ownership. It serves the dialog's working copy as well as the profile's
// own aliases.
CChannelDescriptorAlias* AliasIn(CChannelDescriptorBlock* block, const char* name)
{
    CChannelDescriptor* found = nullptr;
    return block->FindDescriptor(CQualifiedName(name), &found) ? dynamic_cast<CChannelDescriptorAlias*>(found) : nullptr;
}

// Keeps the alias's own order, which the tests compare. A null alias gives an empty list, so a
// missing alias fails the comparison instead of crashing the test.
std::vector<std::string> Names(CChannelDescriptorAlias* alias)
{
    std::vector<std::string> names;
    if (alias)
        for (const CQualifiedName& name : alias->GetAliases()) names.push_back(name.GetNameA());
    return names;
}

// Answers the query dialog of a new alias with the name, from the test
// thread's timer while it runs.
void AnswerQuery(const wchar_t* name)
{
    // Static, because the timer callback captures nothing and runs after AnswerQuery has returned.
    // There is a single slot, so one query must be answered before the next is prepared.
    static std::wstring s_name;
    s_name = name;
    ::SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR id, DWORD) {
        // The timer is started before the query dialog exists and fires from the message loop.
        // Until the window and its edit can be found it does nothing and tries again 40 ms later;
        // then it stops itself, so the query is answered once.
        HWND query = ::FindWindowW(nullptr, L"Add Alias");
        if (!query) return;
        HWND edit = ::FindWindowExW(query, nullptr, L"VxlEdit", nullptr);
        if (!edit) return;
        ::KillTimer(nullptr, id);
        ::SetWindowTextW(edit, s_name.c_str());
        ::PostMessageW(query, WM_COMMAND, IDOK, 0);
    });
}

class AliasDialogTest : public ChannelLogTest {};

} // namespace

TEST_F(AliasDialogTest, NewAliasesAreCleanedUniqueAndTakeChannelsOfOneQuantity)
{
    AliasDialog dialog;
    dialog.SetChannelProfile(profile.get());
    std::vector<std::wstring> aliasItems;
    bool onlyAddAlias = false;
    std::unique_ptr<MessageBoxAnswers> answers;
    CChannelDescriptorAlias* rear = nullptr;
    // The script runs inside DoModal and fills the locals it captures by reference; they are
    // checked once the dialog has closed.
    dialog.script = [&](AliasDialog& running) {
        // Nothing selected: only Add Alias.
        onlyAddAlias = !running.GetRemoveButton()->IsEnabled() && !running.GetAddChannelButton()->IsEnabled() &&
                       running.GetAddAliasButton()->IsEnabled();
        // The trailing blanks are there to be cleaned away: the alias is looked up below as "Rear
        // Speed". In the next name it is the apostrophe that goes, leaving "Drivers Speed".
        AnswerQuery(L"Rear Speed  ");
        running.AddAlias();
        AnswerQuery(L"Driver's Speed");
        running.AddAlias();
        // One answer for each refusal to come: the name in use, the channel listed already and the
        // channel of another quantity. They are shown in that order, which is how the checks below
        // index them.
        answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDOK, IDOK});
        AnswerQuery(L"Rear Speed");
        running.AddAlias();   // refused: the name is taken
        // This pointer belongs to the working copy and serves only while the dialog runs. The
        // checks after DoModal look the alias up again in the profile.
        rear = AliasIn(running.GetWorkingCopy(), "Rear Speed");
        running.GetTree()->SelectAlias(rear);
        // Wspeed comes before Speed, against the alphabet, so the final check shows that channels
        // keep the order they were added in and are not sorted.
        CChannelDescriptor* wheels[] = {Channel("Wspeed")->GetDescriptor(), Channel("Speed")->GetDescriptor()};
        running.GetTree()->AddToAlias(rear, wheels, 2);
        running.GetTree()->AddToAlias(rear, wheels, 1);   // listed already
        CChannelDescriptor* pressure = Channel("Oil Pressure")->GetDescriptor();
        running.GetTree()->AddToAlias(rear, &pressure, 1);   // another quantity
        PumpMessages();
        // The top node is "My Aliases", and its children are the aliases.
        const std::vector<TreeNode> top = TreeNodes(running.GetTree()->GetHwnd());
        for (const TreeNode& alias : top.front().children) aliasItems.push_back(alias.text);
        // Posted, not sent, so the dialog closes from its message loop after the script has
        // finished with the tree.
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(onlyAddAlias);
    // Sorted by title under "My Aliases".
    EXPECT_EQ(aliasItems, (std::vector<std::wstring>{L"Car Speed", L"Drivers Speed", L"Rear Speed"}));
    // Stops the test here if the count differs, as the next lines index the boxes.
    ASSERT_EQ(answers->Shown().size(), 3u);
    EXPECT_EQ(answers->Shown()[0].text, L"An Alias named 'Rear Speed' exists already.");
    EXPECT_EQ(answers->Shown()[1].text, L"The selected channel could not be added to this Alias.");
    EXPECT_EQ(answers->Shown()[2].caption, L"Add Alias");
    CChannelProfile::CAliases* aliases = profile->GetAliases();
    EXPECT_EQ(Names(AliasIn(aliases, "Rear Speed")), (std::vector<std::string>{"Wspeed", "Speed"}));
    EXPECT_NE(AliasIn(aliases, "Drivers Speed"), nullptr);
    EXPECT_NE(AliasIn(aliases, "Car Speed"), nullptr);
}

TEST_F(AliasDialogTest, TheNodesMoveAndRemoveAndCancelKeepsTheProfilesAliases)
{
    // The alias holds Ground Speed from the start. The two calls with -1 append, giving Ground
    // Speed, Speed, Wspeed.
    CChannelDescriptorAlias* car = AliasIn(profile->GetAliases(), "Car Speed");
    car->AddAlias(CQualifiedName("Speed"), -1);
    car->AddAlias(CQualifiedName("Wspeed"), -1);
    AliasDialog dialog;
    dialog.SetChannelProfile(profile.get());
    std::vector<std::wstring> itemsAfterMove;
    // Each flag starts as the opposite of what is expected, so a script that did not run cannot
    // pass.
    bool upOnFirst = true, downOnLast = true, removeAsked = false;
    std::unique_ptr<MessageBoxAnswers> answers;
    dialog.script = [&](AliasDialog& running) {
        CChannelAliasTree* tree = running.GetTree();
        // The tree shows the working copy, so the node is found through that copy's alias and not
        // through car, which belongs to the profile.
        CChannelAliasTree::CAliasNode* node = tree->GetRootNode()->FindAliasNode(AliasIn(running.GetWorkingCopy(), "Car Speed"));
        node->SelectChannelName(CQualifiedName("Ground Speed"));
        upOnFirst = tree->GetSelectedNode()->CanDo(CChannelAliasTree::kMoveUp);
        // Besides the check for the last place, this leaves Wspeed selected, and the Move Up click
        // below acts on that selection.
        node->SelectChannelName(CQualifiedName("Wspeed"));
        downOnLast = tree->GetSelectedNode()->CanDo(CChannelAliasTree::kMoveDown);
        running.GetMoveUpButton()->Click(0, 0);
        // Reads the tree afresh at each call, so the wait below sees the change when it arrives.
        const auto items = [&] {
            const std::vector<TreeNode> top = TreeNodes(tree->GetHwnd());
            return Texts(top.front().children.front().children);
        };
        // Wspeed moves from index 2 to index 1, ahead of Speed. The tree may catch up only after
        // messages are handled, hence the wait instead of a direct read.
        PumpUntil([&] { return items()[1] == L"Wspeed"; });
        itemsAfterMove = items();
        // Removing a non-empty alias asks; No keeps it.
        tree->SelectAlias(node->GetAlias());
        // The answer has to be in place before the click, since the question comes up while Click
        // runs.
        answers = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDNO});
        running.GetRemoveButton()->Click(0, 0);
        removeAsked = answers->Shown().size() == 1;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_FALSE(upOnFirst);
    EXPECT_FALSE(downOnLast);
    EXPECT_EQ(itemsAfterMove, (std::vector<std::wstring>{L"Ground Speed", L"Wspeed", L"Speed"}));
    EXPECT_TRUE(removeAsked);
    EXPECT_EQ(answers->Shown()[0].caption, L"Remove Alias");
    // Cancel: the profile's alias is as it was.
    EXPECT_EQ(Names(AliasIn(profile->GetAliases(), "Car Speed")), (std::vector<std::string>{"Ground Speed", "Speed", "Wspeed"}));
}

TEST_F(AliasDialogTest, DroppedDescriptorsJoinAnAliasOfTheirQuantityOnly)
{
    AliasDialog running;
    running.SetChannelProfile(profile.get());
    std::vector<bool> accepted;
    running.script = [&](AliasDialog& self) {
        CChannelAliasTree* tree = self.GetTree();
        CChannelAliasTree::CAliasNode* node = tree->GetRootNode()->FindAliasNode(AliasIn(self.GetWorkingCopy(), "Car Speed"));
        RECT label{};
        // TRUE asks for the rectangle of the text alone, so its middle lies on the label and not
        // in the empty part of the row.
        TreeView_GetItemRect(tree->GetHwnd(), node->GetItem(), &label, TRUE);
        POINT over{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        ::ClientToScreen(tree->GetHwnd(), &over);
        CChannelDescriptor* speed = Channel("Speed")->GetDescriptor();
        CChannelDescriptor* pressure = Channel("Oil Pressure")->GetDescriptor();
        CChannel* channel = Channel("Speed");
        // The item is an untyped pointer, and only the kind says what it points to; the two must
        // match.
        struct Case {
            int kind;
            void* item;
        };
        // The first case fits. The second is a descriptor of another quantity. The third is the
        // channel Speed itself, whose descriptor was welcome, but offered as a channel, a kind
        // this tree does not take.
        for (const Case c : {Case{CDragCursor::kDescriptors, speed}, Case{CDragCursor::kDescriptors, pressure},
                             Case{CDragCursor::kChannels, channel}}) {
            CDragCursor drag;
            drag.kind = c.kind;
            drag.count = 1;
            // A local array is enough because both messages are sent, not posted: the tree is done
            // with it before the loop body ends.
            void* items[] = {c.item};
            drag.items = items;
            drag.position = over;
            ::SendMessageW(tree->GetHwnd(), WM_DRAG_OVER, 0, reinterpret_cast<LPARAM>(&drag));
            // The tree writes its answer into the drag structure. As in a real drag, the drop
            // follows only when the answer was yes.
            accepted.push_back(drag.accepted);
            if (drag.accepted) ::SendMessageW(tree->GetHwnd(), WM_DRAG_DROP, 0, reinterpret_cast<LPARAM>(&drag));
        }
        self.PostMessage(WM_COMMAND, IDOK);
    };
    running.DoModal();
    EXPECT_EQ(accepted, (std::vector<bool>{true, false, false}));
    // Only the first case was dropped, so Speed follows Ground Speed and nothing else was added.
    EXPECT_EQ(Names(AliasIn(profile->GetAliases(), "Car Speed")), (std::vector<std::string>{"Ground Speed", "Speed"}));
}
