// The colour-scheme files: the user's preferences file read at the session's
// start (or the supplied defaults), named scheme files, and their listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AnalysisTestSupport.h"
#include "PrefsMgrStub.h"
#include "analysis/session/UserPrefsManager.h"
#include "core/AppContext.h"
#include "display/colors/ColorScheme.h"

namespace {

// Answers the two folder preferences.
class FolderPrefs : public PrefsMgrStub {
public:
    class Text : public IVxlString {
    public:
        explicit Text(tstring text) : m_text(std::move(text)) {}
        virtual ~Text() = default;
        const wchar_t* GetText() override { return m_text.c_str(); }
        void Delete() override { delete this; }

    private:
        tstring m_text;
    };
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const tstring& fallback) override
    {
        const tstring name = id;
        if (name == L"DirectoriesAppData") return new Text(appData);
        if (name == L"DirectoriesSchemes") return new Text(schemes);
        return new Text(fallback);
    }
    tstring appData;
    tstring schemes;
};

class Listing : public CUserPrefsManager::IColorSchemeEnumerator {
public:
    void Begin() override { rows.push_back(L"<begin>"); }
    void Add(const tstring& path, bool user) override
    {
        rows.push_back((user ? L"user " : L"supplied ") + tpath(path).GetFileName());
    }
    void End() override { rows.push_back(L"<end>"); }
    std::vector<std::wstring> rows;
};

class UserPrefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        prefs->appData = folder.File(L"AppData");
        prefs->schemes = folder.File(L"Schemes");
        before = GetAppContext()->GetPrefsMgr();
        GetAppContext()->SetPrefsMgr(prefs.Get());
    }
    void TearDown() override { GetAppContext()->SetPrefsMgr(before); }

    TempFolder folder;
    // On the heap: the context holds a reference while it is set.
    platform::ComPtr<FolderPrefs> prefs = platform::MakeComObject<FolderPrefs>();
    IPrefsMgr* before = nullptr;
};

} // namespace

TEST_F(UserPrefsTest, TheUsersColoursAndSchemeNameComeBackInTheNextSession)
{
    EXPECT_EQ(folder.File(L"AppData\\Analysis\\userprefs.xml"), static_cast<const std::wstring&>(CUserPrefsManager::GetUserPrefsPath()));
    {
        SessionFixture fixture(folder, L"Circuit");
        auto* channels = static_cast<CIndexedColorScheme*>(fixture.session->GetIndexedColorScheme(0));
        channels->SetEntryColor(0, RGB(1, 2, 3));
        fixture.session->SetUserColorSchemeName(L"Dark");
        ASSERT_TRUE(fixture.session->SaveUserPrefs());
    }
    const std::string file = ReadBytes(folder.File(L"AppData\\Analysis\\userprefs.xml"));
    EXPECT_NE(std::string::npos, file.find("<UserPrefs ColorScheme=\"Dark\" UserColorScheme=\"1\">")) << file;
    SessionFixture fixture(folder, L"Circuit");
    EXPECT_EQ(L"Dark", fixture.session->GetColorSchemeName());
    EXPECT_TRUE(fixture.session->IsUserColorScheme());
    EXPECT_EQ(RGB(1, 2, 3), fixture.session->GetIndexedColorScheme(0)->GetEntry(0)->GetScreenColor());
    EXPECT_EQ(RGB(220, 0, 0), fixture.session->GetIndexedColorScheme(1)->GetEntry(0)->GetScreenColor());
}

TEST_F(UserPrefsTest, WithoutUserPrefsTheSuppliedDefaultsAreReadAndSchemeFilesAreListed)
{
    {
        SessionFixture fixture(folder, L"Circuit");
        static_cast<CIndexedColorScheme*>(fixture.session->GetIndexedColorScheme(1))->SetEntryColor(0, RGB(9, 9, 9));
        fixture.session->SetColorSchemeName(L"Night");
        ASSERT_TRUE(CUserPrefsManager::SaveUserPrefs(folder.File(L"Schemes\\defaultprefs.xml"), fixture.session.Get()));
        ASSERT_TRUE(CUserPrefsManager::SaveSchemeFile(CUserPrefsManager::GetUserSchemePath(L"Mine"),
                                                      fixture.session->GetComponentColorScheme(), nullptr, nullptr));
    }
    SessionFixture fixture(folder, L"Circuit");
    EXPECT_EQ(L"Night", fixture.session->GetColorSchemeName());
    EXPECT_FALSE(fixture.session->IsUserColorScheme());
    EXPECT_EQ(RGB(9, 9, 9), fixture.session->GetIndexedColorScheme(1)->GetEntry(0)->GetScreenColor());

    // A file without the chunk leaves the defaults and says so.
    folder.WriteFile(L"Schemes\\Broken.vcs", "<Other/>");
    CreateDirectoryW(folder.File(L"Schemes\\Folder.vcs").c_str(), nullptr);
    auto* rangeKeys = static_cast<CRangeKeyColorScheme*>(fixture.session->GetIndexedColorScheme(1));
    EXPECT_FALSE(CUserPrefsManager::LoadSchemeFile(folder.File(L"Schemes\\Broken.vcs"), nullptr, nullptr, rangeKeys));
    EXPECT_EQ(RGB(220, 0, 0), rangeKeys->GetEntry(0)->GetScreenColor());
    EXPECT_TRUE(CUserPrefsManager::LoadSchemeFile(CUserPrefsManager::GetUserSchemePath(L"Mine"),
                                                  fixture.session->GetComponentColorScheme(), nullptr, nullptr));

    Listing listing;
    CUserPrefsManager::EnumerateSchemes(listing);
    EXPECT_EQ((std::vector<std::wstring>{L"<begin>", L"supplied Broken.vcs", L"user Mine.vcs", L"<end>"}), listing.rows);
}
