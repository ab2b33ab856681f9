// The channel status dialog: what each listed channel shows, a maths channel
// that turns from pending to valid when the engine ends, one rebuild for a
// burst of notifications, and channels that go while listed.
#include "ChannelTestLog.h"
#include "ViewTestSupport.h"
#include "channels/dialogs/ChannelStatusDialog.h"
#include "data/AliasChannel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/eval/MathEngine.h"
#include "mathlang/items/MathExpression.h"
#include "ui/DialogTestWindows.h"

namespace {

using StatusDialog = Scripted<CChannelStatusDialog>;

// What the list shows for one channel. The defaults, an empty text and image -1, stand for a
// channel that has no row.
struct Row {
    std::wstring status;
    int image = -1;
    bool operator==(const Row&) const = default;
};

// Finds the row by name on each call, since a rebuild may move it or take it away.
Row RowFor(CChannelStatusDialog& dialog, const std::wstring& name)
{
    HWND list = dialog.GetList()->GetHwnd();
    const int row = RowOf(list, name);
    if (row < 0) return {};
    return {ListCellText(list, row, 1), RowImage(list, row)};
}

class ChannelStatusTest : public ChannelLogTest {};

} // namespace

TEST_F(ChannelStatusTest, MathsAliasAndMappedChannelsAreListedAndPendingTurnsValid)
{
    CMathChannel* doubled = MathsChannel("Double Speed");
    ASSERT_NE(doubled, nullptr);
    StatusDialog dialog(nullptr);
    dialog.SetChannelProfile(profile.get());
    Row pending, valid, mapped, alias;
    // Starts as true, so the check at the end fails if the script never ran.
    bool plainListed = true;
    int rebuildsBefore = 0, rebuildsAfter = 0;
    std::wstring caption;
    dialog.script = [&](StatusDialog& running) {
        caption = WindowTextOf(running.GetHwnd());
        pending = RowFor(running, L"Double Speed");
        mapped = RowFor(running, L"Oil Pressure");
        alias = RowFor(running, L"Car Speed");
        plainListed = RowOf(running.GetList()->GetHwnd(), L"Speed") >= 0;
        rebuildsBefore = running.GetRebuildCount();
        // The pending row has been read by now. The maths channel is evaluated over the whole
        // range of the log, and the list can show the result once messages are pumped.
        GetMathEngine()->QueueJob(dynamic_cast<CMathExpression*>(doubled->GetItem()),
                                  CMathEvalContext(doubled, MainLayer()->GetAllRange()));
        // Waits for the image in the list and not for the channel's status, so the rebuild has
        // happened by the time the row and the count are read.
        PumpUntil([&] { return RowFor(running, L"Double Speed").image == CChannelStatusDialog::kValidImage; });
        valid = RowFor(running, L"Double Speed");
        rebuildsAfter = running.GetRebuildCount();
        running.PostMessage(WM_COMMAND, IDOK);
    };
    dialog.DoModal();
    EXPECT_EQ(caption, L"Channel Status");
    EXPECT_EQ(pending, (Row{L"Pending", CChannelStatusDialog::kPendingImage}));
    EXPECT_EQ(valid.image, CChannelStatusDialog::kValidImage);
    EXPECT_EQ(doubled->GetStatus(), kChannelValid);
    EXPECT_EQ(rebuildsAfter, rebuildsBefore + 1);
    // A mapped channel is listed with its original name and the unit it was mapped to, an alias
    // with the channel it stands for.
    EXPECT_EQ(mapped, (Row{L"original name 'OILP', units mapped to 'bar'", CChannelStatusDialog::kValidImage}));
    EXPECT_EQ(alias, (Row{L"using 'Ground Speed'", CChannelStatusDialog::kValidImage}));
    // Speed is neither a maths channel, an alias nor mapped, so it has no row.
    EXPECT_FALSE(plainListed);
}

TEST_F(ChannelStatusTest, ABurstOfNotificationsRebuildsOnceAndAGoneChannelLeavesItsRow)
{
    // An alias whose channel went: it stands for nothing.
    CChannelBlock* aliases = MainLayer()->GetAliasesChannelBlock();
    // The descriptor goes into its block first, because the alias is built on it. The null target
    // below is what makes the alias stand for nothing.
    auto* descriptor = AddOwned(MainLayer()->GetAliasesDescriptorBlock(), &CChannelDescriptorBlock::AddDescriptor,
                                std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Lost Speed")));
    ASSERT_TRUE(descriptor);
    auto* orphan = AddOwned(aliases, &CChannelBlock::AddChannel, std::make_unique<CAliasChannel>(descriptor, nullptr));
    ASSERT_TRUE(orphan);
    StatusDialog dialog(nullptr);
    dialog.SetChannelProfile(profile.get());
    Row orphanRow;
    int burstRebuilds = -1;
    bool listedAfterRemoval = true;
    dialog.script = [&](StatusDialog& running) {
        orphanRow = RowFor(running, L"Lost Speed");
        const int before = running.GetRebuildCount();
        // Ten rounds over three channels make 30 notifications with no messages pumped in between,
        // and they must end in a single rebuild.
        for (int i = 0; i < 10; ++i) {
            for (const char* name : {"Double Speed", "Oil Pressure", "Car Speed"}) Channel(name)->NotifyChanged(kEventStatusChanged);
        }
        PumpUntil([&] { return running.GetRebuildCount() > before; });
        // Nothing more is on its way.
        PumpFor(100);
        // Taken before the removal below, which changes the list again and would add to the count.
        burstRebuilds = running.GetRebuildCount() - before;
        aliases->RemoveChannel(orphan);
        // The row goes when the dialog next rebuilds, so messages are pumped until it is gone.
        // From the removal on, orphan is not used again.
        PumpUntil([&] { return RowOf(running.GetList()->GetHwnd(), L"Lost Speed") < 0; });
        listedAfterRemoval = RowOf(running.GetList()->GetHwnd(), L"Lost Speed") >= 0;
        running.PostMessage(WM_COMMAND, IDOK);
    };
    dialog.DoModal();
    EXPECT_EQ(orphanRow.status, L"none of its channels is in this log");
    EXPECT_EQ(burstRebuilds, 1);
    EXPECT_FALSE(listedAfterRemoval);
}
