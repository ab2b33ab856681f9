// The program's units come from the installation: the real Vexlo.Delvarer.dll,
// loaded by the host's plug-in manager with the host's own preferences (no
// units installed by the test), opens a log through the program's open dialog,
// and its channels get their units from Units\en\units.xml beside the program,
// as the build lays it out.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "AnalysisTestSupport.h"
#include "FrameTestSupport.h"
#include "LdTestFile.h"
#include "OpenDialogAnswer.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "dataselect/DataSelectCommands.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "host/wizard/NewProject.h"
#include "interfaces/host/IAppContext.h"

namespace {

// A logged channel and what the installed units file makes of it: the unit
// symbol it is known by (an alias resolves to its unit) and its quantity.
struct LoggedUnit {
    const char* name;
    const char* loggedUnit;
    int16_t exponent;
    const char* unit;
    const char* quantity;
};

const LoggedUnit kLoggedUnits[] = {
    {"Corr Dist", "m", 1, "m", "m"},
    {"Oil Temp", "degC", 0, "C", "K"},
    {"Ground Speed", "km/h", 2, "km/h", "m/s"},
};

std::string UnitsLog()
{
    LdTestLog log;
    log.venue = "Spa";
    log.venueSection = false;
    int16_t id = 1;
    for (const LoggedUnit& logged : kLoggedUnits) {
        LdTestChannel channel;
        channel.id = id++;
        channel.name = logged.name;
        channel.unit = logged.loggedUnit;
        channel.exponent = logged.exponent;
        channel.samples = std::vector<int16_t>(100, 240);
        log.channels.push_back(channel);
    }
    return LdTestFile(log).Bytes();
}

} // namespace

class InstalledUnits : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreateServices(L""));
        GetAppContext()->GetPrefsMgr()->SetString(L"DirectoriesPluginsFolder", ProgramFolder() + L"\\plugins");
        GetAppContext()->GetPrefsMgr()->SetString(L"LoggedDataFolder", logs.Path());
    }
    void TearDown() override
    {
        if (frame) frame->CloseCurrentProject(false);
        frame.reset();
        Pump();
        CPluginMgr::Destroy();
        ReleaseServices();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }

    TempFolder projects;
    TempFolder logs;
    std::unique_ptr<CConsoleMainFrame> frame;
};

TEST_F(InstalledUnits, ALogOpenedInTheProgramHasTheUnitsOfTheInstallationsUnitsFile)
{
    const std::wstring logPath = logs.WriteFile(L"Spa 24-07.ld", UnitsLog());
    CMainFrameHooks hooks;
    const std::wstring location = projects.File(L"");
    hooks.runNewProjectWizard = [&](HWND, CNewProjectChoice& choice) {
        choice.profileFolder = L"Circuit";
        choice.name = L"Spa";
        choice.location = location;
        choice.useTemplate = false;
        return true;
    };
    hooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionDiscard; };
    frame = std::make_unique<CConsoleMainFrame>(hooks);
    ASSERT_TRUE(frame->Create());
    ShowWindow(frame->GetHwnd(), SW_SHOW);
    ASSERT_TRUE(frame->CreateNewProject());
    Pump(30);
    auto* session = dynamic_cast<CDelvarSession*>(frame->GetProject()->GetActiveSession());
    ASSERT_NE(session, nullptr);

    bool answered = false;
    std::thread typist([&] { answered = open_dialog_answer::AnswerWithLog(logPath); });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(dataselect_cmd::kOpenLogFile, 0), 0);
    CSessionChannelProfile* profile = session->GetChannelProfile(true);
    for (int wait = 0; wait < 80 && !profile->ContainsFile(logPath); ++wait) Pump(10);
    typist.join();
    EXPECT_TRUE(answered) << "the open dialog did not appear";
    ASSERT_TRUE(profile->ContainsFile(logPath)) << "the log was not opened";
    CDataLayer* layer = nullptr;
    for (CSessionChannelProfile::CItem* item : profile->GetItems())
        if (auto* logged = dynamic_cast<CSessionChannelProfile::CLoggedItem*>(item); logged && logged->GetDataSource())
            layer = logged->GetDataSource()->GetLayer(tstring());
    ASSERT_NE(layer, nullptr);

    for (const LoggedUnit& logged : kLoggedUnits) {
        CChannel* channel = layer->FindChannel(CQualifiedName(logged.name));
        ASSERT_NE(channel, nullptr) << logged.name;
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        // The reader inside the plug-in resolved the logged unit.
        EXPECT_EQ(descriptor->GetDisplayUnitName(), logged.unit) << logged.name;
        EXPECT_EQ(descriptor->GetDisplayDPS(), logged.exponent) << logged.name;
        IUnit* unit = descriptor->GetUnit();
        ASSERT_NE(unit, nullptr) << logged.name;
        EXPECT_EQ(unit->GetSymbol(), logged.unit) << logged.name;
        ASSERT_NE(unit->GetQuantity(), nullptr) << logged.name;
        EXPECT_EQ(unit->GetQuantity()->GetSymbol(), logged.quantity) << logged.name;
    }
    EXPECT_EQ(layer->FindChannel(CQualifiedName("Corr Dist"))->GetDescriptor()->GetTitle(true), L"Corr Dist [m]");
}
