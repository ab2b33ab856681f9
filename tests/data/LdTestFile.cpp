/*
 * Builds a log file image in memory from a plain description of its contents. The constructor lays
 * out the header, the optional sections, the channel records and the samples one after another. A
 * running offset moves past each part, and every section's offset is written into the block that
 * refers to it and kept in the layout. Venue, weather and drag run hang from the event, and the
 * vehicle from the venue, so a section is written only if its parent is. A ready-made description
 * with many details filled in completes the code.
 */
#include "LdTestFile.h"

#include <algorithm>

// Cuts the text to its field so that it cannot spill into the next one. The cut counts bytes and
// may split a UTF-8 character.
void LdTestFile::Text(size_t offset, size_t width, const std::string& text)
{
    m_image.Text(offset, text.substr(0, std::min(text.size(), width)));
}

// A value takes 24 bytes, 16 for the number as text and 8 for its unit, so values in a row start
// 24 apart.
void LdTestFile::Value(size_t offset, const LdTestValue& value)
{
    Text(offset, 16, value.value);
    Text(offset + 16, 8, value.unit);
}

LdTestFile::LdTestFile(const LdTestLog& log)
{
    // The first 64 bytes hold the offsets of the other parts: the header at 0, the first record at
    // 8, the lap summary at 20 and the event at 36. Those left out stay unset.
    m_image.Resize(64);
    uint32_t at = 64;
    m_layout.header = at;
    m_image.U32(0, at);
    const uint32_t h = at;
    m_image.Resize(h + 1698);
    m_image.I32(h + 2, log.clockRate);
    m_image.I32(h + 6, log.serial);
    Text(h + 10, 8, log.deviceType);
    m_image.I16(h + 18, log.version);
    // A negative record count means the real number of channels. Any other number is written as
    // given, so a log can claim more or fewer records than it has.
    m_image.I16(h + 22, log.recordCount >= 0 ? log.recordCount : static_cast<int16_t>(log.channels.size()));
    Text(h + 30, 32, log.date);
    Text(h + 62, 32, log.time);
    Text(h + 94, 64, log.driver);
    Text(h + 158, 64, log.vehicleId);
    Text(h + 222, 64, log.engineId);
    Text(h + 286, 64, log.venue);
    Text(h + 350, 64, log.reserved350);
    Text(h + 1444, 64, log.session);
    Text(h + 1508, 64, log.shortComment);
    m_image.U16(h + 1580, log.beaconNumber);
    at = h + 1698;

    if (log.event) {
        const uint32_t e = m_layout.event = at;
        m_image.U32(36, e);
        m_image.Resize(e + 3156);
        Text(e, 64, log.eventName);
        Text(e + 64, 64, log.eventSession);
        Text(e + 128, 1024, log.longComment);
        at = e + 3156;
        if (log.venueSection) {
            const uint32_t v = m_layout.venue = at;
            m_image.U32(e + 1152, v);
            m_image.Resize(v + 3102);
            Text(v, 64, log.venueName);
            m_image.I16(v + 64, log.venueType);
            m_image.I32(v + 66, log.venueLengthMm);
            m_image.I32(v + 70, log.venueBestLapMs);
            Text(v + 74, 1024, log.venueComment);
            at = v + 3102;
            // The link to this section lies in the venue, so asking for a vehicle without a venue
            // writes nothing.
            if (log.vehicleSection) {
                const uint32_t c = m_layout.vehicle = at;
                m_image.U32(v + 1098, c);
                m_image.Resize(c + 3316);
                Text(c, 64, log.vehicleVehicleId);
                Text(c + 64, 64, log.vehicleDesc);
                Text(c + 128, 64, log.vehicleEngineId);
                m_image.I16(c + 192, log.weight);
                m_image.I16(c + 194, log.fuelTenths);
                Text(c + 196, 32, log.vehicleType);
                Text(c + 228, 32, log.driveType);
                m_image.I16(c + 260, log.diffRatio);
                // Ten two-byte ratios fill bytes 262 to 281, right up to the track field.
                for (int g = 0; g < 10; ++g) m_image.I16(c + 262 + 2 * g, log.gears[g]);
                m_image.I16(c + 282, log.track);
                m_image.I16(c + 284, log.wheelbase);
                m_image.I16(c + 286, log.lapsPerTank);
                Text(c + 288, 1024, log.vehicleComment);
                at = c + 3316;
            }
        }
        if (log.weatherSection) {
            const uint32_t w = m_layout.weather = at;
            m_image.U32(e + 1156, w);
            m_image.Resize(w + 2048);
            Text(w, 64, log.sky);
            Value(w + 64, log.airTemp);
            Value(w + 88, log.trackTemp);
            Value(w + 112, log.baroPressure);
            Value(w + 136, log.relHumidity);
            Value(w + 160, log.windSpeed);
            Text(w + 184, 64, log.windDirection);
            Text(w + 248, 1024, log.weatherComment);
            at = w + 2048;
        }
        if (log.dragRunSection) {
            const uint32_t d = m_layout.dragRun = at;
            m_image.U32(e + 1160, d);
            m_image.Resize(d + 1024);
            Text(d, 64, log.runName);
            const std::string* times[] = {&log.lane, &log.dialIn, &log.reaction, &log.t60, &log.t330,
                                          &log.t660, &log.t1000, &log.t1320};
            // Eight 16-byte texts fill bytes 64 to 191, right up to the first speed.
            for (int i = 0; i < 8; ++i) Text(d + 64 + 16 * i, 16, *times[i]);
            Value(d + 192, log.speed660);
            Value(d + 216, log.speed1320);
            at = d + 1024;
        }
    }

    if (log.lapSummaryOffset != 0) {
        m_image.I32(20, log.lapSummaryOffset);
        // A negative offset is stored unchanged but stands for the position 4 - offset: -100 puts
        // the summary at 104.
        const uint32_t s = log.lapSummaryOffset < 0 ? 4 - log.lapSummaryOffset : log.lapSummaryOffset;
        // The summary may lie inside the part already written, and the image must not shrink then.
        m_image.Resize(std::max<size_t>(m_image.Size(), s + 16));
        m_image.U16(s + 8, log.lapCount);
        m_image.U16(s + 10, log.fastestLap);
        m_image.I32(s + 12, log.fastestTimeMs);
        // Moves the records behind the summary when it lies beyond the sections.
        at = std::max<uint32_t>(at, static_cast<uint32_t>(m_image.Size()));
    }

    // 0 marks an empty chain, just as it ends one in the last record's link.
    const uint32_t firstRecord = log.channels.empty() ? 0 : at;
    m_image.U32(8, firstRecord);
    if (log.firstRecordInHeader) m_image.U32(h + 1586, firstRecord);
    // Samples start after all the records. With no event or lap summary and two channels, the
    // records lie at 1762 and 1886 and the samples from 2010.
    uint32_t data = at + 124 * static_cast<uint32_t>(log.channels.size());
    for (size_t i = 0; i < log.channels.size(); ++i) {
        const LdTestChannel& c = log.channels[i];
        const uint32_t r = at + 124 * static_cast<uint32_t>(i);
        m_layout.records.push_back(r);
        m_layout.samples.push_back(data);
        m_image.Resize(r + 124);
        // Records are linked both ways, with 0 before the first and after the last.
        m_image.U32(r, i == 0 ? 0 : r - 124);
        m_image.U32(r + 4, i + 1 == log.channels.size() ? 0 : r + 124);
        m_image.U32(r + 8, data);
        m_image.I32(r + 12, static_cast<int32_t>(c.samples.size()));
        m_image.I16(r + 16, c.id);
        m_image.I16(r + 18, c.kind);
        // Written as given, whatever the samples need: the data below always takes two bytes per
        // sample.
        m_image.I16(r + 20, c.sampleSize);
        m_image.I16(r + 22, c.rate);
        m_image.I16(r + 24, c.offset);
        m_image.I16(r + 26, c.multiplier);
        m_image.I16(r + 28, c.divisor);
        m_image.I16(r + 30, c.exponent);
        Text(r + 32, 32, c.name);
        Text(r + 72, 8, c.unit);
        m_image.I32(r + 84, c.highest);
        m_image.I32(r + 88, c.lowest);
        m_image.I32(r + 112, c.timeOffset);
        data += 2 * static_cast<uint32_t>(c.samples.size());
    }
    // Writes each channel's samples at the offset its record already names, so the order must
    // match the loop above.
    for (size_t i = 0; i < log.channels.size(); ++i) {
        uint32_t s = m_layout.samples[i];
        for (int16_t sample : log.channels[i].samples) {
            m_image.I16(s, sample);
            s += 2;
        }
    }
    // Makes sure the image reaches the end of the sample data without cutting off anything that
    // lies beyond it.
    m_image.Resize(std::max<size_t>(m_image.Size(), data));
}

