// The track manager session in a real project with a real menu bar and
// project tool bar: its commands lent to them while it is active, a track
// opened through the open dialog, Save enabled only by an edit of the
// working copy, the questions before a reload or an overwrite after an
// outside change, and its own file, folder and name.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <thread>

#include "FileBytes.h"
#include "MessageBoxAnswer.h"
#include "MessagePump.h"
#include "ModalDialogs.h"
#include "TempFolder.h"
#include "TrackBuilders.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkFile.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "host/projects/Project.h"
#include "trackmanager/TrackTrkV2File.h"
#include "trackmanager/plugin/VivizOviPlugin.h"
#include "trackmanager/session/VivizOviSession.h"
#include "tracks/Track.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/ProjectButtonBar.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

constexpr int kOpen = CVivizOviSession::kCmdOpenTrack;
constexpr int kSave = CVivizOviSession::kCmdSaveTrack;
constexpr int kHostSave = 9001;

const wchar_t* const kReload =
    L"The track Spa has been altered outside of Track Manager\n\nDo you want to to re-load it ?\n(Warning: this will "
    L"discard all unsaved changes)";
const wchar_t* const kOverwrite =
    L"The track Spa has been altered outside of Track Manager\n\nDo you want to save it anyway ?\n(Warning: this "
    L"will overwrite the existing file)";

// A frame's menu bar (with a "&File" menu of its own) and rebar with the
// "project" tool bar, registered in the application context as the host
// registers its own (the tool bar also as the bar sessions lend buttons);
// a project in a fresh folder, and the track manager's session of it.
class TrackManagerSession : public testing::Test {
protected:
    void SetUp() override
    {
        host = ::CreateWindowExW(0, L"STATIC", L"session tests", WS_POPUP | WS_VISIBLE, 0, 0, 600, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        menuBar = new CVxlMenuBar;
        file = new CVxlPopupMenu(60);
        hostSave = new CVxlMenuItem(nullptr, kHostSave);
        hostSave->GetAction()->SetLabel(L"Save &Project");
        file->AddChild(std::unique_ptr<CVxlMenu>(hostSave));
        menuBar->AddChild(std::unique_ptr<CVxlMenu>(file));
        bar.SetParentHwnd(host);
        bar.SetMenuBar(std::unique_ptr<CVxlMenuBar>(menuBar));
        bar.Create();
        rebar.SetParentHwnd(host);
        rebar.Create();
        rebar.FindBand("project")->SetChild(&tools);
        projectBar = std::make_unique<CProjectButtonBar>(&tools, rebar.FindBand("project"));
        previousBar = GetAppContext()->GetMenuBar();
        previousReBar = GetAppContext()->GetReBar();
        previousProjectBar = GetAppContext()->GetProjectBar();
        GetAppContext()->SetMenuBar(&bar);
        GetAppContext()->SetReBar(&rebar);
        GetAppContext()->SetProjectBar(projectBar.get());

        project->SetPath(tpath(folder.File(L"Race\\Project.vxlprj")));
        ISession* made = nullptr;
        ASSERT_TRUE(plugin->CreateSession(project.Get(), &made));
        session.Attach(static_cast<CVivizOviSession*>(made));
        // A track named as its file, so that it is saved back there.
        CTrack track(L"Spa", nullptr);
        track.SetLength(1000.0f);
        track.SetPoints(Points({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({100000, 0}, 10.0f, 0.0f)}));
        AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 500.0f}}, {}, {{L"One", L"A", L"B", {}}, {L"Two", L"B", L"A", {}}});
        CTrackTrkV2Exporter exporter;
        exporter.SetTrack(&track);
        std::string bytes;
        ASSERT_TRUE(exporter.Write(bytes));
        ::CreateDirectoryW(folder.File(L"Maps").c_str(), nullptr);
        spa = folder.WriteFile(L"Maps\\Spa.vt2", bytes);
    }
    void TearDown() override
    {
        project->SetActiveSession(nullptr);
        session.Reset();
        PumpUntilQuiet();
        GetAppContext()->SetMenuBar(previousBar);
        GetAppContext()->SetReBar(previousReBar);
        GetAppContext()->SetProjectBar(previousProjectBar);
        rebar.FindBand("project")->SetChild(nullptr);
        tools.DestroyWindow();
        rebar.DestroyWindow();
        bar.DestroyWindow();
        ::DestroyWindow(host);
    }

    // The entries of the bar's "&File" menu, as the user sees them.
    std::vector<std::wstring> FileEntries()
    {
        PumpUntilQuiet();
        std::vector<std::wstring> labels;
        CVxlPopupMenu* shown = bar.GetMenuBar()->FindPopupByText(L"&File");
        if (!shown) return labels;
        for (int i = 0; i < shown->GetItemCount(); ++i)
            if (IVxlAction* action = shown->GetItem(i)->GetEntryAction()) labels.push_back(action->GetLabel());
        return labels;
    }
    // -1 when the tool bar has no button of the command.
    int ButtonEnabled(int command)
    {
        PumpUntilQuiet();
        if (::SendMessageW(tools.GetHwnd(), TB_COMMANDTOINDEX, command, 0) < 0) return -1;
        return ::SendMessageW(tools.GetHwnd(), TB_ISBUTTONENABLED, command, 0) ? 1 : 0;
    }
    // A command of the bar's menus, as the frame runs it.
    bool RunFromMenu(int command)
    {
        int result = 0;
        return bar.ExecuteCommand(command, &result, nullptr);
    }
    // Opens the file through File > "Open Track..." and the open dialog.
    void OpenThroughDialog(const std::wstring& path)
    {
        std::wstring answered = L"not answered";
        std::thread answer([&] {
            HWND dialog = modal::WaitForDialog(L"Open Track Map");
            if (!dialog) return;
            HWND name = nullptr;
            modal::WaitUntil([&] { return (name = modal::FindWindowOf(dialog, L"Edit")) != nullptr; });
            if (!name) return;
            ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            answered = modal::WaitGone(dialog) ? L"" : L"still open";
        });
        EXPECT_TRUE(RunFromMenu(kOpen));
        answer.join();
        EXPECT_EQ(L"", answered);
    }
    // The working copy edited, as an editor of it would.
    void EditCopy(float length)
    {
        session->GetWorkingCopy()->SetLength(length);
        PumpUntilQuiet();
    }
    void ChangeSourceFromElsewhere(float length)
    {
        session->GetSourceTrack()->SetLength(length);
        PumpUntilQuiet();
    }

    TempFolder folder;
    std::wstring spa;
    HWND host = nullptr;
    CVxlMenuBar* menuBar = nullptr;   // the bar's
    CVxlPopupMenu* file = nullptr;
    CVxlMenuItem* hostSave = nullptr;
    CVxlCommandBarWindow bar;
    CVxlReBar rebar;
    CVxlToolBar tools;
    IVxlCommandBar* previousBar = nullptr;
    IVxlReBar* previousReBar = nullptr;
    std::unique_ptr<CProjectButtonBar> projectBar;
    IVxlButtonBar* previousProjectBar = nullptr;
    platform::ComPtr<CVivizOviPlugin> plugin = platform::MakeComObject<CVivizOviPlugin>();
    platform::ComPtr<CProject> project = platform::MakeComObject<CProject>();
    platform::ComPtr<CVivizOviSession> session;
};

} // namespace

