// A search keystroke over 2,000 channels in the channel select dialog's list
// and in the Channel Editor's table, beside filling plain list views with
// the rows the same search leaves (already found, sorted and formatted), in
// the same run. Prints the best times and their ratios for a few searches:
// keystrokes that keep the rows (a blank added or taken away), and pairs of
// keystrokes that change them (one search, then another of as many rows).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../support/MessageQueue.h"
#include "../support/ManyChannelsLog.h"
#include "BestTime.h"
#include "HostWindow.h"
#include "channels/ChannelsLibrary.h"
#include "channels/dialogs/ChannelDialog.h"
#include "channels/dialogs/ChannelPage.h"
#include "channels/dialogs/ChannelTable.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelView.h"
#include "channels/views/SearchWords.h"
#include "core/CoreLibrary.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataLibrary.h"
#include "data/DataSource.h"
#include "display/DisplayLibrary.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"
#include "ui/controls/VxlEdit.h"

namespace {

constexpr int kChannels = 2000;
constexpr int kBlocks = 10;
constexpr int kRepeats = 7;
constexpr int kColumns = 11;
const wchar_t* const kSearches[] = {L"", L"s", L"eng", L"eng spe"};
// Searches, and the one the next keystroke turns each into: other rows.
const wchar_t* const kChanges[][2] = {{L"s", L"w"}, {L"eng", L"oil"}, {L"eng spe", L"oil spe"}};

using Libraries = platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, DataLibraryScope,
                                         platform::LibraryScope<DisplayInitialise, DisplayFinalise>, ChannelsLibraryScope>;

// Channels in named blocks of the main layer.
void BuildLog(CDataSource& source)
{
    CDataLayer* layer = source.GetLayer(tstring());
    if (!layer) {
        layer = source.AddLayer(std::make_unique<CDataLayer>(tstring()));
    }
    CChannelBlock* logged = layer->GetLoggedChannelBlock();
    CChannelDescriptorBlock* descriptors = layer->GetLoggedDescriptorBlock();
    std::vector<CChannelBlock*> blocks;
    std::vector<CChannelDescriptorBlock*> descriptorBlocks;
    for (int b = 0; b < kBlocks; ++b) {
        const tstring name = FormatString(L"Group %d", b);
        blocks.push_back(AddOwned(logged, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(layer, name)));
        descriptorBlocks.push_back(AddOwned(descriptors, &CChannelDescriptorBlock::AddBlock,
                                            std::make_unique<CChannelDescriptorBlock>(&source, name)));
    }
    for (int i = 0; i < kChannels; ++i) {
        auto ownedDescriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(ManyChannelName(i).c_str()));
        auto* descriptor = ownedDescriptor.get();
        descriptor->SetDisplayUnitName(ManyChannelUnit(i));
        descriptor->SetDisplayDPS(2);
        descriptor->SetDisplayMin(0.0f);
        descriptor->SetDisplayMax(100.0f);
        descriptorBlocks[static_cast<size_t>(i % kBlocks)]->AddDescriptor(std::move(ownedDescriptor));
        blocks[static_cast<size_t>(i % kBlocks)]->AddChannel(std::make_unique<CChannel>(descriptor));
    }
}

// The rows a search leaves, as the plain list views get them.
struct PlainRows {
    std::vector<std::vector<std::wstring>> texts;   // per row: the cells
    std::vector<int> images;
};

PlainRows RowsFor(CDataSource& source, const wchar_t* search, int columns)
{
    const CSearchWords words(search);
    PlainRows rows;
    std::vector<CChannelBlock*> blocks;
    source.GetLayer(tstring())->GetChannelBlock()->CollectBlocks(blocks);
    for (CChannelBlock* block : blocks) {
        for (const auto& [key, channel] : block->GetChannelMap()) {
            if (!words.Matches(channel->GetTitle(false))) continue;
            std::vector<std::wstring> cells(static_cast<size_t>(columns));
            cells[0] = channel->GetTitle(false);
            for (int c = 1; c < columns; ++c) cells[static_cast<size_t>(c)] = L"12.34";
            rows.texts.push_back(std::move(cells));
            rows.images.push_back(0);
        }
    }
    std::sort(rows.texts.begin(), rows.texts.end());
    return rows;
}

