/*
 * Works out a drag run's times from the raw samples and enters them in the side file's text.
 * TimeRun integrates speed into distance and interpolates the moment each split distance is
 * passed; AddRunToSideFile writes the start as a marker and the times as details.
 */
#include "RunSlip.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "SideFile.h"
#include "telvane/sampling/TelemetryRecord.h"

using namespace telemetry;

namespace {

// The strip's distances in metres, and the details that hold their times.
constexpr double kSplitDistances[] = {18.288, 100.584, 201.168, 304.8, 402.336};
// Runs parallel to kSplitDistances and RunSlip::splits, so all three need the same order and
// length.
const char* const kSplitDetails[] = {"Time 60 ft", "Time 330 ft", "Time 660 ft", "Time 1000 ft", "Time 1320 ft"};

double Speed(const Record& record)
{
    const double x = GetFloat(record.data(), kVelocity);
    const double y = GetFloat(record.data(), kVelocity + 4);
    const double z = GetFloat(record.data(), kVelocity + 8);
    return std::sqrt(x * x + y * y + z * z);
}

std::string Seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

RunSlip TimeRun(const Stint& stint, double reaction)
{
    RunSlip slip;
    slip.reaction = reaction;
    double time = 0, distance = 0, previousSpeed = 0;
    bool moving = false;
    size_t next = 0;
    for (const Record& record : stint.rawSamples) {
        const double dt = GetFloat(record.data(), kDeltaTime);
        const double speed = Speed(record);
        const double before = distance;
        // Mean of the two speeds times the step: from 0 to 10 m/s in 0.04 s adds 0.2 m.
        distance += (speed + previousSpeed) / 2 * dt;
        time += dt;
        previousSpeed = speed;
        if (!moving) {
            if (speed <= 0) {
                // Overwritten by each resting sample until the car first moves, so the last one
                // stands.
                slip.start = time;
                continue;
            }
            moving = true;
        }
        // The moment each distance is passed, between the two updates.
        for (; next < std::size(kSplitDistances) && distance >= kSplitDistances[next]; ++next) {
            // Going from 18.0 m to 18.6 m passes 18.288 m at share 0.48, or 0.0192 s into a 0.04 s
            // step.
            const double share = distance > before ? (kSplitDistances[next] - before) / (distance - before) : 1.0;
            slip.splits[next] = time - dt + share * dt - slip.start;
        }
    }
    slip.complete = next == std::size(kSplitDistances);
    return slip;
}

// Does not look at slip.complete: a distance never reached would be entered as 0.000, so callers
// check first.
bool AddRunToSideFile(SideFileText& side, const RunSlip& slip)
{
    char marker[256];
    // The time is in microseconds, rounded to whole milliseconds: 1.0004 s becomes 1000000.
    std::snprintf(marker, sizeof marker,
                  "        <MarkerGroup Name=\"Runs\" Index=\"1\">\n"
                  "          <Marker Version=\"100\" ClassName=\"SOR\" Flags=\"77\" Time=\"%.0f\"/>\n"
                  "        </MarkerGroup>\n",
                  std::round(slip.start * 1e3) * 1e3);
    std::string details = "      <String Id=\"Run Name\" Value=\"Run 1\"/>\n";
    details += "      <String Id=\"Reaction Time\" Value=\"" + Seconds(slip.reaction) + "\"/>\n";
    for (size_t i = 0; i < std::size(kSplitDetails); ++i)
        details += std::string("      <String Id=\"") + kSplitDetails[i] + "\" Value=\"" + Seconds(slip.splits[i]) + "\"/>\n";
    // If the second insertion fails the marker is already in the text, so a false result means the
    // text should not be written.
    return side.InsertBefore("      </MarkerBlock>", marker) && side.AddDetails(details);
}