TEST_F(TrackManagerSession, WhileActiveItLendsTheFileMenuAndTheProjectToolBarItsTwoCommands)
{
    ASSERT_TRUE(session);
    EXPECT_STREQ(L"Track Manager", session->GetName());
    EXPECT_EQ(static_cast<IPlugin*>(plugin.Get()), session->GetPlugin());
    EXPECT_EQ(std::vector<std::wstring>{L"Save &Project"}, FileEntries());
    EXPECT_EQ(-1, ButtonEnabled(kOpen));

    project->SetActiveSession(session.Get());
    EXPECT_TRUE(session->IsActive());
    EXPECT_EQ((std::vector<std::wstring>{L"Save &Project", L"Open Track...", L"Save Track"}), FileEntries());
    EXPECT_EQ(1, ButtonEnabled(kOpen));
    EXPECT_EQ(0, ButtonEnabled(kSave)) << "nothing to save in a session without a track";
    EXPECT_FALSE(session->ExecuteCommand(kSave));

    project->SetActiveSession(nullptr);
    EXPECT_FALSE(session->IsActive());
    EXPECT_EQ(std::vector<std::wstring>{L"Save &Project"}, FileEntries());
    EXPECT_EQ(-1, ButtonEnabled(kOpen));
    EXPECT_EQ(-1, ButtonEnabled(kSave));
    EXPECT_FALSE(RunFromMenu(kOpen)) << "the command left with the menu";
}

