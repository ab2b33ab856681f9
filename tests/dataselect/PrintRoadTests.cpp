// File > Print Preview... through the real program, with a log open and a
// graph on the worksheet: without a printer the program says one is needed;
// with the host's printer naming a device the preview dialog opens with its
// preview window and Print button. (The page itself is drawn only for a
// device that can be opened; the preview tests draw it for a given page.)
#include <gtest/gtest.h>

#include <windows.h>

#include "../display/TestPagePrinter.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"

namespace {

class PrintRoad : public ProgramRoad {
protected:
    void TearDown() override
    {
        GetAppContext()->SetPrinter(nullptr);
        ProgramRoad::TearDown();
    }
};

} // namespace

TEST_F(PrintRoad, PrintPreviewNeedsAPrinterAndOpensOverTheWorksheetWithOne)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    ASSERT_NE(AddGraph(session), nullptr);

    CTestPagePrinter printer;   // names no device yet: no printer
    GetAppContext()->SetPrinter(&printer);
    std::wstring said;
    {
        modal::Answerer user([&] { said = modal::AnswerMessageBox(L"Print Preview", IDOK); });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kPrintPreview, 0), 0);
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_EQ(said, L"Before you can perform printer related tasks such as print previewing a document, you need to "
                    L"install a printer.");

    // A letter page at 100 dpi less 0.4 inch margins.
    printer.NameDevice(L"Vexlo Test Printer");
    printer.page = RECT{40, 40, 810, 1060};
    printer.dpi = SIZE{100, 100};
    SIZE client{};
    bool preview = false;
    bool print = false;
    {
        modal::Answerer user([&] {
            HWND dialog = modal::WaitForDialog(L"Print Preview");
            if (!dialog) return;
            modal::WaitUntil([&] { return modal::FindWindowOf(dialog, L"VxlPrintPreview") != nullptr; });
            preview = modal::FindWindowOf(dialog, L"VxlPrintPreview") != nullptr;
            print = modal::Button(dialog, L"&Print...") != nullptr;
            RECT rect{};
            GetClientRect(dialog, &rect);
            client = SIZE{rect.right, rect.bottom};
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            modal::WaitGone(dialog);
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kPrintPreview, 0), 0);
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_TRUE(preview);
    EXPECT_TRUE(print);
    EXPECT_EQ(640, client.cx);
    EXPECT_EQ(480, client.cy);
}
