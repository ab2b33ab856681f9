// The video component's properties pages by real input from a second
// thread: the camera views of the data listed once each (case aside), the
// preview following the chosen view and the mute box, a saved view the
// data lacks kept as an entry of its own, no data at all; values read back
// after OK and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../tdgraph/GraphFixture.h"
#include "AnsweredDialog.h"
#include "ModalDialogs.h"
#include "TempFolder.h"
#include "VideoClip.h"
#include "analysis/video/VideoControl.h"
#include "data/video/VideoBlock.h"

using namespace modal;

namespace {

// Caption by which RunAnswered is told which dialog to answer.
constexpr wchar_t kTitle[] = L"Video Properties";

// Reads the texts in list order. A failing count is -1, which skips the loop and gives an empty
// result.
std::vector<std::wstring> Entries(HWND combo)
{
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size, so an entry must fit into 256 characters with its
        // terminator.
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

std::wstring Selected(HWND combo)
{
    const int index = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
    const std::vector<std::wstring> entries = Entries(combo);
    // CB_GETCURSEL gives -1 when nothing is selected, which becomes an empty string. The upper
    // bound covers a list that changed between the two queries.
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[index] : L"";
}

// The preview's video of the dialog, read once the dialog's thread has
// handled what came before.
CVxlVideo* Preview(HWND dialog)
{
    HWND window = FindWindowOf(dialog, L"VxlVideo");
    // Callers test for null, as the preview may not be there yet. The video belongs to the dialog,
    // so the pointer must not be used after it closes.
    if (!window) return nullptr;
    ::SendMessageW(window, WM_NULL, 0, 0);
    return CVxlVideo::FromHandle(window);
}

class VideoPages : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        clip = std::make_unique<VideoClip>(folder.File(L"Onboard.avi"), 64, 48, 10, 20);
        ASSERT_TRUE(clip->IsWritten());
        CVideoBlock* block = log.GetSource().GetVideoBlock();
        ASSERT_NE(nullptr, block);
        auto source = std::make_unique<CVideoSource>();
        source->SetFileName(clip->Path());
        // Onboard has the clip, while ONBOARD differs in case alone and Rear has no file. The list
        // must thus come down to two entries, one with a preview and one without.
        block->AddView(L"Onboard")->AddSource(std::move(source));
        block->AddView(L"ONBOARD");
        block->AddView(L"Rear");
        log.Add("Speed", 10, std::vector<float>(100, 1.0f));
        video = new CVideoControl();
        // The test holds its own reference until the sheet has taken the control. After Release,
        // video is a plain pointer that is good while the sheet keeps the control.
        video->AddRef();
        video->Initialise();
        video->SetGridRect(RECT{0, 0, 40, 40});
        sheet->AddControl(video);
        video->Release();
    }
    // Kept apart from SetUp so that a test can open the dialog before the component has any data.
    void ShowLog()
    {
        data->SetMain({log.All()});
        SetSource();
        Pump();
    }
    // Shows the dialog on the test's thread while answer works it from another, and returns how
    // the dialog ended. Values that answer writes are read after Run has returned.
    int Run(const std::function<void(HWND)>& answer)
    {
        return RunAnswered(kTitle, [this] { return video->ShowProperties(video->GetWindow()); }, answer);
    }

    TempFolder folder;
    std::unique_ptr<VideoClip> clip;
    CTestLog log{10e6};
    CVideoControl* video = nullptr;
};

} // namespace

