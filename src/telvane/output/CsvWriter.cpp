/*
 * Writes a stint's resampled records as a quoted CSV table. The stint is checked before the file
 * is opened, so a stint without usable data leaves an existing file untouched. After a block of
 * name and value lines come four heading rows (long name, channel name, unit, id), then one row
 * per record, all built from the same list of enabled channels.
 */
#include <cstdio>

#include "telvane/channels/ChannelTable.h"
#include "telvane/output/LogWriters.h"
#include "telvane/output/WriteError.h"

namespace {

// Texts go between double quotes; a quote inside one is doubled, so names
// from the simulator cannot break the cells apart.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out.push_back(c);
    }
    return out + "\"";
}

void HeaderLine(FILE* file, const char* name, const std::string& value)
{
    std::fprintf(file, "\"%s\",%s\n", name, Quoted(value).c_str());
}

}  // namespace

bool WriteCsvFile(const std::string& path, const Stint& stint)
{
    SetCurrentStint(&stint);
    const size_t n = stint.resampled.size();
    if (n <= 1) {
        lastWriteError = kWriteNoData;
        return false;
    }
    // The sample rate below is 1 / interval, so zero must not get past this point.
    if (stint.sampleInterval <= 0) {
        lastWriteError = kWriteBadInterval;
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        lastWriteError = kWriteOpenFailed;
        return false;
    }
    std::string beacons;
    char number[64];
    for (size_t i = 0; i < stint.beaconTimes.size(); ++i) {
        std::snprintf(number, sizeof number, "%.3f", static_cast<double>(stint.beaconTimes[i]));
        if (i) beacons += ", ";
        beacons += number;
    }
    // The buffer that held the beacon times is reused here and must stay unchanged until the
    // "Sample Rate" line: an interval of 0.09765625 gives "10.2400".
    std::snprintf(number, sizeof number, "%.4f", 1.0 / stint.sampleInterval);
    HeaderLine(file, "Format", "Vexlo CSV File");
    HeaderLine(file, "Venue", stint.trackName);
    HeaderLine(file, "Vehicle", stint.vehicleName);
    HeaderLine(file, "User", stint.driverName);
    HeaderLine(file, "Data Source", "Vexlo Kesh 2");
    HeaderLine(file, "Comment", "");
    HeaderLine(file, "Date", stint.startDate);
    HeaderLine(file, "Time", stint.startClockTime);
    HeaderLine(file, "Sample Rate", number);
    HeaderLine(file, "Segment", "Session");
    HeaderLine(file, "Beacon Markers", beacons);
    std::fputs("\n", file);

    // Collecting the columns once keeps headings and values in the same order.
    std::vector<const ChannelInfo*> columns;
    for (size_t c = 0; c < kChannelCount; ++c) {
        if (ChannelTable()[c].enabled) columns.push_back(&ChannelTable()[c]);
    }
    for (const ChannelInfo* row : columns) std::fprintf(file, "%s,", Quoted(row->longName).c_str());
    std::fputs("\n", file);
    for (const ChannelInfo* row : columns) std::fprintf(file, "%s,", Quoted(GetChannelName(*row)).c_str());
    std::fputs("\n", file);
    for (const ChannelInfo* row : columns) std::fprintf(file, "%s,", Quoted(row->unit).c_str());
    std::fputs("\n", file);
    for (const ChannelInfo* row : columns) {
        if (row->id >= 0) {
            std::fprintf(file, "\"%d\",", row->id);
        } else {
            // A channel with a negative id still gets an empty cell, or the later ids would shift
            // left. The .ld writer leaves such channels out.
            std::fputs("\"\",", file);
        }
    }
    std::fputs("\n\n", file);

    for (size_t j = 0; j < n; ++j) {
        for (const ChannelInfo* row : columns) {
            // The row's own format becomes part of the printf format, so it must consume exactly
            // one double.
            const std::string format = "\"" + row->format + "\",";
            std::fprintf(file, format.c_str(), static_cast<double>(ChannelValue(*row, stint, j)));
        }
        std::fputs("\n", file);
    }
    std::fclose(file);
    return true;
}
