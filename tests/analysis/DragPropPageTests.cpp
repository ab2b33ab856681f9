// The drag maths dialog by real input: the speed channel list edited with
// its buttons, the wheel-lift controls following their check box, the
// defaults, the refusal of an empty list, and OK writing the plug-in.
#include <gtest/gtest.h>
#include <windows.h>

#include "BuiltinMathsTestSession.h"
#include "DialogTestWindows.h"
#include "ModalDialogs.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/DragPropPage.h"
#include "ui/controls/VxlCheckBox.h"

namespace {

std::vector<std::wstring> ListLines(HWND list)
{
    std::vector<std::wstring> lines;
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (::SendMessageW(list, LB_GETTEXTLEN, i, 0) < 255) ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.emplace_back(text);
    }
    return lines;
}

void ClickLine(HWND list, int line)
{
    RECT item{};
    ::SendMessageW(list, LB_GETITEMRECT, line, reinterpret_cast<LPARAM>(&item));
    modal::ClickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

}  // namespace

TEST(DragPropPage, EditsTheSpeedListAndTheLiftCorrectionAndRefusesAnEmptyList)
{
    TempFolder folder;
    BuiltinMathsSession session(folder, L"Drag");
    auto* maths = session.Find<CDragMathsPlugin>(CDragMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    maths->SetWheelAccelThreshold(5.0f);

    using Dialog = Scripted<CDragPropPage>;
    Dialog dialog(maths, nullptr);
    std::wstring caption, threshold;
    std::vector<std::wstring> shown, afterMove;
    bool gEnabledBefore = false, gEnabledAfter = true, modifiedAfterMove = false;
    HWND list = nullptr;
    dialog.script = [&](Dialog& running) {
        caption = modal::TextOf(running.GetHwnd());
        list = modal::FindWindowOf(running.GetHwnd(), L"VxlListBox");
        shown = ListLines(list);
        gEnabledBefore = ::IsWindowEnabled(modal::Choice(running.GetHwnd(), L"Us&e straight line when no G channel available")) != FALSE;
        ClickLine(list, 0);
        modal::Click(modal::Button(running.GetHwnd(), L"Move &Down"));
    };
    dialog.steps.push_back([&](Dialog& running) {
        afterMove = ListLines(list);
        modifiedAfterMove = running.IsModified();
        // "Ground Speed", now second and selected, removed.
        modal::Click(modal::Button(running.GetHwnd(), L"&Remove"));
        modal::Click(modal::Button(running.GetHwnd(), L"De&faults"));
    });
    dialog.steps.push_back([&](Dialog& running) {
        // The boxes: the G channel, the lag, the threshold, the time limit,
        // the distance's speed channel.
        const std::vector<HWND> edits = modal::ChildrenOfClass(running.GetHwnd(), L"VxlEdit");
        if (edits.size() > 2) threshold = modal::TextOf(edits[2]);
        modal::Click(modal::Choice(running.GetHwnd(), L"Correct &wheel lifts using the Long G Force channel"));
    });
    dialog.steps.push_back([&](Dialog& running) {
        gEnabledAfter = ::IsWindowEnabled(modal::Choice(running.GetHwnd(), L"Us&e straight line when no G channel available")) != FALSE;
        modal::Click(::GetDlgItem(running.GetHwnd(), IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, L"Corrected Speed and Distance");
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown[0], L"Ground Speed (Unavailable)");
    ASSERT_EQ(afterMove.size(), 11u);
    EXPECT_EQ(afterMove[0], L"Wheel Speed FL (Unavailable)");
    EXPECT_EQ(afterMove[1], L"Ground Speed (Unavailable)");
    EXPECT_TRUE(modifiedAfterMove);
    EXPECT_TRUE(gEnabledBefore);
    EXPECT_FALSE(gEnabledAfter);
    // The defaults' threshold (no "G" unit here: in m/s/s).
    EXPECT_EQ(threshold, L"9.80");
    ASSERT_EQ(maths->GetSpeedChannelList().size(), 10u);
    EXPECT_EQ(maths->GetSpeedChannelList()[0], CQualifiedName("Wheel Speed FL"));
    EXPECT_EQ(maths->GetSpeedChannelList()[1], CQualifiedName("Wheel Speed FR"));
    EXPECT_FALSE(maths->GetLongGCorrection());
    // With the correction off, its settings kept their earlier values.
    EXPECT_FLOAT_EQ(maths->GetWheelAccelThreshold(), 5.0f);

    // An empty list is refused, whatever the switch says.
    Dialog empty(maths, nullptr);
    std::wstring refusal;
    bool refused = false;
    empty.script = [&](Dialog& running) {
        running.GetSpeedList().SetNames({});
        modal::Click(running.GetOnOff()->GetHwnd());
        {
            modal::Answerer box([&] { refusal = modal::AnswerMessageBox(L"Warning", IDOK); });
            refused = !running.ValidateChanges();
        }
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    empty.DoModal();
    EXPECT_TRUE(refused);
    EXPECT_EQ(refusal, L"Enter an input wheel speed channel for calculating corrected distance and speed");
    EXPECT_EQ(maths->GetSpeedChannelList().size(), 10u);
}
