/*
 * Turns a track into a fixed binary layout and builds a track back from it, with one set of header
 * offsets serving both directions. Writing fetches the steps and headings, refuses a map that is
 * too long, then lays down header, point arrays and section table in that order, returning to the
 * header for values known late. Reading parses everything into a VP1Content before it changes the
 * track, so rejected bytes leave it untouched. The sign of a section's end distance carries its
 * corner type both ways. A track must be attached with SetTrack before either direction.
 */
#include "trackmanager/TrackVP1File.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/NumberHelpers.h"
#include "core/TextConversion.h"
#include "TrackManagerStrings.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "trackmanager/Utf8Names.h"

namespace {

constexpr char kSignature[] = "Vexlo Track Map 1 ";
constexpr size_t kSignatureLength = 18;
constexpr size_t kHeaderSize = 240;
constexpr size_t kArraysAt = 300;           // after the header and 60 zero bytes
constexpr uint32_t kArraysMarker = 0xADDEEFBE;
constexpr int kStepsOffset = 301;           // offsets count from one before the marker value
// One byte more than kNameBytes, so a written name is followed by at least one zero.
constexpr size_t kNameSize = 15;
constexpr size_t kNameBytes = 14;
constexpr size_t kTrackNameBytes = 20;
constexpr int kCapacity = 100;
// Accepted when reading; the writer stores kCapacity.
constexpr int kLargeCapacity = 200;

// Header fields.
constexpr size_t kStepCount = 18, kCorrectionX = 22, kCorrectionY = 26, kUnused30 = 30, kRotation = 34,
                 kCurvature = 36, kVersion38 = 38, kStepsAt = 42, kHeadingsAt = 44, kBoundsAt = 46, kLength = 62,
                 kTableAt = 66, kLastEntry = 70, kDirection = 72, kTrackName = 74, kBlanksFrom = 94, kBlanksTo = 192,
                 kLayout = 206, kField208 = 208, kTableCapacity = 238;

// Copies raw bytes in the machine's own byte order. memcpy is needed because offsets such as 18
// are not aligned for a 32-bit value. The string must already reach at + sizeof(T), as nothing is
// checked here.
template <typename T>
void Put(std::string& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// The caller must have checked the range: Parse tests the header size first and uses Fits for the
// arrays.
template <typename T>
T Get(const std::string& bytes, size_t at)
{
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <typename T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Drops the fraction towards zero: 1 radian is 57.3 degrees and gives 57, -1 radian gives -57. The
// clamp comes before the cast because converting an out-of-range double to an integer is
// undefined.
int16_t DegreesTruncated(float radians)
{
    const double degrees = std::trunc(static_cast<double>(radians) * 360.0 / (2.0 * std::numbers::pi));
    return static_cast<int16_t>(std::clamp(degrees, -32768.0, 32767.0));
}

int32_t WholeMetres(float metres)
{
    return static_cast<int32_t>(std::clamp(RoundToNearest(metres), -2147483648.0, 2147483647.0));
}

// The section table: V distances, V point indices and V names, and the
// number of the last entry used.
struct SectionTable {
    // Entries left unfilled keep distance 0, the step count as index and an empty name.
    explicit SectionTable(int capacity, int32_t steps)
        : distances(static_cast<size_t>(capacity), 0), indices(static_cast<size_t>(capacity), steps),
          names(static_cast<size_t>(capacity))
    {
    }
    // End of each section in whole metres, negative when the section is a corner.
    std::vector<int32_t> distances;
    std::vector<int32_t> indices;
    std::vector<std::string> names;
    int last = 0;
};

// Entry e describes the end of section e, and one final entry holds the track's length. Steps must
// be at least 1, or the clamp to steps - 1 would have its bounds reversed; Write calls this only
// for a map with steps.
void FillTable(SectionTable& table, CTrack& track, const CTrackSectionCat& category, int32_t steps)
{
    const int capacity = static_cast<int>(table.distances.size());
    const auto sections = category.GetSections();
    const tstring corners = GetCornersTypeName();
    for (size_t e = 0; e < sections.size() && e < table.distances.size(); ++e) {
        const CTrackSection* section = sections[e];
        const CTrackMarker* end = section->GetEndMarker();
        // The entry keeps its initial values, so later sections stay at their own number.
        if (!end) continue;
        const float position = end->GetPosition();
        const int32_t metres = WholeMetres(position);
        table.distances[e] = section->HasType(corners) ? -metres : metres;
        int at = 0, next = 0;
        table.indices[e] = track.FindSegment(position, at, next) ? std::clamp(at, 0, steps - 1) : 0;
        table.names[e] = Utf8Prefix(section->GetName(), kNameBytes);
    }
    // On a closed track with 3 sections, entries 0 to 2 are section ends and entry 3 is the lap
    // length, so last is 3. On an open track last drops to 2, and the length replaces the final
    // section's own end. Without sections, entry 0 alone holds the length.
    table.last = static_cast<int>(std::min(sections.size(), static_cast<size_t>(capacity - 1)));
    if (table.last > 0) {
        if (track.IsClosed()) {
            // The first section runs across the line: its part after the
            // line ends entry 0, its part before the line the last entry.
            const std::string first = table.names[0];
            // The cut applies after the suffix is added: " End" survives whole on names up to 10
            // bytes, " Start" on names up to 8.
            table.names[0] = Utf8Prefix(first + " End", kNameBytes);
            table.names[static_cast<size_t>(table.last)] = Utf8Prefix(first + " Start", kNameBytes);
        } else {
            --table.last;
        }
    }
    table.distances[static_cast<size_t>(table.last)] = WholeMetres(track.GetLength());
    table.indices[static_cast<size_t>(table.last)] = steps;
}

void FillHeader(std::string& header, CTrack& track)
{
    std::memcpy(header.data(), kSignature, kSignatureLength);
    Put<int16_t>(header, kStepsAt, kStepsOffset);
    if (!track.HasNoMap()) {
        const RECT& bounds = track.GetBounds();
        Put<int32_t>(header, kBoundsAt, bounds.left);
        Put<int32_t>(header, kBoundsAt + 4, bounds.right);
        Put<int32_t>(header, kBoundsAt + 8, bounds.top);
        Put<int32_t>(header, kBoundsAt + 12, bounds.bottom);
    }
    Put<int32_t>(header, kLength, WholeMetres(track.GetLength()));
    Put<int16_t>(header, kDirection, track.IsClockwise() ? 1 : -1);
    // Blanks the name field and the bytes after it up to kBlanksTo; the name is then copied over
    // the start without a terminator, so a short name is padded with spaces.
    std::memset(header.data() + kTrackName, ' ', kBlanksTo - kTrackName);
    const std::string name = Utf8Prefix(track.GetName(), kTrackNameBytes);
    std::memcpy(header.data() + kTrackName, name.data(), name.size());
    // 0 is closed, 1 closed with a crossover, 2 open.
    Put<int16_t>(header, kLayout, track.IsClosed() ? (track.IsXOver() ? 1 : 0) : 2);
    Put<int16_t>(header, kField208, 2);
    Put<int16_t>(header, kTableCapacity, kCapacity);
    static_assert(kBlanksFrom < kBlanksTo);
}

} // namespace

const wchar_t* CTrackVP1Exporter::GetFilterName()
{
    m_filterName = LoadResourceString(IDS_TRACKMGR_VP1_FILTER);
    return m_filterName.c_str();
}

void CTrackVP1Exporter::SetTrack(CTrack* track)
{
    CTrackExporter::SetTrack(track);
    // Taken once here, so attach the track again if its default category is replaced before Write.
    // Detaching with null clears it too.
    m_category = track ? track->GetDefaultSectionCategory() : nullptr;
}

bool CTrackVP1Exporter::Write(std::string& bytes)
{
    if (!m_track) return false;
    int dx = 0, dy = 0;
    std::vector<int> steps;
    std::vector<float> headings;
    const bool hasMap = m_track->GetSteps(dx, dy, steps, headings);
    const size_t n = steps.size();
    // At the limit of 8116 steps the headings offset is 301 + 32464 = 32765, which still fits a
    // signed 16-bit field; one step more gives 32769.
    if (n > kVP1MaxSteps) {
        // Wider offsets would not fit their 16-bit fields: the file would
        // point its readers at the wrong bytes.
        m_error = FormatString(LoadResourceString(IDS_TRACKMGR_TOO_MANY_STEPS).c_str(), m_track->GetName(),
                               static_cast<int>(n + 1));
        return false;
    }
    const auto count = static_cast<int32_t>(n);
    // The header must have its full size before FillHeader, because Put writes into existing bytes
    // only.
    bytes.assign(kHeaderSize, '\0');
    FillHeader(bytes, *m_track);
    bytes.append(kArraysAt - kHeaderSize, '\0');
    if (hasMap) {
        Append<uint32_t>(bytes, kArraysMarker);
        for (int step : steps) Append<int32_t>(bytes, step);
        for (float heading : headings) Append<float>(bytes, heading);
        Put<uint32_t>(bytes, kStepCount, static_cast<uint32_t>(count));
    }
    const int headingsAt = kStepsOffset + 4 * count;
    Put<int16_t>(bytes, kHeadingsAt, static_cast<int16_t>(headingsAt));
    // Passes the headings and the 4-byte marker. With 1000 steps headingsAt is 4301 and this is
    // 8305, which the reader turns into byte 8304: 304 + 2 * 4000.
    Put<uint32_t>(bytes, kTableAt, static_cast<uint32_t>(headingsAt + 4 * count + 4));
    Put<int32_t>(bytes, kCorrectionX, dx);
    Put<int32_t>(bytes, kCorrectionY, dy);
    Put<float>(bytes, kUnused30, 0.0f);
    Put<int16_t>(bytes, kRotation, DegreesTruncated(m_track->GetZAxisRotation()));
    Put<int16_t>(bytes, kCurvature, DegreesTruncated(m_track->GetCurvature()));
    Put<uint32_t>(bytes, kVersion38, 10);

    SectionTable table(kCapacity, count);
    if (count > 0 && m_category) FillTable(table, *m_track, *m_category, count);
    Put<int16_t>(bytes, kLastEntry, static_cast<int16_t>(table.last));
    // All 100 entries of each column are written, used or not, so the names begin 800 bytes after
    // the distances, where Parse looks for them.
    for (int32_t distance : table.distances) Append<int32_t>(bytes, distance);
    for (int32_t index : table.indices) Append<int32_t>(bytes, index);
    for (const std::string& name : table.names) {
        bytes.append(name);
        // Names are at most 14 bytes, so this count cannot wrap below zero.
        bytes.append(kNameSize - name.size(), '\0');
    }
    return true;
}

namespace {

// What the importer takes from a file, all of it checked against the
// file's size before the track is touched.
struct VP1Content {
    bool closed = true;
    bool crossover = false;
    bool clockwise = true;
    float curvature = 0.0f;
    float length = 0.0f;
    int32_t correctionX = 0;
    int32_t correctionY = 0;
    std::vector<int> steps;
    std::vector<float> headings;
    // Signed as in SectionTable, growing strictly in magnitude and never beyond length. May be
    // shorter than names, but shares its numbering.
    std::vector<int32_t> distances;   // the kept entries
    std::vector<tstring> names;       // one per entry read
};

// Compares the size with what remains after at, instead of adding the two, so huge values from a
// file cannot overflow the test.
bool Fits(const std::string& bytes, long long at, unsigned long long size)
{
    return at >= 0 && static_cast<unsigned long long>(at) <= bytes.size() &&
           size <= bytes.size() - static_cast<unsigned long long>(at);
}

bool Parse(const std::string& bytes, VP1Content& content)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, kSignatureLength) != 0) return false;
    const int capacity = Get<int16_t>(bytes, kTableCapacity) == kLargeCapacity ? kLargeCapacity : kCapacity;
    const unsigned long long n = Get<uint32_t>(bytes, kStepCount);
    // Stored offsets count from one and point at the marker, so the first step lies 3 bytes
    // further: 301 becomes 304. The table has no marker before it, hence only the - 1 below.
    const long long stepsAt = Get<int16_t>(bytes, kStepsAt) + 3LL;
    const long long headingsAt = Get<int16_t>(bytes, kHeadingsAt) + 3LL;
    const long long tableAt = static_cast<long long>(Get<uint32_t>(bytes, kTableAt)) - 1;
    const int last = Get<int16_t>(bytes, kLastEntry);
    // Every count and offset the file states must stay inside the file.
    if (!Fits(bytes, stepsAt, n * 4) || !Fits(bytes, headingsAt, n * 4)) return false;
    if (last < 0 || last >= capacity) return false;
    const auto entries = static_cast<size_t>(last) + 1;
    // Just the used entries have to be present, though the names' position depends on the full
    // capacity. The point indices are not read.
    if (!Fits(bytes, tableAt, entries * 4) || !Fits(bytes, tableAt + 8LL * capacity, entries * kNameSize)) return false;