void FillPlain(HWND list, const PlainRows& rows)
{
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t row = 0; row < rows.texts.size(); ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(row);
        item.pszText = const_cast<wchar_t*>(rows.texts[row][0].c_str());
        item.iImage = rows.images[row];
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (size_t column = 1; column < rows.texts[row].size(); ++column) {
            LVITEMW cell{};
            cell.iSubItem = static_cast<int>(column);
            cell.pszText = const_cast<wchar_t*>(rows.texts[row][column].c_str());
            ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
        }
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

// A list of the measured one's size, with a column header where it shows
// one: rows that fit without a scroll bar in one fit in the other, and Wine
// lays out a list without header at more cost.
HWND PlainList(HWND parent, HWND like, int columns)
{
    RECT size{};
    ::GetWindowRect(like, &size);
    const DWORD header = ::GetWindowLongW(like, GWL_STYLE) & LVS_NOCOLUMNHEADER;
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | header, 0, 0,
                                  size.right - size.left, size.bottom - size.top, parent, nullptr, nullptr, nullptr);
    for (int c = 0; c < columns; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = 60;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
    ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    return list;
}

void Report(const char* what, const wchar_t* search, size_t rows, double ours, double plain)
{
    std::printf("%-16s %-16ls %5zu rows  %8.2f ms  plain %8.2f ms  ratio %5.2f\n", what, search, rows, ours, plain, ours / plain);
}

// Keystrokes into the search box against plain fills of the same rows.
void MeasureSearches(const char* what, CDataSource& source, CVxlEdit* search, HWND plain, int columns)
{
    for (const wchar_t* text : kSearches) {
        const PlainRows rows = RowsFor(source, text, columns);
        // Each keystroke changes the text: the search toggles with a
        // trailing blank, which matches the same rows.
        bool blank = false;
        const double ours = BestMilliseconds(
            [&] {
                search->SetText(blank ? std::wstring(text) + L" " : std::wstring(text));
                blank = !blank;
            },
            kRepeats);
        const double baseline = BestMilliseconds([&] { FillPlain(plain, rows); }, kRepeats);
        Report(what, text, rows.texts.size(), ours, baseline);
    }
    for (const auto& change : kChanges) {
        const PlainRows first = RowsFor(source, change[0], columns);
        const PlainRows second = RowsFor(source, change[1], columns);
        const double ours = BestMilliseconds(
            [&] {
                search->SetText(change[0]);
                search->SetText(change[1]);
            },
            kRepeats);
        const double baseline = BestMilliseconds(
            [&] {
                FillPlain(plain, first);
                FillPlain(plain, second);
            },
            kRepeats);
        const std::wstring pair = std::wstring(change[0]) + L">" + change[1];
        Report(what, pair.c_str(), first.texts.size() + second.texts.size(), ours, baseline);
    }
}

// The Channel Editor runs its own loop: the measurement runs inside it.
class MeasuredEditor : public MeasuredInLoop<CChannelDialog, IDOK> {
public:
    CDataSource* source = nullptr;
    HWND plainParent = nullptr;

private:
    void MeasureAll() override
    {
        HWND plain = PlainList(plainParent, GetPage()->GetTable()->GetHwnd(), kColumns);
        MeasureSearches("Channel Editor", *source, GetPage()->GetSearchEdit(), plain, kColumns);
        ::DestroyWindow(plain);
    }
};

} // namespace

int main()
{
    InitDialogControls();
    Libraries libraries;
    {
        InMemoryLog<SingleLogProfile> log;
        CDataSource& source = log.source;
        BuildLog(source);
        HWND host = BenchmarkHostWindow(820, 520);

        // The select dialog's list: its search rebuilds the list.
        auto* view = new CChannelView;
        view->SetParentHwnd(host);
        view->Create();
        ::MoveWindow(view->GetHwnd(), 0, 0, 300, 500, TRUE);
        view->SetViewMode(CChannelView::kListView);
        view->SetDataLayer(source.GetLayer(tstring()));
        // The view lays its children out from posted messages: without them
        // the list would have no size.
        PumpPending();
        HWND plain = PlainList(host, view->GetListView()->GetHwnd(), 1);
        MeasureSearches("Select list", source, view->GetSearchBox(), plain, 1);
        ::DestroyWindow(plain);
        view->Delete();

        MeasuredEditor editor;
        editor.SetChannelProfile(&log.profile);
        editor.source = &source;
        editor.plainParent = host;
        editor.DoModal();
        ::DestroyWindow(host);
    }
    return 0;
}
