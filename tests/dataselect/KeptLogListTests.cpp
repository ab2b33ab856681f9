// The logs a session was saved with, and the laps chosen in them, stay in
// its "DataSelect" chunk until the user closes them: a session that does not
// open them (the start-up opening is off, or cannot find a log) saves them
// back, after the logs it opened itself.
#include "DataSelectTestFixture.h"
#include "ScopedPrefs.h"
#include "core/chunks/ChunkFile.h"

#include <string>
#include <vector>

using namespace dstest;

namespace {

class KeptLogList : public DataSelectControlTest {
protected:
    // The key pressed on the list item of that log's lap, as a user chooses.
    void Choose(const std::wstring& log, const std::wstring& lap, WPARAM key)
    {
        HWND list = laps->GetListView();
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int item = 0; item < count; ++item) {
            CDSCtrlRow* row = laps->GetListRow(item);
            CRange* range = row ? row->GetRowRange() : nullptr;
            if (!range || range->GetName() != lap || range->GetDataSource()->GetPath() != log) continue;
            SetFocus(list);
            SelectItem(list, item);
            PressKey(list, key);
            return;
        }
        ADD_FAILURE() << "no item for " << ToUtf8(log) << " " << ToUtf8(lap);
    }
    // The control's chunk as the session file holds it.
    std::string Save()
    {
        const std::wstring path = folder.File(L"DataSelect.xml");
        IChunkWriter* root = nullptr;
        if (!CreateChunkFile(path, root)) return {};
        control->Save(root);
        root->Release();
        return ReadBytes(path);
    }
    // The next session: a new control that loads the text; it opens nothing
    // until the start-up opening runs.
    void NextSession(const std::string& saved)
    {
        control.reset();
        control = std::make_unique<CDataSelectControl>(fixture.session.Get());
        ASSERT_TRUE(control->Create(nullptr, RECT{0, 0, 400, 300}));
        control->AddProfilePanels();
        laps = control->FindPanel(L"Laps");
        IChunkReader* root = nullptr;
        ASSERT_TRUE(OpenChunkFile(folder.WriteFile(L"Loaded.xml", saved), root));
        control->Load(root);
        root->Release();
        ASSERT_TRUE(control->GetDataSources().empty());
    }
    std::vector<std::wstring> OpenPaths() const
    {
        std::vector<std::wstring> paths;
        for (CDataSource* source : control->GetDataSources()) paths.push_back(source->GetPath().c_str());
        return paths;
    }
};

// The paths of the chunk's "DataSource" entries, in order.
std::vector<std::wstring> SavedLogs(const std::string& text)
{
    const std::string entry = "<DataSource Name=\"";
    std::vector<std::wstring> paths;
    for (size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1)) {
        const size_t start = at + entry.size();
        paths.push_back(FromUtf8(text.substr(start, text.find('"', start) - start)));
    }
    return paths;
}

// The ranges the Laps panel's chunk saves for a port ("Main", "Reference",
// "Overlay"), as "log|lap": the lap is the range's name up to its details.
std::vector<std::wstring> SavedLaps(const std::string& text, const std::string& port)
{
    const size_t panel = text.find("<Laps>");
    const size_t start = text.find("<" + port + ">", panel);
    const size_t end = text.find("</" + port + ">", start);
    if (panel == std::string::npos || start == std::string::npos || end == std::string::npos) return {};
    const std::string ranges = text.substr(start, end - start);
    const std::string file = "File=\"", name = "Name=\"";
    std::vector<std::wstring> laps;
    for (size_t at = ranges.find(file); at != std::string::npos; at = ranges.find(file, at + 1)) {
        const size_t path = at + file.size();
        const size_t lap = ranges.find(name, path) + name.size();
        laps.push_back(FromUtf8(ranges.substr(path, ranges.find('"', path) - path) + "|" +
                                ranges.substr(lap, ranges.find_first_of(",\"", lap) - lap)));
    }
    return laps;
}

} // namespace

TEST_F(KeptLogList, ASessionThatOpensNoneOfItsLogsSavesThemBackWithTheirLaps)
{
    Open({spaPath});
    Open({monzaPath});
    Choose(spaPath, L"Lap 1", 'M');
    Choose(monzaPath, L"Lap 2", 'R');
    Choose(spaPath, L"Lap 3", 'O');
    const std::string saved = Save();
    ASSERT_EQ(SavedLogs(saved), (std::vector<std::wstring>{monzaPath, spaPath}));
    ASSERT_EQ(SavedLaps(saved, "Main"), std::vector<std::wstring>{spaPath + L"|Lap 1"}) << saved;
    ASSERT_EQ(SavedLaps(saved, "Reference"), std::vector<std::wstring>{monzaPath + L"|Lap 2"}) << saved;
    ASSERT_EQ(SavedLaps(saved, "Overlay"), std::vector<std::wstring>{spaPath + L"|Lap 3"}) << saved;

    NextSession(saved);
    EXPECT_EQ(Save(), saved);
    // And the session after it, the same.
    NextSession(saved);
    EXPECT_EQ(Save(), saved);
}

// A log opened by hand is listed first, the kept ones after it; a kept log
// opened by hand and closed again goes, with the laps chosen in it.
TEST_F(KeptLogList, LogsOpenedByHandComeFirstAndAKeptLogClosedByHandGoes)
{
    Open({spaPath});
    Open({monzaPath});
    Choose(monzaPath, L"Lap 2", 'R');
    Choose(spaPath, L"Lap 3", 'O');
    NextSession(Save());

    const std::wstring brnoPath = logs.WriteFile(L"brno.ld", Log());
    Open({brnoPath});
    std::string saved = Save();
    EXPECT_EQ(SavedLogs(saved), (std::vector<std::wstring>{brnoPath, monzaPath, spaPath}));
    EXPECT_EQ(SavedLaps(saved, "Overlay"), std::vector<std::wstring>{spaPath + L"|Lap 3"}) << saved;

    Open({spaPath});
    ASSERT_EQ(OpenPaths(), (std::vector<std::wstring>{spaPath, brnoPath}));
    control->CloseDataSource(control->GetDataSources().front());
    saved = Save();
    EXPECT_EQ(SavedLogs(saved), (std::vector<std::wstring>{brnoPath, monzaPath}));
    EXPECT_EQ(saved.find(ToUtf8(spaPath)), std::string::npos) << saved;
    // No Reference was chosen here: the one chosen in the kept log stays.
    EXPECT_EQ(SavedLaps(saved, "Reference"), std::vector<std::wstring>{monzaPath + L"|Lap 2"}) << saved;
}

// With "Load Previous Data with Project" on, the start-up opening lists what
// it opened; a log it could not find stays kept for a later session.
TEST_F(KeptLogList, TheStartUpOpeningKeepsTheLogsItCannotFind)
{
    ScopedPrefs prefs;
    ASSERT_TRUE(prefs.IsReady());
    Open({spaPath});
    Open({monzaPath});
    NextSession(Save());
    ASSERT_TRUE(DeleteFileW(spaPath.c_str()));
    prefs->SetInt(L"LoadPrevData", 1);
    PostMessageW(control->GetWindow(), kOpenLogFilesMessage, kOpenPreviousFiles, 0);
    PumpMessages();
    EXPECT_EQ(OpenPaths(), std::vector<std::wstring>{monzaPath});
    EXPECT_EQ(std::vector<std::wstring>(control->GetPreviousFiles().begin(), control->GetPreviousFiles().end()),
              std::vector<std::wstring>{spaPath});
    EXPECT_EQ(SavedLogs(Save()), (std::vector<std::wstring>{monzaPath, spaPath}));
}