    const int16_t layout = Get<int16_t>(bytes, kLayout);
    content.closed = layout < 2;
    content.crossover = layout == 1;
    content.clockwise = Get<int16_t>(bytes, kDirection) >= 0;
    content.curvature = static_cast<float>(Get<int16_t>(bytes, kCurvature) / 360.0 * 2.0 * std::numbers::pi);
    const int32_t length = Get<int32_t>(bytes, kLength);
    content.length = static_cast<float>(length);
    content.correctionX = Get<int32_t>(bytes, kCorrectionX);
    content.correctionY = Get<int32_t>(bytes, kCorrectionY);
    content.steps.resize(n);
    content.headings.resize(n);
    for (size_t k = 0; k < n; ++k) {
        content.steps[k] = Get<int32_t>(bytes, static_cast<size_t>(stepsAt) + 4 * k);
        content.headings[k] = Get<float>(bytes, static_cast<size_t>(headingsAt) + 4 * k);
    }
    long long previous = 0;
    for (size_t e = 0; e < entries; ++e) {
        const long long distance = Get<int32_t>(bytes, static_cast<size_t>(tableAt) + 4 * e);
        // Held in 64 bits so that negating the lowest 32-bit value cannot overflow.
        const long long magnitude = distance < 0 ? -distance : distance;
        // Stops at the first unusable entry instead of skipping it, which keeps distances and
        // names in step: 120, -300, 280 keeps the first two.
        if (distance == 0 || magnitude > length || magnitude <= previous) break;
        content.distances.push_back(static_cast<int32_t>(distance));
        previous = magnitude;
    }
    const size_t namesAt = static_cast<size_t>(tableAt) + 8 * static_cast<size_t>(capacity);
    for (size_t e = 0; e < entries; ++e) {
        const char* name = bytes.data() + namesAt + kNameSize * e;
        // strnlen bounds the scan, so a name filling all 15 bytes without a zero is read
        // correctly.
        content.names.push_back(FromUtf8(std::string(name, strnlen(name, kNameSize))));
    }
    return true;
}

