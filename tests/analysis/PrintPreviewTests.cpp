// The print preview: the dialog over a worksheet with the host's printer,
// its Print button, and the page drawn through the dialog's job interface
// into the preview window, scaled to fit.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "BmpFile.h"
#include "ModalDialogs.h"
#include "TestComponents.h"
#include "TestPagePrinter.h"
#include "TestHost.h"
#include "TestTree.h"
#include "analysis/profile/PrintPreviewDialog.h"
#include "core/AppContext.h"
#include "display/worksheet/ControlWindow.h"
#include "interfaces/host/HostServices.h"
#include "ui/controls/VxlButton.h"

namespace {

class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        sheet = tree.sheets.Add(&tree.book);
        host = CreateHost(600, 400);
        RECT area{0, 0, 600, 400};
        canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        auto* graph = NewComponent<CTestGraph>();
        graph->Initialise();
        graph->SetName(L"Time/Distance [1]");
        graph->SetGridRect(RECT{0, 0, 100, 100});
        sheet->AddControl(graph);
        graph->Release();
        // A named device that is not installed, a letter page at 100 dpi
        // less margins.
        printer.NameDevice(L"Vexlo Test Printer");
        printer.page = RECT{40, 40, 810, 1060};
        printer.dpi = SIZE{100, 100};
        previous = GetAppContext()->GetPrinter();
        if (previous) GTEST_SKIP() << "a printer is installed already";
        GetAppContext()->SetPrinter(&printer);
    }
    void TearDown() override
    {
        if (!previous) GetAppContext()->SetPrinter(nullptr);
        tree.sheets.sheets.clear();
        ::DestroyWindow(host);
    }

    TestTree tree;
    CTestPagePrinter printer;
    IVxlPrinter* previous = nullptr;
    CWorksheet* sheet = nullptr;
    HWND host = nullptr;
    HWND canvas = nullptr;
};

} // namespace

TEST_F(PrintPreview, TheDialogPrintsThroughTheHostsPrinterAndCloses)
{
    CPrintPreviewDialog dialog(sheet);
    EXPECT_TRUE(dialog.GetPrinter().IsNull());   // the named printer is not installed
    SIZE size{};
    std::wstring printLabel;
    std::thread user([&] {
        HWND window = modal::WaitForDialog(L"Print Preview");
        if (!window) return;
        RECT r{};
        ::GetClientRect(window, &r);
        size = SIZE{r.right, r.bottom};
        HWND print = modal::FindWindowOf(window, L"VxlButton", L"&Print...");
        if (print) {
            printLabel = modal::TextOf(print);
            modal::Click(print);
        }
        modal::WaitUntil([&] { return printer.dialogs > 0; });
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    dialog.DoModal(host);
    user.join();
    EXPECT_EQ(L"&Print...", printLabel);
    EXPECT_EQ(640, size.cx);
    EXPECT_EQ(480, size.cy);
    EXPECT_EQ(1, printer.dialogs);
    EXPECT_EQ(canvas, printer.dialogOwner);
}

TEST_F(PrintPreview, ThePageIsDrawnThroughTheJobScaledIntoThePreview)
{
    CPrintPreviewDialog dialog(sheet);
    // A letter sheet at 100 dots per inch, drawn for the screen's context.
    HDC screen = ::GetDC(nullptr);
    platform::PageDevice device;
    device.reference = screen;
    device.paper = SIZE{850, 1100};
    device.dpi = SIZE{100, 100};
    platform::PrintPreviewWindow preview;
    RECT area{0, 0, 300, 400};
    ASSERT_NE(nullptr, preview.Create(host, &area));
    preview.SetPageDeviceInfo(device, &dialog, 0, 0);
    EXPECT_FALSE(preview.SetPage(1));
    ASSERT_TRUE(preview.SetPage(0));
    ASSERT_TRUE(preview.HasPage());

    // 8.5 x 11 inches into 284 x 384 pixels: 284 wide, 367 high, centred.
    const RECT sheetRect = preview.GetPageRect();
    EXPECT_EQ(284, sheetRect.right - sheetRect.left);
    EXPECT_EQ(367, sheetRect.bottom - sheetRect.top);
    EXPECT_EQ(8, sheetRect.left);

    // The preview's client area drawn into a memory bitmap.
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 300, -400, 1, 32, BI_RGB};
    HDC window = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(window, bitmap);
    ::SendMessageW(preview.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(window), PRF_CLIENT);
    // The header's frame: its top edge is the page's first ink, 0.4 inch
    // down; the sheet is white above it and grey around it.
    const double scale = (sheetRect.right - sheetRect.left) / 850.0;
    const int frameTop = sheetRect.top + static_cast<int>(40 * scale);
    int dark = 0;
    for (int x = sheetRect.left + 20; x < sheetRect.right - 20; ++x)
        for (int y = frameTop - 1; y <= frameTop + 1; ++y)
            if ((::GetPixel(window, x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++dark;
                break;
            }
    EXPECT_GT(dark, (sheetRect.right - sheetRect.left - 40) / 2);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(window, (sheetRect.left + sheetRect.right) / 2, sheetRect.top + 5));
    EXPECT_EQ(::GetSysColor(COLOR_APPWORKSPACE), ::GetPixel(window, 3, 200));
    // For a look: the preview of the worksheet with its graph.
    ::GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    wchar_t folder[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, folder);
    EXPECT_TRUE(SaveBmp(std::wstring(folder) + L"vexlo-print-preview.bmp",
                        std::vector<DWORD>(pixels, pixels + 300 * 400), 300, 400));
    ::SelectObject(window, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(window);
    ::ReleaseDC(nullptr, screen);
}
