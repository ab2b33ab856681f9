// Times, in one run, a lap edit of the lap editor on a log of 500 manual
// laps (a new time for lap 250: the 250 following manual beacons move, the
// laps are rebuilt by the profile's rules and every lap gets its flags
// back) beside the profile's range rules alone rebuilding the same laps.
// Prints both times and the ratio (edit time / rules time).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../support/BenchmarkDataContext.h"
#include "BenchmarkFiles.h"
#include "BestTime.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "analysis/editors/LapEdits.h"
#include "analysis/profile/DelvarProfile.h"
#include "core/AppContext.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"

namespace {

constexpr int kLaps = 500;
constexpr int kLapSeconds = 60;
constexpr int kRepeats = 7;

const char* const kProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit">
  <Rules>
    <Rule Name="Laps">
      <Data><Markers Group="Beacons"/></Data>
      <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
    </Rule>
  </Rules>
  <CircuitGroups Markers="Beacons" Ranges="Laps"/>
</Profile>)xml";

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BenchmarkDataContext context;

    const std::wstring folder = BenchmarkFolder(L"vexlo-lapedit-benchmark");
    LdTestLog log;
    log.channels.resize(1);
    log.channels[0].name = "Speed";
    log.channels[0].rate = 1;
    log.channels[0].samples.assign((kLaps + 2) * kLapSeconds, 50);
    if (!WriteFileBytes(folder + L"\\laps.ld", LdTestFile(log).Bytes()) ||
        !WriteFileBytes(folder + L"\\Profile.xml", kProfile)) {
        std::printf("could not write into %ls\n", folder.c_str());
        return 1;
    }
    int result = 0;
    {
        std::unique_ptr<CDelvarProfile> made = CDelvarProfile::Create(L"Circuit");
        auto* profile = dynamic_cast<CDelvarTrackProfile*>(made.get());
        if (!profile || !profile->Initialise(nullptr, folder + L"\\Profile.xml")) {
            std::printf("could not read the profile\n");
            return 1;
        }
        CDataSource source;
        if (!OpenBenchmarkLog(source, context.profile, folder + L"\\laps.ld")) {
            std::printf("could not open the log\n");
            return 1;
        }
        CDataLayer* layer = source.GetLayer(tstring());
        layer->GetMarkerBlock()->GetOrCreateGroup(L"Beacons");
        for (int i = 0; i <= kLaps; ++i) InsertManualBeacon(profile, layer, 1e6 * kLapSeconds * (i + 1));
        CLapEdits edits(profile, layer);
        edits.RebuildLaps();

        double step = 1e6;
        const double editMs = BestMilliseconds(
            [&] {
                CLapEdits::LapEdit edit = edits.BeginLapEdit(kLaps / 2);
                CMarker* end = CLapEdits::EndBeaconOf(edits.GetLaps()[kLaps / 2]);
                double time = 0;
                end->GetTime(time);
                end->SetTime(time + step);
                step = -step;   // back and forth, so that every run does the same
                edits.EndLapEdit(edit);
            },
            kRepeats);
        const double rulesMs = BestMilliseconds([&] { edits.RebuildLaps(); }, kRepeats);
        const size_t laps = edits.GetLaps().size();
        std::printf("%d manual beacons: %d laps\n", kLaps + 1, static_cast<int>(laps));
        std::printf("%-52s %10.3f ms %10.3f ms %9.2fx\n", "lap edit vs range rules alone, 500 laps", editMs, rulesMs,
                    editMs / rulesMs);
        if (laps != static_cast<size_t>(kLaps)) result = 1;
    }
    return result;
}