// Gives the header other texts than the event, venue and vehicle sections, such as "Car 7" and
// "Car 7b", so a result shows which place it came from. The event and venue switches keep their
// defaults here, and the sections below depend on them.
LdTestLog EveryDetailLog()
{
    LdTestLog log;
    // Blanks at both ends show whether a reader trims them.
    log.driver = "  A. Driver  ";
    log.vehicleId = "Car 7";
    log.engineId = "E1";
    log.venue = "Header Venue";
    log.session = "Header Session";
    log.shortComment = "Shakedown";
    log.eventName = "Test Day";
    log.eventSession = "Practice 1";
    log.longComment = "Dry, \xC3\xA9t\xC3\xA9";
    log.venueName = "Silverstone";
    log.venueComment = "National";
    log.venueType = 1;
    // 2638000 mm is 2.638 km, and the best lap of 61234 ms is 1:01.234.
    log.venueLengthMm = 2638000;
    log.venueBestLapMs = 61234;
    log.vehicleSection = true;
    log.vehicleVehicleId = "Car 7b";
    log.vehicleDesc = "Formula";
    log.vehicleEngineId = "E2";
    log.weight = 650;
    // Tenths, so 705 stands for 70.5.
    log.fuelTenths = 705;
    log.vehicleType = "Single seater";
    log.driveType = "RWD";
    log.diffRatio = 3500;
    log.gears[0] = 2917;
    log.track = 1500;
    log.lapsPerTank = 30;
    log.weatherSection = true;
    log.sky = "Sunny";
    log.airTemp = {"21.5", "C"};
    // A text that is not a number, although it has a unit, next to an air temperature that is one.
    log.trackTemp = {"warm", "C"};
    log.windSpeed = {"3", "m/s"};
    return log;
}
