// Both report components on a real worksheet over a log built by the test:
// the factory's kinds, the tables they show, one regeneration per burst of
// changes, the suspended message while the worksheet chooser is open, the
// range rules of the data extent, saving and reopening, and export.
#include <gtest/gtest.h>

#include "BmpFile.h"
#include "FileBytes.h"
#include "Installation.h"
#include "ReportSheet.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "frame/fonts/VxlFontMgr.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/ChanReportGen.h"
#include "reports/ReportControl.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"

// The main selection is the first lap alone, yet the times table covers four laps, because a new
// component shows all data. Laps make the columns and sections the rows with the totals last, so
// row 3, column 1 is Lap 2's total: 19.5 + 31.0 + 24.0 = 74.5 seconds, shown as 1:14.500.
TEST_F(ReportSheet, BothReportsShowTheirTables)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 40, 30});
    CReportControl* channels = Add("Vexlo.ChannelReport", L"Channels", RECT{40, 0, 80, 30});
    // The type is looked up without regard to case: this lower-case name gives a component whose
    // type name reads Vexlo.Report.
    CReportControl* bare = Add("vexlo.report", L"Bare", RECT{0, 30, 20, 40});
    ASSERT_TRUE(times && channels && bare);
    EXPECT_STREQ(times->GetTypeName(), "Vexlo.TimeReport");
    EXPECT_EQ(times->GetTypeDisplayName(), L"Time Report");
    EXPECT_EQ(channels->GetTypeDisplayName(), L"Channel Report");
    EXPECT_STREQ(bare->GetTypeName(), "Vexlo.Report");
    EXPECT_EQ(times->GetDefaultNameFormat(), L"Report [%i]");
    auto* sections = times->GetGenerator()->AsSectionTimesReportGen();
    sections->SetReportGroup(kLaps);
    sections->SetRowGroupName(kSections);
    auto* chan = channels->GetGenerator()->AsChannelReportGen();
    chan->SetReportGroup(kLaps);
    chan->AddChannelEntry(CQualifiedName("Speed"), "rngmaths.float.max");
    data->SetMain({laps[0]});
    SetSource();
    Paint(times);
    Paint(channels);
    // All data: the laps of the main lap's group, the fourth one included.
    EXPECT_EQ(Cell(times, 0, 0), L"0:20.000");
    EXPECT_EQ(Cell(times, 3, 1), L"1:14.500");
    EXPECT_EQ(Cell(times, 2, 3), L"0:26.000");
    // Speed counts from 0 to 99 over and over at ten samples a second, so Lap 1, from 5 to 80.5
    // seconds, reaches 99. The single decimal comes from the channel's descriptor.
    EXPECT_EQ(Cell(channels, 0, 0), L"99.0");
    tstring message = bare->GetTable().GetBody().GetMessageText();
    EXPECT_EQ(message, L"");

    // The capture: both components printed side by side, saved beside the
    // test program for a look.
    const int width = 800, height = 240;
    platform::ClientDC screen(host);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFOHEADER info{sizeof(info), width, -height, 1, 32, BI_RGB};
    DWORD* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                        reinterpret_cast<void**>(&bits), nullptr, 0);
    // The old bitmap is kept to be selected back later, since GDI does not delete a bitmap that is
    // still selected into a device context.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    times->PrintTo(memory);
    ::SetViewportOrgEx(memory, width / 2, 0, nullptr);
    channels->PrintTo(memory);
    ::GdiFlush();
    // The copy is made after the flush, when batched drawing has reached the memory, and before
    // DeleteObject frees that memory. A pixel holds blue in its low byte, so the mark colour
    // RGB(185, 220, 255) is counted as 0x00B9DCFF.
    std::vector<DWORD> pixels(bits, bits + width * height);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    // Coloured marks and text made it into the picture.
    EXPECT_TRUE(std::count(pixels.begin(), pixels.end(), 0x00B9DCFFu) > 20);
    EXPECT_TRUE(SaveBmp(TestProgramFolder() + L"\\reports.bmp", pixels, width, height));
}