// Opening leaves Save disabled (the copy's refill is no edit); an edit of
// the working copy enables it, and Save writes the copy into the file it
// came from and disables it again.
TEST_F(TrackManagerSession, ATrackOpenedThroughTheDialogIsSavedBackOnlyAfterAnEdit)
{
    project->SetActiveSession(session.Get());
    OpenThroughDialog(spa);
    ASSERT_NE(nullptr, session->GetSourceTrack());
    ASSERT_NE(nullptr, session->GetWorkingCopy());
    EXPECT_STREQ(L"Spa", session->GetWorkingCopy()->GetName());
    EXPECT_EQ(session->GetSourceTrack()->GetLength(), session->GetWorkingCopy()->GetLength());
    PumpUntilQuiet();
    EXPECT_EQ(0, ButtonEnabled(kSave));

    EditCopy(1234.0f);
    EXPECT_EQ(1, ButtonEnabled(kSave));
    {
        MessageBoxAnswers none({});
        EXPECT_TRUE(RunFromMenu(kSave));
        EXPECT_TRUE(none.Shown().empty());
    }
    EXPECT_EQ(1234.0f, session->GetSourceTrack()->GetLength());
    PumpUntilQuiet();
    EXPECT_EQ(0, ButtonEnabled(kSave));
    EXPECT_FALSE(session->HasSourceChanged()) << "the session's own save is no outside change";

    ITrack* reread = plugin->OpenTrack(spa.c_str());
    ASSERT_NE(nullptr, reread);
    EXPECT_EQ(1234.0f, reread->GetTrackLength());
    reread->Delete();

    // A file the importers do not read changes nothing.
    CTrack* source = session->GetSourceTrack();
    EXPECT_FALSE(session->OpenTrack(folder.WriteFile(L"Maps\\Broken.vt2", "not a track")));
    EXPECT_EQ(source, session->GetSourceTrack());
}

// With edits of its own, an outside change of the source is asked about
// when the session is next activated; No keeps the edits and asks again
// next time, Yes reloads.
TEST_F(TrackManagerSession, AnOutsideChangeOfAnEditedTrackIsAskedAboutAtActivation)
{
    session->GetWindow();
    ASSERT_TRUE(session->OpenTrack(spa));
    EditCopy(1111.0f);
    ChangeSourceFromElsewhere(2222.0f);
    EXPECT_TRUE(session->HasSourceChanged());
    EXPECT_EQ(1111.0f, session->GetWorkingCopy()->GetLength()) << "nothing happens while inactive";

    {
        MessageBoxAnswers answers({IDNO});
        project->SetActiveSession(session.Get());
        ASSERT_EQ(1u, answers.Shown().size());
        EXPECT_EQ(L"Warning", answers.Shown()[0].caption);
        EXPECT_EQ(kReload, answers.Shown()[0].text);
    }
    EXPECT_EQ(1111.0f, session->GetWorkingCopy()->GetLength());
    EXPECT_TRUE(session->IsModified());

    project->SetActiveSession(nullptr);
    {
        MessageBoxAnswers answers({IDYES});
        project->SetActiveSession(session.Get());
        EXPECT_EQ(1u, answers.Shown().size());
    }
    EXPECT_EQ(2222.0f, session->GetWorkingCopy()->GetLength());
    EXPECT_FALSE(session->IsModified());
    EXPECT_EQ(0, ButtonEnabled(kSave));
}

TEST_F(TrackManagerSession, AnOutsideChangeOfAnUneditedTrackReloadsItSilentlyWhileActive)
{
    session->GetWindow();
    ASSERT_TRUE(session->OpenTrack(spa));
    project->SetActiveSession(session.Get());
    MessageBoxAnswers none({});
    ChangeSourceFromElsewhere(3333.0f);
    EXPECT_EQ(3333.0f, session->GetWorkingCopy()->GetLength());
    EXPECT_FALSE(session->HasSourceChanged());
    EXPECT_TRUE(none.Shown().empty());
}

// Saving over an outside change asks first: No saves nothing and keeps
// Save enabled; Yes overwrites.
TEST_F(TrackManagerSession, SavingOverAnOutsideChangeAsksBeforeOverwriting)
{
    session->GetWindow();
    ASSERT_TRUE(session->OpenTrack(spa));
    const std::string original = ReadFileBytes(spa);
    EditCopy(1111.0f);
    ChangeSourceFromElsewhere(2222.0f);
    {
        MessageBoxAnswers answers({IDNO});
        EXPECT_TRUE(session->ExecuteCommand(kSave));
        ASSERT_EQ(1u, answers.Shown().size());
        EXPECT_EQ(L"Warning", answers.Shown()[0].caption);
        EXPECT_EQ(kOverwrite, answers.Shown()[0].text);
    }
    EXPECT_EQ(original, ReadFileBytes(spa));
    EXPECT_TRUE(session->GetSaveAction()->IsEnabled());
    {
        MessageBoxAnswers answers({IDYES});
        EXPECT_TRUE(session->ExecuteCommand(kSave));
        EXPECT_EQ(1u, answers.Shown().size());
    }
    EXPECT_NE(original, ReadFileBytes(spa));
    EXPECT_FALSE(session->GetSaveAction()->IsEnabled());
}