// When the category does not add the marker, the one found at that position is used instead;
// callers must still expect null.
CTrackMarker* AddNumberedMarker(CTrackSectionCat& category, int number, float position)
{
    const tstring name = FormatString(LoadResourceString(IDS_TRACKMGR_VP1_MARKER).c_str(), number);
    if (CTrackMarker* marker = category.AddMarker(std::make_unique<CTrackMarker>(name, position))) return marker;
    return category.FindMarkerAt(position);
}

void AddTypedSection(CTrackSectionCat& category, const tstring& name, CTrackMarker* start, CTrackMarker* end, bool corner)
{
    auto section = std::make_unique<CTrackSection>(name, start, end);
    section->AddType(corner ? GetCornersTypeName() : GetStraightsTypeName());
    category.AddSection(std::move(section));
}

// Closed example with entries 100, 400, 700 and 1000: markers 1 to 3 are placed at the first
// three, entry 1 names 100 to 400 and entry 2 names 400 to 700. Entry 0 then names the section
// from 700 across the line to 100. An open track starts with marker 0 at 0 metres, so each entry,
// the last included, ends a section.
void FillCategory(CTrackSectionCat& category, const VP1Content& content)
{
    category.AddSectionType(GetCornersTypeName());
    category.AddSectionType(GetStraightsTypeName());
    if (content.distances.empty()) return;
    int number = content.closed ? 1 : 0;
    CTrackMarker* previous = content.closed ? nullptr : AddNumberedMarker(category, number++, 0.0f);
    const size_t used = content.closed ? content.distances.size() - 1 : content.distances.size();
    for (size_t i = 0; i < used; ++i) {
        const int32_t distance = content.distances[i];
        CTrackMarker* marker = AddNumberedMarker(category, number++, static_cast<float>(std::abs(distance)));
        // On a closed track the first marker has no predecessor, so its section waits until the
        // end.
        if (previous && marker) AddTypedSection(category, content.names[i], previous, marker, distance < 0);
        previous = marker;
    }
    const auto sections = category.GetSections();
    // Needs two sections already made; with fewer, no section across the line is added.
    if (content.closed && sections.size() > 1)
        AddTypedSection(category, content.names[0], sections.back()->GetEndMarker(), sections.front()->GetStartMarker(),
                        content.distances[0] < 0);
}

} // namespace

