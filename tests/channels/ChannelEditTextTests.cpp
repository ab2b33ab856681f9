// The channel name box: what it shows for a channel, a missing name or none,
// which of its buttons work when, one change event per change of its
// channel, and a channel that goes away under it.
#include "ChannelTestLog.h"
#include <set>

#include "ControlText.h"
#include "channels/controls/ChannelEditText.h"
#include "channels/controls/DataTypeCombo.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "display/TestHost.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"

namespace {

// Each test drives a real box in a host window, bound to the profile of the base fixture. The
// handler that counts changes is attached before the profile is set, so the count goes back to 0
// once the setup is done.
class ChannelEditTextTest : public ChannelLogTest {
protected:
    void SetUp() override
    {
        ChannelLogTest::SetUp();
        host = CreateHost(400, 40);
        box = new CChannelEditText;
        box->SetParentHwnd(host);
        box->Create();
        box->ChangedEvent.AppendHandler(MakeEventHandler(this, &ChannelEditTextTest::OnChanged));
        box->SetChannelProfile(profile.get());
        changes = 0;
    }
    void TearDown() override
    {
        // The box goes before the host window that is its parent, and before the base fixture
        // takes down the log the box is bound to.
        box->Delete();
        ::DestroyWindow(host);
        ChannelLogTest::TearDown();
    }
    int OnChanged(INT_PTR, INT_PTR, INT_PTR) { return ++changes; }
    std::wstring Shown() { return box->GetBox()->GetText(); }
    // IsWindowEnabled looks at the window's own state, not at its parents', so a part inside a
    // disabled box must be disabled itself to count as not working.
    bool Works(CVxlWindow* part) { return ::IsWindowEnabled(part->GetHwnd()) != FALSE; }

    HWND host = nullptr;
    CChannelEditText* box = nullptr;   // deleted with its panel
    int changes = 0;
};

} // namespace

TEST_F(ChannelEditTextTest, ItShowsTheChannelTheMissingNameOrNothing)
{
    struct Case {
        const char* name;
        const wchar_t* shown;
        bool properties;
    };
    // The box is kept from case to case, and each name differs from the one before it, so each
    // case is a real change and must raise exactly one event.
    for (const Case c : {Case{"Speed", L"Speed [km/h]", true}, Case{"Missing", L"Missing (Unavailable)", false},
                         Case{"", L"", false}, Case{"Oil Pressure", L"Oil Pressure [bar]", true}}) {
        changes = 0;
        box->SetChannelName(CQualifiedName(c.name));
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(Works(box->GetPropertiesButton()), c.properties) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
    }
    // The same name again, or no channel, changes nothing.
    changes = 0;
    box->SetChannelName(CQualifiedName("Oil Pressure"));
    // A null channel does not clear the box. The empty name does that, as the third case above
    // shows.
    box->SetChannel(nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box->GetChannel(), Channel("Oil Pressure"));
}

TEST_F(ChannelEditTextTest, ItsButtonsFollowItsStateTheChannelAndTheLog)
{
    box->SetChannelName(CQualifiedName("Speed"));
    struct Case {
        bool enabled, noBrowse, activeLog;
        bool browse, properties, text;
    };
    // Browsing forbidden takes away the browse button alone, while a disabled box loses both
    // buttons and the text.
    const Case cases[] = {
        {true, false, true, true, true, true},
        {false, false, true, false, false, false},
        {true, true, true, false, true, true},
        // Without an active log the name finds no channel.
        {true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        profile->SetActiveDataSource(c.activeLog ? source.get() : nullptr);
        box->SetNoBrowse(c.noBrowse);
        box->SetEnabled(c.enabled);
        // The source is swapped on a profile the box already holds, so the box is told to refresh
        // before its parts are checked.
        box->RefreshProfile();
        // The row number comes from the address of c, so c has to stay a reference into the array.
        const auto index = &c - cases;
        EXPECT_EQ(Works(box->GetBrowseButton()), c.browse) << index;
        EXPECT_EQ(Works(box->GetPropertiesButton()), c.properties) << index;
        EXPECT_EQ(Works(box->GetBox()), c.text) << index;
    }
    // The last row left the profile without a log. The suffix belongs to the shown text; the name
    // itself stays plain.
    EXPECT_EQ(Shown(), L"Speed (Unavailable)");
    EXPECT_EQ(box->GetChannelName().GetNameA(), std::string("Speed"));
    profile->SetActiveDataSource(source.get());
}

TEST_F(ChannelEditTextTest, AChangeOfTheChannelShowsOnceAndAChannelThatGoesLeavesTheName)
{
    auto made = std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Fleeting"));
    // The raw pointer is taken before the move, which leaves made empty.
    CChannelDescriptor* descriptor = made.get();
    descriptor->SetDisplayUnitName("km/h");
    ASSERT_TRUE(MainLayer()->GetLoggedDescriptorBlock()->AddDescriptor(std::move(made)));
    auto* fleeting = AddOwned(MainLayer()->GetLoggedChannelBlock(), &CChannelBlock::AddChannel, std::make_unique<CChannel>(descriptor));
    ASSERT_TRUE(fleeting);
    box->SetChannel(fleeting);
    EXPECT_EQ(Shown(), L"Fleeting [km/h]");
    changes = 0;
    descriptor->SetDisplayUnitName("m/s");
    PumpUntil([&] { return changes > 0; });
    // The wait above ends at the first event. Pumping on gives a second one the chance to arrive
    // and be counted.
    PumpFor(100);
    EXPECT_EQ(Shown(), L"Fleeting [m/s]");
    EXPECT_EQ(changes, 1);

    MainLayer()->GetLoggedChannelBlock()->RemoveChannel(fleeting);
    // Nothing is pumped after the removal: the box must have let go of the channel by the time the
    // call returns.
    EXPECT_EQ(box->GetChannel(), nullptr);
    EXPECT_FALSE(Works(box->GetPropertiesButton()));
    EXPECT_EQ(Shown(), L"Fleeting [m/s]");
    EXPECT_EQ(box->GetChannelName().GetNameA(), std::string("Fleeting"));
}

TEST_F(ChannelEditTextTest, TheDataTypeListOffersTheTypesThatHoldSamples)
{
    CDataTypeCombo types;
    types.SetParentHwnd(host);
    types.Create();
    types.Fill();
    const std::vector<std::wstring> listed = ComboItemTexts(types.GetHwnd());
    // A set is compared, so the order of the list is left open.
    const std::set<std::wstring> offered(listed.begin(), listed.end());
    EXPECT_EQ(offered, (std::set<std::wstring>{L"Real", L"Integer", L"String"}));
    IDataType* real = Channel("Speed")->GetDescriptor()->GetDataType();
    types.SetDataType(real);
    EXPECT_EQ(types.GetSelectedData(), real);
    EXPECT_TRUE(::IsWindowEnabled(types.GetHwnd()));
    types.SetDataType(nullptr);
    EXPECT_FALSE(::IsWindowEnabled(types.GetHwnd()));
    // The combo is a local object, so its window is destroyed here, ahead of the host in TearDown.
    types.DestroyWindow();
}
