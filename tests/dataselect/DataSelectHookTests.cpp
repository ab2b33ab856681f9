// What the data-select control does when its panels report: the list's
// selection decides whether the selected log can be closed and its details
// shown, a port's new selection re-enables the commands that depend on it,
// a new panel starts showing disabled laps or not as the control's
// "DefaultShowDisabled" setting says, and the host's "cursor" pane draws the
// active panel's cursor text.
#include "DataSelectTestFixture.h"
#include "ui/actions/UnbuiltCommands.h"

#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DataSelectCommands.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "markers/profile/ProfileDataView.h"
#include "ui/actions/VxlAction.h"

using namespace dstest;
using namespace dataselect_cmd;

namespace {


class DataSelectHookTest : public DataSelectControlTest {
protected:
    bool Enabled(int id)
    {
        CVxlAction* action = control->GetActions()->FindAction(id);
        return action && action->IsEnabled();
    }
    int ItemOf(CDSCtrlRangePanel* panel, const std::wstring& name)
    {
        const std::vector<std::wstring> names = ListColumnTexts(panel->GetListView(), kNameColumn);
        auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
};

} // namespace

TEST_F(DataSelectHookTest, CloseAndDetailsFollowTheListSelection)
{
    Open({spaPath});
    HWND list = laps->GetListView();
    const struct {
        const wchar_t* item;   // none: nothing selected
        bool close, details;
    } cases[] = {
        {L"Lap 1", true, true},
        {outing.c_str(), true, false},   // a group row has no range
        {nullptr, false, false},
        {L"Lap 3", true, true},
    };
    for (const auto& c : cases) {
        if (c.item) {
            const int item = ItemOf(laps, c.item);
            ASSERT_GE(item, 0) << ToUtf8(c.item);
            SelectItem(list, item);
        } else {
            LVITEMW none = {};
            none.stateMask = LVIS_SELECTED;
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        }
        const std::string what = c.item ? ToUtf8(c.item) : "nothing";
        EXPECT_EQ(Enabled(kCloseLogFiles), c.close) << what;
        EXPECT_EQ(Enabled(kDetails), c.details && !IsUnbuiltCommand(kDetails)) << what;
    }

    // The list of the panel not shown leaves the commands alone.
    CDSCtrlRangePanel* outings = control->FindPanel(L"Outings");
    SelectItem(outings->GetListView(), ItemOf(outings, L"Outing 1"));
    EXPECT_EQ(!IsUnbuiltCommand(kDetails), Enabled(kDetails));
}

TEST_F(DataSelectHookTest, ANewReferenceEnablesTheSwitchWithoutBeingAsked)
{
    Open({spaPath});
    ASSERT_NE(control->GetMainRange(), nullptr);
    EXPECT_FALSE(Enabled(kSwitchMainAndReference));
    CDSCtrlSelectionRow* row = laps->GetSelectionRows().front();
    CDSCtrlDataPort* reference = laps->GetDataPort(kReferencePort);
    reference->ForceSelectRange(row, laps->GetListRow(ItemOf(laps, L"Lap 3"))->GetRowRange(), true);
    EXPECT_TRUE(Enabled(kSwitchMainAndReference));
    // Selecting it again toggles it off.
    reference->SelectRange(row, control->GetReferenceRange(), true);
    EXPECT_EQ(control->GetReferenceRange(), nullptr);
    EXPECT_FALSE(Enabled(kSwitchMainAndReference));
}

TEST_F(DataSelectHookTest, ANewPanelShowsDisabledLapsAsTheControlsSettingSays)
{
    Open({spaPath});
    const CProfileDataView* view = fixture.session->GetProfile()->FindDataView(L"Laps");
    ASSERT_NE(view, nullptr);
    for (const bool show : {true, false}) {
        control->RemovePanel(L"Laps");
        control->SetDefaultShowDisabled(show);
        laps = control->AddPanel(view);
        ASSERT_NE(laps, nullptr);
        EXPECT_EQ(laps->GetShowDisabled(), show);
        control->ActivatePanel(laps);
        CRange* lap1 = laps->GetListRow(ItemOf(laps, L"Lap 1"))->GetRowRange();
        lap1->ClearFlags(CRange::kEnabled);
        laps->RecalcAll();
        const std::vector<std::wstring> listed = ListColumnTexts(laps->GetListView(), kNameColumn);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), L"Lap 1"), show ? 1 : 0) << show;
        lap1->SetFlags(CRange::kEnabled);
    }
}

// The host's "cursor" pane draws the active panel's cursor text; a panel
// that goes takes its text out of the pane first (the pane must not keep a
// deleted drawer), and leaves another panel's alone.
TEST_F(DataSelectHookTest, TheCursorPaneDrawsTheActivePanelsTextUntilThePanelGoes)
{
    CVxlStatusBar bar;
    bar.SetParentHwnd(control->GetWindow());
    bar.Create();
    ASSERT_NE(bar.m_hWnd, nullptr);
    bar.FindPane("cursor")->SetWidth(200);
    IVxlStatusBarPane* pane = bar.FindPane("cursor");
    GetAppContext()->SetStatusBar(&bar);

    CDSCtrlRangePanel* outings = control->FindPanel(L"Outings");
    control->ActivatePanel(outings);
    EXPECT_EQ(pane->GetDrawData(), outings->GetCursorDraw());
    control->ActivatePanel(laps);
    EXPECT_EQ(pane->GetDrawData(), laps->GetCursorDraw());
    control->RemovePanel(L"Outings");
    EXPECT_EQ(pane->GetDrawData(), laps->GetCursorDraw());
    control->RemovePanel(L"Laps");
    EXPECT_EQ(pane->GetDrawData(), nullptr);

    GetAppContext()->SetStatusBar(nullptr);
    bar.DestroyWindow();
}
