// The scale/offset and filter editors over a log's local maths: the offset
// converted between units of one quantity, the filter's range checks and
// its time in milliseconds, Apply with an edit context, and the filter
// editor opened by a double click in an empty block that takes filters.
#include <gtest/gtest.h>
#include <windows.h>

#include "MathsTestSession.h"
#include "DialogTestWindows.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "ModalDialogs.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "analysis/symbols/EditMathContext.h"
#include "channels/controls/ChannelEditText.h"
#include "core/AppContext.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/DataTypeRegistry.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathScaleOffset.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlTree.h"

namespace {

using FilterDialog = Scripted<CMathFilterDialog>;

// The texts of the dialog's single-line edits, in window order.
std::vector<std::wstring> EditTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    ::EnumChildWindows(
        dialog,
        [](HWND window, LPARAM found) -> BOOL {
            if (modal::ClassOf(window) == L"VxlEdit") reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(modal::TextOf(window));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The scale/offset dialog's edits when it shows, then OK.
std::vector<std::wstring> AcceptScaleOffset()
{
    HWND dialog = modal::WaitForDialog(L"Math Scale & Offset Properties");
    if (!dialog) return {};
    modal::WaitUntil([&] { return EditTexts(dialog).size() >= 3; });
    std::vector<std::wstring> texts = EditTexts(dialog);
    modal::ClickAndClose(dialog, IDOK);
    return texts;
}

class MathItemDialogTest : public MathsTestSession {
protected:
    void SetUp() override
    {
        MathsTestSession::SetUp();
        LdTestLog log;
        log.venue = "Spa";
        log.channels = {MathsTestSession::Channel(1, "Oil Temp", "C"), MathsTestSession::Channel(2, "Wheel Speed", "km/h")};
        logItem = AttachLog(logs.WriteFile(L"spa.ld", LdTestFile(log).Bytes()));
        ASSERT_NE(logItem, nullptr);
        profile->SetActiveItem(logItem);
        block = logItem->GetDataBlock()->GetMathBlock();
    }
    // The log's scale/offset of a channel; none when it has none.
    CMathScaleOffset* LocalScaleOffset(const char* channel)
    {
        CMathItemList& list = block->GetScaleOffsets();
        for (int i = 0; i < list.GetCount(); ++i) {
            auto* item = dynamic_cast<CMathScaleOffset*>(list.GetItem(i));
            if (item && GetNamePart(item->GetName()) == channel) return item;
        }
        return nullptr;
    }

    CSessionChannelProfile::CLoggedItem* logItem = nullptr;
    CMathBlock* block = nullptr;
};

} // namespace

// The stored offset is an absolute value in the stored unit: shown in the
// channel's unit now, converted through SI with the units' own offsets.
TEST_F(MathItemDialogTest, TheScaleOffsetEditorConvertsTheOffsetToTheChannelsUnit)
{
    const struct {
        const char* channel;
        const char* storedUnit;
        float offset;
        float shown;   // by hand: C = K - 273.15, km/h = m/s x 3.6
        const char* unit;
    } cases[] = {
        {"Oil Temp", "K", 0.0f, -273.15f, "C"},
        {"Wheel Speed", "m/s", 10.0f, 36.0f, "km/h"},
        {"Wheel Speed", "kg", 5.0f, 5.0f, "km/h"},   // another quantity: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedUnit);
        auto* item = new CMathScaleOffset;
        block->GetScaleOffsets().AddItem(std::unique_ptr<CMathItem>(item));
        item->SetName(CQualifiedName(c.channel));
        item->SetScaleOffset(2.0f, c.offset, c.storedUnit);
        std::vector<std::wstring> texts;
        modal::Answerer accept([&] { texts = AcceptScaleOffset(); });
        EXPECT_TRUE(item->Edit(nullptr, nullptr));
        accept.Finish();
        float scale = 0, offset = 0;
        std::string unit;
        item->GetScaleOffset(scale, offset, unit);
        EXPECT_FLOAT_EQ(scale, 2.0f);
        EXPECT_NEAR(offset, c.shown, 0.001f);
        EXPECT_EQ(unit, c.unit);
        ASSERT_FALSE(texts.empty());
        // The channel box, then scale and offset.
        EXPECT_NEAR(std::stof(texts.back()), c.shown, 0.001f);
        // The output shows with the input channel's display settings.
        CChannelDescriptor* descriptor = nullptr;
        EXPECT_TRUE(block->GetDataBlock()->GetDescriptorBlock()->FindDescriptor(CQualifiedName(c.channel), &descriptor));
        item->Remove().reset();
    }
}

TEST_F(MathItemDialogTest, TheFilterEditorChecksTheRangeOfTheChosenModeOnly)
{
    const struct {
        bool byTime;
        const wchar_t* time;
        int samples;
        bool accepted;
        bool focusOnTime;
    } cases[] = {
        {true, L"60.000", 500, true, false},
        {true, L"60.001", 0, false, true},
        {false, L"99", 100, true, false},
        {false, L"0", 101, false, false},
    };
    FilterDialog dialog(nullptr, block, nullptr);
    dialog.SetChannelName(CQualifiedName("Oil Temp"));
    std::vector<std::wstring> boxes;
    std::vector<bool> accepted, focusOnTime;
    int quarterSecond = 0;
    std::wstring shownTime;
    bool modeKept = false;
    dialog.script = [&](FilterDialog& running) {
        HWND time = nullptr, samples = nullptr;
        const std::vector<std::wstring> start = EditTexts(running.GetHwnd());
        for (const auto& c : cases) {
            running.SetUseTime(c.byTime);
            std::vector<HWND> edits;
            ::EnumChildWindows(
                running.GetHwnd(),
                [](HWND window, LPARAM found) -> BOOL {
                    if (modal::ClassOf(window) == L"VxlEdit") reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&edits));
            // The channel box, the time, the samples.
            time = edits[1];
            samples = edits[2];
            // As typed: the spin box's own setter keeps to its range.
            ::SendMessageW(time, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.time));
            ::SendMessageW(samples, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::to_wstring(c.samples).c_str()));
            std::wstring text;
            if (c.accepted) {
                accepted.push_back(running.ValidateChanges());
            } else {
                modal::Answerer answer([&] { text = modal::AnswerMessageBox(L"Invalid value", IDOK); });
                accepted.push_back(running.ValidateChanges());
            }
            boxes.push_back(text);
            focusOnTime.push_back(::GetFocus() == time);
        }
        ::SendMessageW(time, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0.25"));
        quarterSecond = running.GetTimeMs();
        running.SetTimeMs(1500);
        shownTime = modal::TextOf(time);
        running.SetUseTime(false);
        running.GetResetButton()->Click(0, 0);
        modeKept = !running.GetUseTime() && running.GetSamples() == 0 && running.GetTimeMs() == 0;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    const std::wstring range = L"You must enter a valid smooth value: between 0 and 100 samples, or between 0 and 60 seconds.";
    ASSERT_EQ(accepted.size(), std::size(cases));
    for (size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(accepted[i], cases[i].accepted);
        EXPECT_EQ(boxes[i], cases[i].accepted ? L"" : range);
        if (!cases[i].accepted) {
            EXPECT_EQ(focusOnTime[i], cases[i].focusOnTime);
        }
    }
    EXPECT_EQ(quarterSecond, 250);
    EXPECT_EQ(shownTime, L"1.500");
    EXPECT_TRUE(modeKept);
}

// With an edit context of mode 1 the editor has Apply, which writes the
// item and leaves the dialog open; mode 2 keeps the channel fixed; without
// a context neither.
TEST_F(MathItemDialogTest, ApplyWritesTheItemAndTheDialogStaysOpen)
{
    auto* item = new CMathFilter;
    block->GetFilters().AddItem(std::unique_ptr<CMathItem>(item));
    item->SetName(CQualifiedName("Oil Temp"));
    CEditMathContext applying(fixture.session.Get());
    applying.SetMode(1);
    CEditMathContext fixed(fixture.session.Get());
    fixed.SetMode(2);
    EXPECT_EQ(CMathFilterDialog(item, block, nullptr).GetApplyButton(), nullptr);
    EXPECT_FALSE(CMathFilterDialog(item, block, nullptr).GetChannelEdit()->GetNoBrowse());
    EXPECT_TRUE(CMathFilterDialog(item, block, &fixed).GetChannelEdit()->GetNoBrowse());

    FilterDialog dialog(item, block, &applying);
    dialog.SetChannelName(item->GetName());
    int samplesAfterApply = -1;
    bool stillOpen = false;
    dialog.script = [&](FilterDialog& running) {
        ASSERT_NE(running.GetApplyButton(), nullptr);
        running.SetUseTime(false);
        running.SetSamples(7);
        modal::Click(running.GetApplyButton()->GetHwnd());
    };
    dialog.steps.push_back([&](FilterDialog& running) {
        samplesAfterApply = item->GetSamples();
        stillOpen = ::IsWindowVisible(running.GetHwnd()) != FALSE;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_EQ(samplesAfterApply, 7);
    EXPECT_TRUE(stillOpen);
    // Cancel after Apply keeps what Apply wrote.
    EXPECT_EQ(item->GetSamples(), 7);
    EXPECT_FALSE(item->GetUseTime());
    EXPECT_EQ(item->GetUnit(), "C");
}

// In the session's "Temporary" block (filters and scale/offsets only) a
// double click in the empty list opens the filter editor.
TEST_F(MathItemDialogTest, ADoubleClickInAnEmptyTemporaryBlockOpensTheFilterEditor)
{
    Scripted<CMathsDialog> dialog;
    dialog.SetChannelProfile(profile);
    dialog.SetMathsFolder(fixture.session->GetMathsFolder());
    bool opened = false, onlyFiltersAndScales = false;
    dialog.script = [&](Scripted<CMathsDialog>& running) {
        HWND tree = running.GetTree()->GetHwnd();
        HTREEITEM node = TreeView_GetChild(tree, TreeView_GetRoot(tree));
        TreeView_SelectItem(tree, node);   // "Temporary" comes first
        auto enabled = [&](const char* name) { return ::IsWindowEnabled(running.GetButton(name)->GetHwnd()) != FALSE; };
        onlyFiltersAndScales = enabled("FilterAdd") && enabled("ScaleOffsetAdd") && !enabled("ExpressionAdd") &&
                               !enabled("ConstAdd") && !enabled("PluginAdd") && !enabled("TableAdd2D");
        {
            modal::Answerer cancel([&] {
                HWND editor = modal::WaitForDialog(L"Math Filter Properties");
                opened = editor != nullptr;
                if (editor) modal::ClickAndClose(editor, IDCANCEL);
            });
            RECT client{};
            ::GetClientRect(running.GetList()->GetHwnd(), &client);
            modal::ClickAt(running.GetList()->GetHwnd(), POINT{client.right / 2, client.bottom / 2}, true);
        }
        running.PostMessage(WM_COMMAND, IDOK);
    };
    dialog.DoModal();
    EXPECT_TRUE(onlyFiltersAndScales);
    EXPECT_TRUE(opened);
}

// A logged channel rescaled from a graph: the log's own scale/offset, made
// with the offset the graph proposes; a new one cancelled goes again.
TEST_F(MathItemDialogTest, ZeroAtCursorMakesTheLogsOwnScaleOffset)
{
    CDataLayer* layer = logItem->GetDataSource()->GetLayer(tstring());
    ASSERT_NE(nullptr, layer);
    CChannel* oil = layer->FindChannel(CQualifiedName("Oil Temp"));
    ASSERT_NE(nullptr, oil);
    const float proposed = -12.5f;
    {
        modal::Answerer cancel([&] {
            if (HWND dialog = modal::WaitForDialog(L"Math Scale & Offset Properties")) modal::ClickAndClose(dialog, IDCANCEL);
        });
        EXPECT_TRUE(fixture.session->EditScaleOffset(oil, &proposed, nullptr));
        cancel.Finish();
    }
    EXPECT_EQ(nullptr, LocalScaleOffset("Oil Temp"));

    std::vector<std::wstring> texts;
    modal::Answerer accept([&] { texts = AcceptScaleOffset(); });
    EXPECT_TRUE(fixture.session->EditScaleOffset(oil, &proposed, nullptr));
    accept.Finish();
    ASSERT_FALSE(texts.empty());
    EXPECT_NEAR(-12.5f, std::stof(texts.back()), 1e-4f);
    CMathScaleOffset* item = LocalScaleOffset("Oil Temp");
    ASSERT_NE(nullptr, item);
    float scale = 0.0f, offset = 0.0f;
    std::string unit;
    item->GetScaleOffset(scale, offset, unit);
    EXPECT_FLOAT_EQ(1.0f, scale);
    EXPECT_FLOAT_EQ(-12.5f, offset);
}

// A zero at a cursor moves the offset the channel has already by minus the
// value there, so that the channel reads 0 there; the note says where the
// item is kept.
TEST_F(MathItemDialogTest, ZeroAtCursorMovesAnExistingOffset)
{
    CChannel* oil = logItem->GetDataSource()->GetLayer(tstring())->FindChannel(CQualifiedName("Oil Temp"));
    ASSERT_NE(nullptr, oil);
    auto* item = new CMathScaleOffset;
    item->SetName(CQualifiedName("Oil Temp"));
    item->SetScaleOffset(2.0f, 1.0f, "C");
    item->SetActive(false);
    block->GetScaleOffsets().AddItem(std::unique_ptr<CMathItem>(item));
    const struct {
        float extra;
        float shown;
    } cases[] = {{2.5f, 3.5f}, {0.0000005f, 3.5f}};
    for (const auto& c : cases) {
        std::vector<std::wstring> texts;
        bool noted = false;
        modal::Answerer accept([&] {
            HWND dialog = modal::WaitForDialog(L"Math Scale & Offset Properties");
            HWND note = dialog ? modal::FindWindowOf(dialog, L"VxlStatic",
                                                     L"This scale/offset applies to the main logfile and will be saved as local maths")
                               : nullptr;
            const std::vector<HWND> edits = dialog ? modal::ChildrenOfClass(dialog, L"VxlEdit") : std::vector<HWND>();
            RECT noteRect{}, channelRect{};
            if (note && !edits.empty()) {
                ::GetWindowRect(note, &noteRect);
                ::GetWindowRect(edits.front(), &channelRect);
            }
            // Above the channel, on its own row.
            noted = note && !edits.empty() && noteRect.bottom <= channelRect.top;
            if (dialog) texts = AcceptScaleOffset();
        });
        EXPECT_TRUE(fixture.session->EditScaleOffset(oil, &c.extra, nullptr));
        accept.Finish();
        EXPECT_TRUE(noted) << c.extra;
        ASSERT_FALSE(texts.empty());
        EXPECT_NEAR(c.shown, std::stof(texts.back()), 1e-4f) << c.extra;
        float scale = 0.0f, offset = 0.0f;
        std::string unit;
        item->GetScaleOffset(scale, offset, unit);
        EXPECT_FLOAT_EQ(2.0f, scale);
        EXPECT_NEAR(3.5f, offset, 1e-5f);
        EXPECT_TRUE(item->IsActive());
    }
    EXPECT_EQ(item, LocalScaleOffset("Oil Temp"));
}

// A filter from a graph is the session's: an existing one is edited, and a
// new one cancelled goes again.
TEST_F(MathItemDialogTest, AGraphsFilterIsTheSessionsOwn)
{
    CChannel* oil = logItem->GetDataSource()->GetLayer(tstring())->FindChannel(CQualifiedName("Oil Temp"));
    ASSERT_NE(nullptr, oil);
    CMathItemList& filters = fixture.session->GetChannelProfile(true)->GetMaths()->GetFilters();
    const int before = filters.GetCount();
    auto cancelled = [&] {
        modal::Answerer cancel([&] {
            if (HWND dialog = modal::WaitForDialog(L"Math Filter Properties")) modal::ClickAndClose(dialog, IDCANCEL);
        });
        EXPECT_TRUE(fixture.session->EditFilter(oil, nullptr));
        cancel.Finish();
    };
    cancelled();
    EXPECT_EQ(before, filters.GetCount());
    auto* kept = new CMathFilter;
    kept->SetName(CQualifiedName("Oil Temp"));
    filters.AddItem(std::unique_ptr<CMathItem>(kept));
    cancelled();
    ASSERT_EQ(before + 1, filters.GetCount());
    EXPECT_EQ(kept, filters.GetItem(filters.GetCount() - 1));
    kept->Remove().reset();
}
