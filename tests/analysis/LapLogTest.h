#pragma once
// Circuit logs for the lap tests: a profile whose laps run from the start of
// the log to the first beacon and between beacons, and a fixture that opens
// a log with logged and manual beacons and builds its laps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "analysis/editors/LapEdits.h"
#include "analysis/profile/DelvarProfile.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"

namespace {

// Laps from the start of the log to the first beacon and between beacons.
const char* const kLapProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit">
  <Rules>
    <Rule Name="Laps">
      <Data><Markers Group="Beacons"/></Data>
      <Match Start="SOL" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
      <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
    </Rule>
  </Rules>
  <CircuitGroups Markers="Beacons" Ranges="Laps"/>
</Profile>)xml";

class LapEditsTest : public LogFileTest {
protected:
    void SetUp() override
    {
        LogFileTest::SetUp();
        std::unique_ptr<CDelvarProfile> made = CDelvarProfile::Create(Kind());
        profile.reset(dynamic_cast<CDelvarTrackProfile*>(made.release()));
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(profile->Initialise(nullptr, m_folder.WriteFile(L"Profile.xml", ProfileText())));
    }
    virtual const wchar_t* Kind() const { return L"Circuit"; }
    virtual const char* ProfileText() const { return kLapProfile; }

    // A log of the length given (400 s) with logged beacons (not
    // adjustable) and manual ones at the times given; the laps built.
    CDataLayer* OpenLapLog(const std::vector<double>& logged, const std::vector<double>& manual = {},
                           size_t samples = 4000)
    {
        LdTestLog log;
        log.channels.resize(1);
        log.channels[0].name = "Speed";
        log.channels[0].samples.assign(samples, 50);
        CDataSource* source = Open(LdTestFile(log).Bytes());
        CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
        if (!layer) return nullptr;
        CMarkerGroup* beacons = layer->GetMarkerBlock()->GetOrCreateGroup(profile->GetMarkerGroupName());
        for (double seconds : logged) {
            std::unique_ptr<CMarker> beacon = layer->GetMarkerBlock()->GetOriginMarker()->CreateChild(seconds * 1e6);
            beacon->SetClassName(L"BCN");
            beacon->SetChannelBlock(layer->GetChannelBlock());
            beacons->AddMarker(std::move(beacon), true);
        }
        for (double seconds : manual) InsertManualBeacon(profile.get(), layer, seconds * 1e6);
        profile->ApplyRangeRules(layer->GetRangeBlock());
        return layer;
    }

    // "name start-end" of each lap, seconds to the millisecond, with the
    // flags that differ from an enabled lap.
    std::string Laps(CLapEdits& edits)
    {
        std::string text;
        char buffer[80];
        for (CRange* lap : edits.GetLaps()) {
            std::snprintf(buffer, sizeof buffer, "%s %.3f-%.3f%s%s", ToUtf8(lap->GetName()).c_str(),
                          std::round(lap->GetStartTime() / 1000) / 1000, std::round(lap->GetEndTime() / 1000) / 1000,
                          lap->IsEnabled() ? "" : " off", lap->IsTrusted() ? " trusted" : "");
            text += (text.empty() ? "" : " | ") + std::string(buffer);
        }
        return text;
    }

    std::unique_ptr<CDelvarTrackProfile> profile;
};

} // namespace