const wchar_t* CTrackVP1Importer::GetFilterName()
{
    m_filterName = LoadResourceString(IDS_TRACKMGR_TRACK_FILTER);
    return m_filterName.c_str();
}

bool CTrackVP1Importer::ImportBytes(const std::string& bytes)
{
    VP1Content content;
    if (!m_track || !Parse(bytes, content)) return false;
    CTrack& track = *m_track;
    track.SetClosed(content.closed);
    track.SetXOver(content.crossover);
    track.SetClockwise(content.clockwise);
    track.SetCurvature(content.curvature);
    // The rotation in the header is not used; the imported map starts unrotated.
    track.SetZAxisRotation(0.0f);
    track.SetLength(content.length);
    track.BuildPoints(content.correctionX, content.correctionY, content.steps, content.headings);

    auto category = std::make_unique<CTrackSectionCat>(GetDefaultSectionCategoryName());
    // Sorted as a category of this track (closed or open) before it joins it.
    category->SetTrack(&track);
    category->BeginUpdate();
    FillCategory(*category, content);
    category->EndUpdate();
    // Detached before it is copied from or handed over to the track.
    category->SetTrack(nullptr);
    // An existing category of this name is refilled in place, so pointers to it stay valid.
    if (CTrackSectionCat* existing = track.FindSectionCategory(category->GetName()))
        existing->CopyFrom(*category);
    else
        track.AddSectionCategory(std::move(category));
    return true;
}
