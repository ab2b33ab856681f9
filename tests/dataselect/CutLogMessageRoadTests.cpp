// A log cut short, opened through File > Open Log File: the message that says
// so shows over the frame it disables as the log's loading screen closes,
// and keeps the activation and the front; the user's click on its OK
// reaches it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "FileBytes.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "WindowOrder.h"

namespace {

// The shipped practice log cut inside its channels' samples: it opens with
// what it holds, after the message.
constexpr size_t kCutLength = 100000;

class CutLogMessageRoad : public ProgramRoad {
protected:
    std::string Log() const override
    {
        return ReadFileBytes(InstalledFile(L"Sample Logs\\Brandmoor Practice 1.ld")).substr(0, kCutLength);
    }
};

TEST_F(CutLogMessageRoad, TheMessageKeepsTheActivationAndTheFrontOfTheFrameAndTakesTheClick)
{
    ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
    const HWND main = frame->GetHwnd();
    HWND box = nullptr, foreground = nullptr;
    bool frameDisabled = false, inFront = false, closedByClick = false;
    std::wstring text;
    std::thread user([&] {
        modal::WaitUntil([&] { return (box = modal::FindMessageBox(L"Open Log File")) != nullptr; }, 60000);
        if (!box) return;
        text = modal::MessageText(box);
        frameDisabled = !::IsWindowEnabled(main);
        // The loading screen closed, and what it handed the frame served.
        modal::WaitUntil([] { return ::FindWindowW(nullptr, L"Loading ...") == nullptr; });
        modal::ServeWhatWaited(box);
        foreground = ::GetForegroundWindow();
        inFront = modal::InFrontOf(box, main);
        modal::ClickWherever(::GetDlgItem(box, IDOK));
        closedByClick = modal::WaitGone(box);
        if (!closedByClick) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(OpenLogThroughDialog(L""));
    user.join();

    ASSERT_NE(box, nullptr);
    EXPECT_NE(text.find(L"cut short"), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_TRUE(frameDisabled);
    EXPECT_EQ(foreground, box);
    EXPECT_TRUE(inFront);
    EXPECT_TRUE(closedByClick);
}

} // namespace
