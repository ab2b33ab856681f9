// The suspension histogram through the real program: added to a circuit
// project, its properties carry the session's velocity maths page after
// its own two, and a motion ratio typed there reaches the maths on OK.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"

namespace {

// Runs the histogram's properties dialog as a user would. The main thread posts the Add command
// and pumps messages, while a second thread reads the tab labels, pages to the third tab, types a
// ratio and presses OK. The maths plug-in is looked up before the dialog opens and asked for its
// ratios after the thread has joined, so the value read has gone through the dialog.
class SuspensionRoad : public ProgramRoad {};

std::vector<std::wstring> TabLabels(HWND tabs)
{
    // SendMessageW to a window of another thread returns once that thread has handled it, so the
    // caller here depends on the main thread pumping. A null window gives a count of 0 and an
    // empty list.
    std::vector<std::wstring> labels;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128]{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        labels.emplace_back(text);
    }
    return labels;
}

} // namespace

TEST_F(SuspensionRoad, ItsPropertiesCarryTheVelocityMathsPageWhoseRatioTheMathsTakeOnOK)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    CDataBlock* internal = session->GetInternalMaths();
    CMathBlock* block = internal ? internal->GetMathBlock() : nullptr;
    auto* maths = block ? dynamic_cast<CSuspensionMathsPlugin*>(block->FindPlugin(CSuspensionMathsPlugin::kProgId)) : nullptr;
    ASSERT_NE(maths, nullptr) << "a circuit project has the suspension maths";

    std::vector<std::wstring> tabs;
    // Polled by the main thread while the other thread is still running, hence atomic; the plain
    // vector of labels is read only after the join.
    std::atomic<bool> answered{false};
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Suspension Histogram Properties");
        if (dialog) {
            HWND tabControl = modal::FindWindowOf(dialog, L"VxlTabPanel");
            if (tabControl) tabs = TabLabels(tabControl);
            // The keys go in once the dialog has the focus, each page once
            // the one before shows.
            modal::WaitUntil([&] { return IsChild(dialog, modal::FocusOf(dialog)) != FALSE; });
            // The dialog opens on tab 0, so two presses of Ctrl+Tab reach index 2, the velocity
            // page.
            for (int page = 1; page <= 2; ++page) {
                modal::PressKey(VK_TAB, VK_CONTROL);
                modal::WaitUntil([&] { return SendMessageW(tabControl, TCM_GETCURSEL, 0, 0) == page; });
            }
            HWND label = modal::FindWindowOf(dialog, L"VxlStatic", L"Fro&nt :");
            HWND front = label ? modal::RightOf(dialog, label, L"VxlEdit") : nullptr;
            if (front && modal::WaitUntil([&] { return IsWindowVisible(front) != FALSE; })) {
                modal::ReplaceText(front, L"2");
                modal::WaitUntil([&] { return modal::TextOf(front) == L"2"; });
            }
            modal::Click(modal::Button(dialog, L"&OK"));
            // If OK leaves the dialog open, Cancel ends it, so that the main thread is not held in
            // it.
            if (!modal::WaitGone(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        // Set even when no dialog was found, so the pump below need not use up its 20 seconds.
        answered = true;
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kAddSuspensionHistogram, 0), 0);
    PumpUntil([&] { return answered.load(); }, 20000);
    user.join();
    EXPECT_EQ((std::vector<std::wstring>{L"Channels", L"Display", L"Velocity Calculation"}), tabs);
    float front = 0, rear = 0;
    maths->GetMotionRatios(front, rear);
    EXPECT_FLOAT_EQ(2.0f, front);
    // Only the front ratio was typed, so the rear one must still be 1.
    EXPECT_FLOAT_EQ(1.0f, rear);
}