// Regenerations are counted from the value after the first paint: four changes and a paint add
// one, and a paint without a change adds none.
TEST_F(ReportSheet, OneRegenerationPerBurstAndTheSuspendedMessage)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 40, 30});
    auto* sections = times->GetGenerator()->AsSectionTimesReportGen();
    sections->SetReportGroup(kLaps);
    sections->SetRowGroupName(kSections);
    data->SetMain({laps[0]});
    SetSource();
    Paint(times);
    const int before = times->GetRegenerationCount();
    sections->SetFilterRanges(false);
    sections->GetEclecticGen()->SetColor(RGB(1, 1, 1));
    times->SetDataExtent(0);
    // Going to extent 0 and back to -1 ends on all data, which the later change of main lap relies
    // on.
    times->SetDataExtent(-1);
    Paint(times);
    EXPECT_EQ(times->GetRegenerationCount(), before + 1);
    Paint(times);
    EXPECT_EQ(times->GetRegenerationCount(), before + 1);

    // A new main lap of the same log changes nothing while all data shows.
    data->SetMain({laps[1]});
    Paint(times);
    EXPECT_EQ(times->GetRegenerationCount(), before + 1);

    // The chooser's state reaches the components through the root's host.
    tree.root.SetHost(&chooser);
    chooser.open = true;
    // A request made while the chooser is open is held, not lost: this paint shows the message and
    // leaves the count alone, and the paint after the closing adds the one.
    times->RequestRegeneration();
    Paint(times);
    EXPECT_EQ(times->GetTable().GetBody().GetMessageText(), L"(Table Calculation suspended)");
    EXPECT_EQ(times->GetRegenerationCount(), before + 1);
    chooser.open = false;
    tree.root.SetHost(nullptr);
    times->OnWorksheetSelectOpenChanged(false);
    Paint(times);
    EXPECT_EQ(times->GetRegenerationCount(), before + 2);
    EXPECT_FALSE(times->GetTable().GetBody().IsMessageMode());
    EXPECT_EQ(Cell(times, 0, 0), L"0:20.000");
}

// Deltas switched off and extent 0 differ from a new component's settings, so the copy can have
// them only from the saved chunk.
TEST_F(ReportSheet, SavedReportsReopenWithTheirSettings)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 40, 30});
    auto* sections = times->GetGenerator()->AsSectionTimesReportGen();
    sections->SetReportGroup(kLaps);
    sections->SetRowGroupName(kSections);
    sections->SetGenerateDeltas(false);
    sections->GetConsistencyGen()->SetBands({{25, RGB(0, 200, 0)}});
    times->SetDataExtent(0);
    CMemBlobStream stream;
    {
        auto* writer = new CMemBlobChunkWriter("Control", stream);
        times->Save(writer);
        writer->Release();
        stream.Rewind();
    }
    CReportControl* copy = Add("Vexlo.TimeReport", L"Copy", RECT{40, 0, 80, 30});
    {
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        int version = 0;
        EXPECT_TRUE(reader->ReadInt("Version", version));
        EXPECT_EQ(version, 100);
        int overlays = 0;
        // Values are found by name, and one that was not saved gives false. Reading here first
        // does not keep Load from finding its own values.
        EXPECT_FALSE(reader->ReadInt("EnableOverlays", overlays));
        ASSERT_TRUE(copy->Load(reader));
        reader->Release();
    }
    auto* loaded = copy->GetGenerator()->AsSectionTimesReportGen();
    EXPECT_EQ(loaded->GetRowGroupName(), kSections);
    EXPECT_FALSE(loaded->GetGenerateDeltas());
    EXPECT_EQ(loaded->GetConsistencyGen()->GetBands()[0].margin, 25);
    EXPECT_EQ(copy->GetDataExtent(), 0);
}

// Extent 0 narrows the table to the main lap, and one lap gets no summary columns, hence the
// single heading. The file starts with the UTF-8 byte order mark and an empty corner field. A
// value has a space after its comma, the heading has none, and a blank line ends the table.
TEST_F(ReportSheet, ExportToFileWritesTheTable)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 40, 30});
    auto* sections = times->GetGenerator()->AsSectionTimesReportGen();
    sections->SetReportGroup(kLaps);
    sections->SetRowGroupName(kSections);
    data->SetMain({other});
    times->SetDataExtent(0);
    SetSource();
    Paint(times);
    TempFolder folder;
    ASSERT_TRUE(times->ExportToFile(folder.File(L"times.csv")));
    EXPECT_EQ(ReadFileBytes(folder.File(L"times.csv")),
              "\xEF\xBB\xBF,Lap 4\r\nS1, 0:19.000\r\nS2, 0:30.000\r\nS3, 0:26.000\r\nTotals, 1:15.000\r\n\r\n");
}
