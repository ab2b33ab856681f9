/*
 * Reads the descriptive part of a log file into a data source. Read takes the head section and
 * follows the file offsets in it to the lap summary, the header and the event; the event leads on
 * to venue, weather and drag run, and the venue to the vehicle. What they hold becomes named
 * details in the source's details layer, where a later section's value replaces an earlier one of
 * the same name. Sections are fetched through ReadSection, which records a missing one and lets
 * the rest go on. m_source is set only while Read runs, and the other methods rely on it.
 */
#include "data/ldfile/LogFileReader.h"

#include <cstdio>

#include "DataMessages.h"
#include "core/TextConversion.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/ldfile/LdFormat.h"
#include "data/ldfile/LdTextFields.h"
#include "data/markers/TimeText.h"

namespace vxlver0 {

namespace {

namespace hd = ldformat::header;

constexpr int32_t kFixupClockRate = 1024000;
constexpr int32_t kNominalClockRate = 1000000;
constexpr int kOldKeshVersion = 130;

bool BeginsWithNoCase(const tstring& text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

CQualifiedName DetailId(const tstring& name)
{
    CQualifiedName id;
    id.SetW(name);
    return id;
}

// The descriptor of the id in the details layer, a new Descriptor when it
// has none; null when the new one is refused.
template <class Descriptor>
CChannelDescriptor* DetailDescriptor(CDataLayer* details, const CQualifiedName& id)
{
    CChannelDescriptorBlock* descriptors = details->GetDescriptorBlock();
    CChannelDescriptor* descriptor = nullptr;
    if (descriptors->FindDescriptor(id, &descriptor)) return descriptor;
    // The descriptor block takes ownership of the new descriptor; the plain pointer returned is
    // for use, not for deleting.
    return AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor, std::make_unique<Descriptor>(id));
}

// The details layer's channel of the id is given the value through update
// when it is a Detail; without one, the channel made by make is added.
template <class Detail, class Update, class Make>
void SetDetailChannel(CDataLayer* details, const CQualifiedName& id, Update update, Make make)
{
    CChannelBlock* channels = details->GetChannelBlock();
    CChannel* channel = nullptr;
    if (channels->FindChannel(id, &channel)) {
        // A channel of another kind under this id is left as it is, and no second one is added
        // beside it.
        if (auto* detail = dynamic_cast<Detail*>(channel)) update(*detail);
        return;
    }
    // make runs only here, so no channel is built when an existing one is updated.
    channels->AddChannel(make());
}

}  // namespace

CLogFileReader::CLogFileReader(const tstring& path, unsigned flags, IQuantityMgr* quantities, CImportMap* importMap)
    : m_header(ldformat::kHeaderSize),
      m_vehicle(ldformat::kVehicleSize),
      m_event(ldformat::kEventSize),
      m_venue(ldformat::kVenueSize),
      m_lapSummary(ldformat::kLapSummarySize),
      m_path(path),
      m_flags(flags),
      m_quantities(quantities),
      m_importMap(importMap)
{
}

CLogFileReader::~CLogFileReader() = default;

// Returns true as soon as the file could be opened, even if sections were missing; those are
// reported through the source's cut-off record. It is false only when the block is no CDataSource
// or the file does not open.
bool CLogFileReader::Read(CDataBlock* block)
{
    m_source = dynamic_cast<CDataSource*>(block);
    if (!m_source) return false;
    if (!m_file.OpenForReading(m_path)) {
        m_source = nullptr;
        return false;
    }
    m_haveFileSize = m_file.GetSize(m_fileSize);
    CLdSection head(ldformat::kHeadSize);
    const bool haveHead = ReadSection(0, head, L"head");
    const tpath path(m_path);
    // Added whether or not the head could be read, so even a file too short for one has its name
    // and path.
    AddStringDetail(L"File Name", path.GetFileName());
    AddStringDetail(L"File Path", path.GetFolder().GetString());
    if (haveHead) {
        // An offset of 0 means that the section is absent. This one is read as signed, because
        // ReadLapSummary gives negative values a meaning of their own.
        if (const int32_t lapSummary = head.GetI32(ldformat::head::kLapSummaryOffset)) ReadLapSummary(lapSummary);
        // The empty layer name marks the main header. The head's first record offset goes along as
        // a fallback for a header that has none.
        if (const uint32_t header = head.GetU32(ldformat::head::kHeaderOffset))
            ReadHeader(header, tstring(), head.GetU32(ldformat::head::kFirstRecordOffset));
        // Comes after the header on purpose: both set "Session", and the event's text is the one
        // that stays.
        if (const uint32_t event = head.GetU32(ldformat::head::kEventOffset)) ReadEvent(event);
    }
    m_file.Close();
    m_cutOff.fileSize = m_fileSize;
    m_source->SetCutOff(m_cutOff);
    m_source = nullptr;
    return true;
}

bool CLogFileReader::ReadSection(uint64_t offset, CLdSection& section, const wchar_t* sectionName)
{
    // Compares by subtraction, which cannot wrap once offset <= m_fileSize holds. In a file of
    // 1000 bytes a section of 100 at 950 fails, as only 50 are left. With an unknown file size
    // every section counts as outside.
    const bool inside = m_haveFileSize && offset <= m_fileSize && section.GetSize() <= m_fileSize - offset;
    if (inside && m_file.ReadAt(offset, section.GetBytes(), section.GetSize())) return true;
    m_cutOff.parts = true;
    LogDataMessage(LogLevel::Warning, IDS_SECTION_OUTSIDE_FILE, m_path.c_str(), sectionName);
    return false;
}

void CLogFileReader::ReadLapSummary(int32_t offset)
{
    // A negative offset is turned into a position 4 bytes past its absolute value: -100 gives 104.
    // Widened to 64 bits first, since the lowest int32_t has no positive counterpart.
    const int64_t at = offset < 0 ? 4 - static_cast<int64_t>(offset) : offset;
    if (!ReadSection(static_cast<uint64_t>(at), m_lapSummary, L"lap summary")) return;
    const uint16_t lapCount = m_lapSummary.GetU16(ldformat::lapsummary::kLapCount);
    // A summary without laps adds no details and leaves kLapInformation as it was.
    if (lapCount == 0) return;
    const double fastest = m_lapSummary.GetI32(ldformat::lapsummary::kFastestTime) * 1000.0;
    AddStringDetail(L"Fastest Time", FormatTimeValue(fastest, TF_MMSSHH));
    AddStringDetail(L"Fastest Lap", FormatString(L"%d", m_lapSummary.GetU16(ldformat::lapsummary::kFastestLap)));
    // One more than the stored count is shown: 4 gives "5".
    AddStringDetail(L"Total Laps", FormatString(L"%d", lapCount + 1));
    // Cleared only here, once the summary has supplied the lap details.
    m_flags &= ~kLapInformation;
}

// Adds a layer of the given name and fills the details from the header section, then passes on to
// the channels. If the layer is refused or the section cannot be read, nothing of the header is
// used.
void CLogFileReader::ReadHeader(uint32_t offset, const tstring& layerName, uint32_t fallbackFirstRecord)
{
    CDataLayer* layer = m_source->AddLayer(std::make_unique<CDataLayer>(layerName));
    if (!layer) return;
    if (!ReadSection(offset, m_header, L"header")) return;

    const int32_t clockRate = m_header.GetI32(hd::kClockRate);
    const int32_t serial = m_header.GetI32(hd::kSerialNumber);
    const int version = m_header.GetI16(hd::kDeviceVersion);
    tstring storedType = ReadUtf8Text(reinterpret_cast<const char*>(m_header.GetBytes() + hd::kDeviceType.offset),
                                      hd::kDeviceType.width);
    // Needed before the comparisons below, as MapDeviceType matches the whole text and one
    // trailing space would defeat it.
    storedType.Trim();
    // Time scale and beacon number belong to the whole source, so only the header of the unnamed
    // layer may set them.
    if (layerName.empty()) {
        if (clockRate > 0) {
            // A rate of 1000000 gives a scale of 1, and 500000 gives 2. A rate that is not
            // positive leaves the scale untouched.
            m_source->SetTimeScale(static_cast<float>(1000000.0 / clockRate));
        } else {
            // A clock rate of 0 would make every time infinite.
            LogDataMessage(LogLevel::Warning, IDS_INVALID_CLOCK_RATE, m_path.c_str(), static_cast<long>(clockRate),
                           static_cast<long>(kNominalClockRate));
        }
        m_source->SetBeaconNumber(m_header.GetU16(hd::kLapBeaconNumber));
        // Has to follow the general case, because it replaces the scale set there with 1000000 /
        // 1024000 = 0.9765625. It applies to versions below 1.30, which are stored as numbers
        // below 130.
        if (version < kOldKeshVersion && serial != 1 && BeginsWithNoCase(storedType, L"Kesh")) {
            LogDataMessage(LogLevel::Warning, IDS_RATE_CORRECTION_FIXUP, m_path.c_str(), static_cast<long>(clockRate),
                           static_cast<long>(kFixupClockRate));
            m_source->SetTimeScale(static_cast<float>(1000000.0 / kFixupClockRate));
        }
    }

    // Both are empty when the field is malformed or out of range; the details are still added,
    // with empty text.
    const tstring date = FormatLogDate(m_header.GetText(hd::kLogDate));
    const tstring time = FormatLogTime(m_header.GetText(hd::kLogTime));
    AddTextDetail(L"Driver", m_header, hd::kDriver);
    AddTextDetail(L"Vehicle Id", m_header, hd::kVehicleId);
    AddTextDetail(L"Engine Id", m_header, hd::kEngineId);
    AddTextDetail(L"Session", m_header, hd::kSession);
    AddStringDetail(L"Log Date", date);
    AddStringDetail(L"Log Time", time);
    AddTextDetail(L"Short Comment", m_header, hd::kShortComment);
    AddTextDetail(L"Venue", m_header, hd::kVenue);
    AddStringDetail(L"File", m_path);

    // From this version base on, a type stored as "Kesh" is treated as "Lesh". The letter is
    // changed in the section's bytes and in the local text, so the two agree, and it must happen
    // before the type is mapped and its prefix tested below.
    if (version >= hd::kLeshVersionBase && BeginsWithNoCase(storedType, L"Kesh")) {
        m_header.GetBytes()[hd::kDeviceType.offset] = 'L';
        storedType[0] = L'L';
    }
    const tstring deviceType = MapDeviceType(storedType);
    AddStringDetail(L"Device Type", deviceType);
    AddStringDetail(L"Log Time And Date", FormatString(L"%s  %s", date.c_str(), time.c_str()));
    if (m_haveFileSize) AddStringDetail(L"File Size", FormatLogFileSize(m_fileSize));
    AddStringDetail(L"Device Serial", FormatString(L"%d", serial));
    // Only the version shown has the base taken off; ReadChannels is given the stored number.
    // Versions are in hundredths, so 130 is shown as "1.30".
    const int shownVersion = BeginsWithNoCase(deviceType, L"Lesh") ? version - hd::kLeshVersionBase : version;
    AddStringDetail(L"Device Version", FormatString(L"%.2f", shownVersion / 100.0));

    const uint32_t first = m_header.GetU32(hd::kFirstRecordOffset);
    // The header's own offset comes first; the head's is used only when that is 0.
    ReadChannels(first ? first : fallbackFirstRecord, layer, version, m_header.GetI16(hd::kRecordCount));
}

void CLogFileReader::ReadEvent(uint32_t offset)
{
    namespace ev = ldformat::event;
    if (!ReadSection(offset, m_event, L"event")) return;
    AddTextDetail(L"Event", m_event, ev::kEvent);
    AddTextDetail(L"Session", m_event, ev::kSession);
    AddTextDetail(L"Long Comment", m_event, ev::kLongComment);
    if (const uint32_t venue = m_event.GetU32(ev::kVenueOffset)) ReadVenue(venue);
    if (const uint32_t weather = m_event.GetU32(ev::kWeatherOffset)) ReadWeather(weather);
    const uint32_t dragRun = m_event.GetU32(ev::kDragRunOffset);
    // The drag run is read only when the caller's flags ask for it and the event points to one.
    if ((m_flags & kDragRun) && dragRun) ReadDragRun(dragRun);
}

void CLogFileReader::ReadVenue(uint32_t offset)
{
    namespace vn = ldformat::venue;
    if (!ReadSection(offset, m_venue, L"venue")) return;
    // Without kFullRead the section is still loaded, because it holds the offset of the vehicle,
    // which is read in either case.
    if (m_flags & kFullRead) {
        AddTextDetail(L"Venue", m_venue, vn::kVenue);
        AddTextDetail(L"Venue Comment", m_venue, vn::kComment);
        const int type = m_venue.GetI16(vn::kVenueType);
        // The type is added to the first string id, so the three venue strings must keep
        // consecutive ids. Any other type gives an empty text.
        AddStringDetail(L"Venue Type", type >= 0 && type <= 2 ? LoadResourceString(IDS_VENUE_LOOP + type) : tstring());
        // Zero counts as not recorded and adds no detail. The stored number is in thousandths, so
        // 5303000 becomes 5303 m.
        if (const int32_t length = m_venue.GetI32(vn::kLength)) AddNumericDetail(L"Venue Length", length / 1000.0f, "m", 3);
        if (const int32_t best = m_venue.GetI32(vn::kBestLap)) AddNumericDetail(L"Venue Best Lap", best / 1000.0f, "s", 3);
    }
    if (const uint32_t vehicle = m_venue.GetU32(vn::kVehicleOffset)) ReadVehicle(vehicle);
}

void CLogFileReader::ReadVehicle(uint32_t offset)
{
    namespace vh = ldformat::vehicle;
    if (!ReadSection(offset, m_vehicle, L"vehicle")) return;
    AddTextDetail(L"Vehicle Id", m_vehicle, vh::kVehicleId);
    AddTextDetail(L"Vehicle Desc", m_vehicle, vh::kDescription);
    AddTextDetail(L"Engine Id", m_vehicle, vh::kEngineId);
    // The three texts above are read in every mode; the rest only on a full read.
    if (!(m_flags & kFullRead)) return;
    auto numeric = [this](const wchar_t* name, uint32_t field, float scale, const char* unit, int places) {
        // Zero means not recorded here too. The scale brings back the decimals of a whole number:
        // a ratio stored as 3500 with scale 1000 becomes 3.5.
        if (const int16_t value = m_vehicle.GetI16(field)) AddNumericDetail(name, value / scale, unit, places);
    };
    numeric(L"Vehicle Weight", vh::kWeight, 1.0f, "kg", 3);
    numeric(L"Fuel Tank Capacity", vh::kFuelTankCapacity, 10.0f, "l", 1);
    AddTextDetail(L"Vehicle Type", m_vehicle, vh::kVehicleType);
    AddTextDetail(L"Vehicle Drive Type", m_vehicle, vh::kDriveType);
    numeric(L"Diff Ratio", vh::kDiffRatio, 1000.0f, "", 3);
    for (int gear = 0; gear < vh::kGearCount; ++gear) {
        const tstring name = FormatString(L"Gear %d", gear + 1);
        // Ratios are stored two bytes apart: index 3 is read 6 bytes into the table and named
        // "Gear 4".
        numeric(name.c_str(), vh::kGearRatios + 2 * gear, 1000.0f, "", 3);
    }
    numeric(L"Vehicle Track", vh::kTrack, 1.0f, "mm", 2);
    numeric(L"Vehicle Wheelbase", vh::kWheelbase, 1.0f, "mm", 2);
    numeric(L"Vehicle Laps/Tank", vh::kLapsPerTank, 1.0f, "", 0);
    AddTextDetail(L"Vehicle Comment", m_vehicle, vh::kComment);
}

void CLogFileReader::ReadWeather(uint32_t offset)
{
    namespace wt = ldformat::weather;
    CLdSection weather(ldformat::kWeatherSize);
    if (!ReadSection(offset, weather, L"weather")) return;
    AddTextDetail(L"Sky", weather, wt::kSky);
    AddTextDetail(L"Wind Direction", weather, wt::kWindDirection);
    AddTextDetail(L"Weather Comment", weather, wt::kComment);
    // Each measurement is a pair of text fields, the number and its unit, so the unit is taken
    // from the file and not assumed.
    AddValueDetail(L"Air Temp", weather, wt::kAirTemp.value, wt::kAirTemp.unit);
    AddValueDetail(L"Track Temp", weather, wt::kTrackTemp.value, wt::kTrackTemp.unit);
    AddValueDetail(L"Baro Pressure", weather, wt::kBaroPressure.value, wt::kBaroPressure.unit);
    AddValueDetail(L"Rel Humidity", weather, wt::kRelHumidity.value, wt::kRelHumidity.unit);
    AddValueDetail(L"Wind Speed", weather, wt::kWindSpeed.value, wt::kWindSpeed.unit);
}

void CLogFileReader::ReadDragRun(uint32_t offset)
{
    namespace dr = ldformat::dragrun;
    CLdSection dragRun(ldformat::kDragRunSize);
    if (!ReadSection(offset, dragRun, L"drag-run")) return;
    AddTextDetail(L"Run Name", dragRun, dr::kRunName);
    const struct {
        const wchar_t* name;
        LdTextField field;
    } times[] = {{L"Lane", dr::kLane},           {L"Dial In Time", dr::kDialInTime}, {L"Reaction Time", dr::kReactionTime},
                 {L"Time 60 ft", dr::kTime60ft}, {L"Time 330 ft", dr::kTime330ft},   {L"Time 660 ft", dr::kTime660ft},
                 {L"Time 1000 ft", dr::kTime1000ft}, {L"Time 1320 ft", dr::kTime1320ft}};
    // Lane and times are stored as text just as they stand; only the two speeds below become
    // numbers.
    for (const auto& time : times) AddTextDetail(time.name, dragRun, time.field);
    AddValueDetail(L"Speed 660 ft", dragRun, dr::kSpeed660ft.value, dr::kSpeed660ft.unit);
    AddValueDetail(L"Speed 1320 ft", dragRun, dr::kSpeed1320ft.value, dr::kSpeed1320ft.unit);
}

void CLogFileReader::AddValueDetail(const tstring& name, const CLdSection& section, const LdTextField& value,
                                    const LdTextField& unit)
{
    float number = 0.0f;
    // An empty field, or one that does not begin with a number, adds no detail at all instead of a
    // zero.
    if (std::sscanf(section.GetText(value).c_str(), "%f", &number) != 1) return;
    // The field's own width is passed as the limit, so nothing shorter cuts the unit.
    const std::string unitBytes = section.GetText(unit, unit.width);
    tstring unitText = ReadUtf8Text(unitBytes.data(), unitBytes.size());
    unitText.Trim();
    AddNumericDetail(name, number, ToUtf8(unitText), 1);
}

// Finds or makes the descriptor first, since a new channel needs it, then updates or adds the
// channel. If the descriptor is refused, the detail is dropped without a message.
void CLogFileReader::AddStringDetail(const tstring& name, const tstring& text)
{
    CDataLayer* details = m_source->GetDetailsLayer();
    const CQualifiedName id = DetailId(name);
    CChannelDescriptor* descriptor = DetailDescriptor<CStringChannelDescriptor>(details, id);
    if (!descriptor) return;
    SetDetailChannel<CStringDetailChannel>(
        details, id, [&](CStringDetailChannel& detail) { detail.SetValue(text); },
        [&] { return std::make_unique<CStringDetailChannel>(descriptor, text); });
}

void CLogFileReader::AddTextDetail(const tstring& name, const CLdSection& section, const LdTextField& field)
{
    const std::string bytes = section.GetText(field);
    tstring text = ReadUtf8Text(bytes.data(), bytes.size());
    text.Trim();
    AddStringDetail(name, text);
}

void CLogFileReader::AddNumericDetail(const tstring& name, float value, const std::string& unitName, int decimalPlaces)
{
    CDataLayer* details = m_source->GetDetailsLayer();
    const CQualifiedName id = DetailId(name);
    CChannelDescriptor* descriptor = DetailDescriptor<CNumericChannelDescriptor>(details, id);
    if (!descriptor) return;
    // The unit and decimals are set between two ModifyFlags calls that pass kNoOverride in
    // opposite places; changes to the descriptor's display settings belong between them.
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    descriptor->SetDisplayUnitName(unitName);
    descriptor->SetDisplayDPS(decimalPlaces);
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    SetDetailChannel<CNumericDetailChannel>(
        details, id,
        [&](CNumericDetailChannel& detail) {
            detail.SetValue(value);
            // The channel carries a unit name of its own besides the descriptor's, so both must be
            // set for value and unit to agree.
            detail.SetUnitName(unitName);
        },
        [&] { return std::make_unique<CNumericDetailChannel>(descriptor, value, unitName); });
}

// Gives an empty text when there is no such channel or it is not a detail. Only usable while Read
// is running, as m_source is null otherwise.
tstring CLogFileReader::GetDetailText(const tstring& name)
{
    tstring text;
    if (CChannel* channel = m_source->GetDetailsLayer()->FindChannel(DetailId(name))) {
        if (auto* detail = dynamic_cast<CDetailChannel*>(channel)) detail->FormatValue(text);
    }
    return text;
}

}  // namespace vxlver0
