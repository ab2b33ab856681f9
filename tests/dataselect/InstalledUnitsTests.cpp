// The program's units come from the installation: the real Vexlo.Delvarer.dll,
// loaded by the host's plug-in manager with the host's own preferences (no
// units installed by the test), opens a log through the program's open dialog,
// and its channels get their units from Units\en\units.xml beside the program,
// as the build lays it out.
#include <gtest/gtest.h>

#include "data/ChannelBlock.h"

#include "LdTestFile.h"
#include "ProgramRoad.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"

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

class InstalledUnits : public ProgramRoad {
protected:
    std::string Log() const override { return UnitsLog(); }
};

TEST_F(InstalledUnits, ALogOpenedInTheProgramHasTheUnitsOfTheInstallationsUnitsFile)
{
    CDelvarSession* session = NewCircuitProject(800, 600);
    ASSERT_NE(session, nullptr);
    // Without beacons the log has no laps, only its outing's row.
    ASSERT_TRUE(OpenLogThroughDialog(L"")) << "the log was not opened through the dialog";
    CSessionChannelProfile* profile = session->GetChannelProfile(true);
    ASSERT_TRUE(profile->ContainsFile(logPath)) << "the log was not opened";
    CDataLayer* layer = nullptr;
    for (CSessionChannelProfile::CItem* item : profile->GetItems())
        if (auto* logged = dynamic_cast<CSessionChannelProfile::CLoggedItem*>(item); logged && logged->GetDataSource())
            layer = logged->GetDataSource()->GetLayer(tstring());
    ASSERT_NE(layer, nullptr);

    CChannelBlock* loggedBlock = layer->GetLoggedChannelBlock();
    ASSERT_NE(loggedBlock, nullptr);
    for (const LoggedUnit& logged : kLoggedUnits) {
        // The logged channel (the circuit maths make a "Corr Dist" of their own).
        CChannel* channel = nullptr;
        loggedBlock->FindChannel(CQualifiedName(logged.name), &channel);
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