TEST_F(VideoPages, ViewsAreListedOnceThePreviewFollowsTheChoiceAndOKAppliesIt)
{
    ShowLog();
    // A new component keeps the aspect, so false can reach the preview only from this setting.
    video->SetFixedAspect(false);
    std::vector<std::wstring> entries;
    std::wstring first, previewed, afterRear;
    int volume = 0;
    bool aspect = true, overlaysOffered = false;
    const int result = Run([&](HWND dialog) {
        HWND combo = FindWindowOf(dialog, L"VxlComboBox");
        if (!combo) return;
        entries = Entries(combo);
        first = Selected(combo);
        CVxlVideo* preview = nullptr;
        // The condition stores the preview as it looks, and the file name is compared only once
        // there is one.
        WaitUntil([&] { return (preview = Preview(dialog)) && preview->GetFileName() == clip->Path(); });
        previewed = preview ? preview->GetFileName() : L"";
        aspect = preview && preview->GetKeepAspect();
        // Down in the list picks "Rear", a view without files.
        Click(combo);
        // The click gives the combo the keyboard but also drops its list. Escape closes the list,
        // and Down then steps the selection from Onboard to Rear.
        PressKey(VK_ESCAPE);
        PressKey(VK_DOWN);
        WaitUntil([&] { return Selected(combo) == L"Rear" && Preview(dialog) && !Preview(dialog)->HasFile(); });
        // The question mark stands for a missing preview, which would otherwise look like the
        // expected empty file name.
        afterRear = Preview(dialog) ? Preview(dialog)->GetFileName() : L"?";
        HWND mute = Choice(dialog, L"&Mute audio");
        Click(mute);
        WaitUntil([&] { return Checked(mute) && Preview(dialog) && Preview(dialog)->GetVolume() != 0; });
        volume = Preview(dialog) ? Preview(dialog)->GetVolume() : 0;
        PressKey(VK_TAB, VK_CONTROL);   // the Display page
        HWND overlays = nullptr;
        // Being found is not enough, since a control on a hidden page exists too; it has to be
        // visible.
        overlaysOffered = WaitUntil([&] { return (overlays = Choice(dialog, L"Allow O&verlays")) && ::IsWindowVisible(overlays); });
        Click(Button(dialog, L"&OK"));
        WaitGone(dialog);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<std::wstring>{L"Onboard", L"Rear"}), entries) << "one entry per name, the first view's";
    EXPECT_EQ(L"Onboard", first) << "no view chosen yet: the first";
    EXPECT_EQ(clip->Path(), previewed);
    EXPECT_FALSE(aspect) << "the preview keeps the component's aspect setting";
    EXPECT_EQ(L"", afterRear);
    EXPECT_EQ(CVideoControl::kMutedVolume, volume);
    EXPECT_TRUE(overlaysOffered);
    EXPECT_EQ(L"Rear", video->GetCameraView());
    EXPECT_TRUE(video->GetMuteSound());
    EXPECT_FALSE(video->GetFixedAspect());
}

TEST_F(VideoPages, ASavedViewTheDataLacksIsKeptAndWithoutDataNothingIsListed)
{
    // The name is set before any data is shown, so the first run has nothing to match it with.
    video->SetCameraView(L"Pit Lane");
    std::vector<std::wstring> withoutData;
    bool editOff = false;
    int result = Run([&](HWND dialog) {
        HWND combo = FindWindowOf(dialog, L"VxlComboBox");
        if (!combo) return;
        withoutData = Entries(combo);
        editOff = !::IsWindowEnabled(Button(dialog, L"&Edit..."));
        Click(Button(dialog, L"&OK"));
        WaitGone(dialog);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(withoutData.empty());
    EXPECT_TRUE(editOff);
    // Accepting with an empty list must not overwrite the saved name with an empty one.
    EXPECT_EQ(L"Pit Lane", video->GetCameraView());

    ShowLog();
    std::vector<std::wstring> entries;
    std::wstring chosen;
    bool previewEmpty = false;
    result = Run([&](HWND dialog) {
        HWND combo = FindWindowOf(dialog, L"VxlComboBox");
        if (!combo) return;
        entries = Entries(combo);
        chosen = Selected(combo);
        // Up to "Onboard", whose file shows, and down again: nothing shows.
        Click(combo);
        // Pit Lane is entry 2, so two steps up reach Onboard at 0. Waiting for its file proves
        // that the preview was filled and is emptied again on the way back down.
        PressKey(VK_ESCAPE);
        PressKey(VK_UP);
        PressKey(VK_UP);
        WaitUntil([&] { return Preview(dialog) && Preview(dialog)->HasFile(); });
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        previewEmpty = WaitUntil([&] { return Selected(combo) == L"Pit Lane" && Preview(dialog) && !Preview(dialog)->HasFile(); });
        Click(Button(dialog, L"Cancel"));
        WaitGone(dialog);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::wstring>{L"Onboard", L"Rear", L"Pit Lane"}), entries);
    EXPECT_EQ(L"Pit Lane", chosen);
    EXPECT_TRUE(previewEmpty);
    // The dialog was cancelled, so the component must hold the name it had before.
    EXPECT_EQ(L"Pit Lane", video->GetCameraView());
}