// A file that cannot be replaced keeps its bytes, and the edits stay
// marked unsaved.
TEST_F(TrackManagerSession, AFailedSaveKeepsTheEditsMarkedUnsaved)
{
    ASSERT_TRUE(session->OpenTrack(spa));
    const std::string original = ReadFileBytes(spa);
    EditCopy(1111.0f);
    SetFileAttributesW(spa.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(session->ExecuteCommand(kSave));
    SetFileAttributesW(spa.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(original, ReadFileBytes(spa));
    EXPECT_TRUE(session->IsModified());
    EXPECT_TRUE(session->GetSaveAction()->IsEnabled());
}

// "<name>\TrackManager.vxltrk" beside the project file, with the name in its
// "TrackManager" chunk; a buffer of exactly the text and its terminator
// takes the reference.
TEST_F(TrackManagerSession, ItsFileHoldsItsNameAndItsFolderFollowsARename)
{
    const std::wstring ref = L"Track Manager\\TrackManager.vxltrk";
    const int exact = static_cast<int>(ref.size()) + 1;
    for (int given : {exact - 1, exact, exact + 10}) {
        wchar_t buffer[64] = {};
        int capacity = given;
        EXPECT_EQ(given >= exact, session->GetFolder(buffer, &capacity) != 0) << given;
        if (given >= exact)
            EXPECT_EQ(ref, buffer);
        else
            EXPECT_EQ(exact, capacity);
    }
    short flags = -1;
    session->GetFlags(&flags);
    EXPECT_EQ(0, reinterpret_cast<BYTE*>(&flags)[0]);
    EXPECT_EQ(1, reinterpret_cast<BYTE*>(&flags)[1]);

    ASSERT_TRUE(session->SaveFile());
    const std::wstring written = folder.File(L"Race\\" + ref);
    EXPECT_EQ(written, session->GetSessionFilePath());
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(written, root));
    IChunkReader* chunk = root->GetFirstChild();
    ASSERT_TRUE(chunk && chunk->IsNamed("TrackManager"));
    tstring name;
    EXPECT_TRUE(chunk->ReadTString("Name", name));
    EXPECT_EQ(L"Track Manager", name);
    EXPECT_EQ(nullptr, root->GetNextChild());
    root->Release();

    // Names that are not one folder's name are refused; the folder moves
    // with an accepted one.
    for (const wchar_t* refused : {L"..", L"..\\Elsewhere", L"Sub\\Folder", L"C:Tracks", L""}) {
        EXPECT_FALSE(session->Rename(refused)) << refused;
        EXPECT_STREQ(L"Track Manager", session->GetName());
    }
    ASSERT_TRUE(session->Rename(L"Tracks"));
    EXPECT_STREQ(L"Tracks", session->GetName());
    EXPECT_FALSE(ReadFileBytes(folder.File(L"Race\\Tracks\\TrackManager.vxltrk")).empty());
    EXPECT_FALSE(tpath(folder.File(L"Race\\Track Manager")).Exists());
    ASSERT_TRUE(session->SaveFile());

    // Read back by another session; a file without the chunk, or none,
    // leaves the name alone.
    ISession* other = nullptr;
    ASSERT_TRUE(plugin->CreateSession(project.Get(), &other));
    EXPECT_TRUE(other->LoadFile(folder.File(L"Race\\Tracks\\TrackManager.vxltrk").c_str()));
    EXPECT_STREQ(L"Tracks", other->GetName());
    EXPECT_NE(nullptr, other->GetWindow());
    other->SetName(L"Kept");
    EXPECT_FALSE(other->LoadFile(folder.File(L"Race\\Missing.vxltrk").c_str()));
    EXPECT_FALSE(other->LoadFile(folder.WriteFile(L"Race\\Other.vxltrk", "<Root><Analysis/></Root>").c_str()));
    EXPECT_STREQ(L"Kept", other->GetName());
    other->Release();
}
