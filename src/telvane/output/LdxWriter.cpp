/*
 * Writes the XML side file of a stint: a marker for each beacon time, then the fastest lap and a
 * few vehicle details. A lap is the gap between two neighbouring beacons, so the lap figures rest
 * on the beacon times alone and not on the sampled data. WriteLdxFile works from top to bottom and
 * picks the best lap while it prints the markers.
 */
#include <cmath>
#include <cstdio>

#include "telvane/channels/ChannelTable.h"
#include "telvane/output/LogWriters.h"
#include "telvane/output/WriteError.h"

namespace {

// The vehicle text comes from the simulator: escaped, so the side file stays
// well-formed XML whatever the text holds.
std::string EscapeXml(const std::string& text)
{
    // Each input character is handled once, so the ampersand of an inserted entity is not escaped
    // again: R&D becomes R&amp;D.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

}  // namespace

bool WriteLdxFile(const std::string& path, const Stint& stint)
{
    // ExitRealtime sets this back to null once the stints are gone.
    SetCurrentStint(&stint);
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        lastWriteError = kWriteOpenFailed;
        return false;
    }
    const std::vector<float>& beacons = stint.beaconTimes;
    const int count = static_cast<int>(beacons.size());
    std::fprintf(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    std::fprintf(file, "<LDXFile Version=\"1.5\">\n");
    std::fprintf(file, "  <Layers>\n");
    std::fprintf(file, "    <Layer>\n");
    std::fprintf(file, "      <MarkerBlock>\n");
    std::fprintf(file, "        <MarkerGroup Name=\"Beacons\" Index=\"%d\">\n", count + 1);
    // Zero means no lap yet. With fewer than two beacons it stays zero, and the file gives time
    // 0:0.000 and lap 0.
    float best = 0;
    int lap = 0;
    for (int i = 0; i < count; ++i) {
        std::fprintf(file,
                     "          <Marker Version=\"100\" ClassName=\"BCN\" Name=\"Manual.2\" Flags=\"77\" "
                     "Time=\"%14.6lf\"/>\n",
                     static_cast<double>(beacons[i]) * 1000000.0);
        if (i >= 1) {
            // Beacons at 30, 125 and 215 give laps of 95 and 90, so best is 90 and lap is 2. On a
            // tie the earlier lap stays.
            const float d = beacons[i] - beacons[i - 1];
            if (best == 0 || d < best) {
                best = d;
                lap = i;
            }
        }
    }
    int minutes = static_cast<int>(best / 60);
    float seconds = std::fmod(best, 60.0f);
    // The three decimals would round such a value up to 60.000, so it is carried into the minutes:
    // 119.9997 prints as 2:0.000, not 1:60.000.
    if (seconds >= 59.9995f) {
        seconds = 0;
        ++minutes;
    }
    std::fprintf(file, "        </MarkerGroup>\n");
    std::fprintf(file, "      </MarkerBlock>\n");
    std::fprintf(file, "      <RangeBlock/>\n");
    std::fprintf(file, "    </Layer>\n");
    std::fprintf(file, "    <Details>\n");
    std::fprintf(file, "      <String Id=\"Fastest Time\" Value=\"%d:%5.3f\"/>\n", minutes, static_cast<double>(seconds));
    std::fprintf(file, "      <String Id=\"Fastest Lap\" Value=\"%d\"/>\n", lap);
    // Two beacons make three laps, counting the parts before the first and after the last.
    std::fprintf(file, "      <String Id=\"Total Laps\" Value=\"%d\"/>\n", count + 1);
    std::fprintf(file, "      <String Id=\"Vehicle Desc\" Value=\"%s\"/>\n", EscapeXml(stint.vehicleName).c_str());
    std::fprintf(file, "      <Numeric Id=\"Vehicle Track\" Value=\"%.2lf\" Unit=\"m\"/>\n",
                 (stint.trackWidth1 + stint.trackWidth2) * 0.5);
    std::fprintf(file, "      <Numeric Id=\"Vehicle Wheelbase\" Value=\"%.2lf\" Unit=\"m\"/>\n",
                 (stint.wheelbase1 + stint.wheelbase2) * 0.5);
    std::fprintf(file, "    </Details>\n");
    std::fprintf(file, "  </Layers>\n");
    std::fprintf(file, "</LDXFile>\n");
    std::fclose(file);
    return true;
}
