// The header and the descriptive sections of an exported logged-data file,
// filled from the source's details.
#include "data/ldfile/DataExporterLD.h"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cmath>

#include "core/NumberHelpers.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/ldfile/LdFormat.h"
#include "data/ldfile/LdTextFields.h"
#include "data/UnitValueConverter.h"
#include "res/DataStrings.h"

namespace {

namespace lf = ldformat;
// Longest lengths passed to SetText, one for each kind of text field. A number stored as text
// pairs kValueText with kUnitText.
constexpr uint32_t kShortText = 63;
constexpr uint32_t kTypeText = 31;
constexpr uint32_t kValueText = 15;
constexpr uint32_t kUnitText = 7;
constexpr uint32_t kLongText = 1023;

// Rounds first and limits afterwards, because casting a double outside the target's range to an
// integer is undefined. So 40000 gives 32767, -40000 gives -32768 and 12.7 gives 13.
int16_t ToInt16(double value)
{
    // The limits apply to the rounded value, so 32767.4 is still stored as 32767.
    const double rounded = RoundToNearest(value);
    // The negated comparison is also true for NaN, which then shows itself by being unequal to
    // itself and becomes 0.
    if (!(rounded > -32768.0)) return rounded != rounded ? 0 : -32768;
    return rounded >= 32767.0 ? 32767 : static_cast<int16_t>(rounded);
}

// Works like ToInt16 with the 32-bit limits. A double holds both limits exactly, so the
// comparisons lose nothing.
int32_t ToInt32(double value)
{
    const double rounded = RoundToNearest(value);
    if (!(rounded > double(INT32_MIN))) return rounded != rounded ? 0 : INT32_MIN;
    return rounded >= double(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(rounded);
}

// A date or time text in the user's formats as a time of day or a date.
bool ParseDateText(const tstring& text, DWORD flags, SYSTEMTIME& parsed)
{
    DATE date = 0;
    // The text is read by the user's locale, and the flags restrict it to a date or a time. A text
    // that can't be read gives false and leaves parsed untouched.
    if (FAILED(VarDateFromStr(const_cast<wchar_t*>(text.c_str()), LOCALE_USER_DEFAULT, flags, &date))) return false;
    return VariantTimeToSystemTime(date, &parsed) != FALSE;
}

}  // namespace

// The cast gives null both for a missing channel and for one that isn't a detail, so callers need
// a single check. The source must have a details layer.
CDetailChannel* CDataExporterLD::FindDetail(const char* name) const
{
    return dynamic_cast<CDetailChannel*>(m_source->GetDetailsLayer()->FindChannel(CQualifiedName(name)));
}

// A missing detail, or one that isn't a string, returns false and leaves the field with whatever
// the section already held.
bool CDataExporterLD::CopyStringDetail(const char* name, CLdSection& section, const LdTextField& field, uint32_t maxLength)
{
    auto* detail = dynamic_cast<CStringDetailChannel*>(FindDetail(name));
    if (!detail) return false;
    section.SetText(field, ToUtf8(detail->GetValue()), maxLength);
    return true;
}

// True means that a numeric detail exists, not that its value was converted. On false the caller's
// value is unchanged.
bool CDataExporterLD::NumericDetail(const char* name, const char* unit, double& value) const
{
    auto* detail = dynamic_cast<CNumericDetailChannel*>(FindDetail(name));
    if (!detail) return false;
    value = detail->GetValue();
    // A null unit asks for the plain number, as for ratios and counts.
    if (!unit) return true;
    const std::string& from = detail->GetUnitName();
    CChannelProfile* profile = m_source->GetProfile();
    // A source without a profile has no unit table, so both units stay null and only the fixed
    // conversions at the end remain.
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    IUnit* source = units ? units->FindUnit(from) : nullptr;
    IUnit* target = units ? units->FindUnit(unit) : nullptr;
    // Conversion needs two known, different units of the same quantity, so a length is never
    // turned into a time.
    if (source && target && source != target && HaveSameQuantity(source, target)) {
        const CUnitValueConverter converter(source, target);
        if (converter.IsValid()) value = converter.Convert(static_cast<float>(value));
        return true;
    }
    // Without units the reader's own units still convert: its lengths are
    // metres and its times seconds.
    if ((from == "m" && std::string(unit) == "mm") || (from == "s" && std::string(unit) == "ms")) value *= 1000.0;
    // With no matching conversion the value stays in the detail's own unit.
    return true;
}

// Stores the number as text with its unit beside it, so unlike NumericDetail it needs no
// conversion.
bool CDataExporterLD::CopyValueDetail(const char* name, CLdSection& section, const LdTextField& value,
                                      const LdTextField& unit)
{
    auto* detail = dynamic_cast<CNumericDetailChannel*>(FindDetail(name));
    if (!detail) return false;
    // The decimal places follow the channel's display setting, with 2 when it has no descriptor.
    // At 1 place, 21.46 is stored as "21.5".
    const int places = detail->GetDescriptor() ? detail->GetDescriptor()->GetDisplayDPS() : 2;
    section.SetText(value, ToUtf8(FormatString(L"%.*f", places, static_cast<double>(detail->GetValue()))), kValueText);
    section.SetText(unit, detail->GetUnitName(), kUnitText);
    return true;
}

// The header must arrive with its earlier contents: the old date and time are compared below, and
// texts without a matching detail are kept.
void CDataExporterLD::WriteHeader(CLdSection& header)
{
    namespace hd = lf::header;
    int highest = 0;
    // Starting at 1000 means the lowest rate written is never above 1000. With no channels the
    // header gets 0 as highest and 1000 as lowest.
    int lowest = 1000;
    for (CChannel* channel : m_channels) {
        const int rate = FileRate(channel);
        highest = std::max(highest, rate);
        lowest = std::min(lowest, rate);
    }
    header.SetI16(hd::kHighestRate, static_cast<int16_t>(std::min(highest, 32767)));
    header.SetI16(hd::kLowestRate, static_cast<int16_t>(lowest));
    header.SetU16(hd::kReserved0, 0);
    // A time scale of 1 gives 1000000 and a scale of 2 gives 500000.
    header.SetI32(hd::kClockRate, ToInt32(1000000.0 / m_timeScale));
    // The field is a signed 16-bit number, so a larger channel count is limited before the cast
    // instead of turning negative.
    header.SetI16(hd::kRecordCount, static_cast<int16_t>(std::min<size_t>(m_channels.size(), 32767)));
    header.ClearField(hd::kReserved414);
    header.SetU16(hd::kReserved1572, 0);
    // CLdRecordChain ends at once on a first offset of 0, so a zero there stands for a chain
    // without records.
    for (uint32_t field : {hd::kDeviceBlockWord, hd::kReserved1582, hd::kFirstRecordOffset, hd::kReserved1590,
                           hd::kReserved1590 + 4, hd::kReserved1590 + 8})
        header.SetU32(field, 0);

    // The date and time fields are rewritten only for a changed detail: the
    // details show them in the user's formats without seconds, so parsing
    // them back would lose the seconds (and may swap day and month).
    if (auto* date = dynamic_cast<CStringDetailChannel*>(FindDetail("Log Date"))) {
        SYSTEMTIME parsed{};
        // The header's own text is formatted as the detail would show it, so equality means the
        // user changed nothing. A changed text that can't be parsed also leaves the header alone.
        if (date->GetValue() != FormatLogDate(header.GetText(hd::kLogDate)) &&
            ParseDateText(date->GetValue(), VAR_DATEVALUEONLY, parsed)) {
            // The order is fixed as day, month, year whatever the user's locale, so 5 March 2024
            // becomes "05/03/2024".
            header.SetText(hd::kLogDate, ToUtf8(FormatString(L"%.2d/%.2d/%.2d", parsed.wDay, parsed.wMonth, parsed.wYear)));
        }
    }
    if (auto* time = dynamic_cast<CStringDetailChannel*>(FindDetail("Log Time"))) {
        SYSTEMTIME parsed{};
        if (time->GetValue() != FormatLogTime(header.GetText(hd::kLogTime)) &&
            ParseDateText(time->GetValue(), VAR_TIMEVALUEONLY, parsed)) {
            // Seconds come from the edited text, so "14:05" is stored as "14:05:00".
            header.SetText(hd::kLogTime,
                           ToUtf8(FormatString(L"%.2d:%.2d:%.2d", parsed.wHour, parsed.wMinute, parsed.wSecond)));
        }
    }
    CopyStringDetail("Driver", header, hd::kDriver, kShortText);
    if (m_options & kWriteVehicle) {
        CopyStringDetail("Vehicle Id", header, hd::kVehicleId, kShortText);
        CopyStringDetail("Engine Id", header, hd::kEngineId, kShortText);
    } else {
        // Without the vehicle option the ids are cleared, since merely skipping them would leave
        // the ones already in the header.
        header.ClearField(hd::kVehicleId);
        header.ClearField(hd::kEngineId);
    }
    CopyStringDetail("Venue", header, hd::kVenue, kShortText);
    CopyStringDetail("Session", header, hd::kSession, kShortText);
    CopyStringDetail("Short Comment", header, hd::kShortComment, kShortText);
}

void CDataExporterLD::WriteEvent(CLdSection& event)
{
    namespace ev = lf::event;
    CopyStringDetail("Event", event, ev::kEvent, kShortText);
    // The same detail also fills the header's session field, so a change to one copy belongs in
    // the other.
    CopyStringDetail("Session", event, ev::kSession, kShortText);
    CopyStringDetail("Long Comment", event, ev::kLongComment, kLongText);
}

void CDataExporterLD::WriteVenue(CLdSection& venue)
{
    namespace vn = lf::venue;
    CopyStringDetail("Venue", venue, vn::kVenue, kShortText);
    CopyStringDetail("Venue Comment", venue, vn::kComment, kLongText);
    if (auto* type = dynamic_cast<CStringDetailChannel*>(FindDetail("Venue Type"))) {
        // The detail holds the displayed text, so it is matched against three resource strings
        // whose ids must stay consecutive. The position is the stored number, and no match leaves
        // the field as it was.
        for (int16_t i = 0; i < 3; ++i) {
            if (type->GetValue() == LoadResourceString(IDS_VENUE_LOOP + i)) venue.SetI16(vn::kVenueType, i);
        }
    }
    double value = 0;
    // Stored in millimetres, as the reader reads it.
    if (NumericDetail("Venue Length", "mm", value)) venue.SetI32(vn::kLength, ToInt32(value));
    // A lap of 83.5 s is stored as 83500.
    if (NumericDetail("Venue Best Lap", "ms", value)) venue.SetI32(vn::kBestLap, ToInt32(value));
}

// Returns whether at least one vehicle detail was found, so the caller can tell a filled section
// from one that got nothing.
bool CDataExporterLD::WriteVehicle(CLdSection& vehicle)
{
    namespace vh = lf::vehicle;
    bool found = false;
    // The |= operator doesn't short-circuit, so each copy runs even after found is true. Using ||
    // here would skip the later fields.
    found |= CopyStringDetail("Vehicle Id", vehicle, vh::kVehicleId, kShortText);
    found |= CopyStringDetail("Vehicle Desc", vehicle, vh::kDescription, kShortText);
    found |= CopyStringDetail("Engine Id", vehicle, vh::kEngineId, kShortText);
    // The scale keeps decimals in a 16-bit integer: 62.5 l is stored as 625 and a diff ratio of
    // 3.9 as 3900. At scale 1000, ratios above 32.767 are limited.
    const struct {
        const char* name;
        const char* unit;
        double scale;
        uint32_t field;
    } numbers[] = {
        {"Vehicle Weight", "kg", 1, vh::kWeight},      {"Fuel Tank Capacity", "l", 10, vh::kFuelTankCapacity},
        {"Diff Ratio", nullptr, 1000, vh::kDiffRatio}, {"Vehicle Track", "mm", 1, vh::kTrack},
        {"Vehicle Wheelbase", "mm", 1, vh::kWheelbase}, {"Vehicle Laps/Tank", nullptr, 1, vh::kLapsPerTank},
    };
    for (const auto& number : numbers) {
        double value = 0;
        // A missing detail skips its field and doesn't count as found.
        if (!NumericDetail(number.name, number.unit, value)) continue;
        vehicle.SetI16(number.field, ToInt16(value * number.scale));
        found = true;
    }
    // Details are numbered from 1 and fields from 0, two bytes apart, so "Gear 3" goes to
    // kGearRatios + 4. A missing gear doesn't stop the later ones.
    for (int gear = 0; gear < vh::kGearCount; ++gear) {
        double value = 0;
        // The temporary UTF-8 string lives until the whole condition is evaluated, so its c_str()
        // stays valid during the call.
        if (!NumericDetail(ToUtf8(FormatString(L"Gear %d", gear + 1)).c_str(), nullptr, value)) continue;
        vehicle.SetI16(vh::kGearRatios + 2 * gear, ToInt16(value * 1000));
        found = true;
    }
    found |= CopyStringDetail("Vehicle Type", vehicle, vh::kVehicleType, kTypeText);
    found |= CopyStringDetail("Vehicle Drive Type", vehicle, vh::kDriveType, kTypeText);
    found |= CopyStringDetail("Vehicle Comment", vehicle, vh::kComment, kLongText);
    return found;
}

// Measurements are stored as text with their own units, not as scaled integers like the vehicle's.
// The result is true when at least one detail was found.
bool CDataExporterLD::WriteWeather(CLdSection& weather)
{
    namespace wt = lf::weather;
    bool found = false;
    found |= CopyStringDetail("Sky", weather, wt::kSky, kShortText);
    found |= CopyStringDetail("Wind Direction", weather, wt::kWindDirection, kShortText);
    found |= CopyStringDetail("Weather Comment", weather, wt::kComment, kLongText);
    found |= CopyValueDetail("Air Temp", weather, wt::kAirTemp.value, wt::kAirTemp.unit);
    found |= CopyValueDetail("Track Temp", weather, wt::kTrackTemp.value, wt::kTrackTemp.unit);
    found |= CopyValueDetail("Baro Pressure", weather, wt::kBaroPressure.value, wt::kBaroPressure.unit);
    found |= CopyValueDetail("Rel Humidity", weather, wt::kRelHumidity.value, wt::kRelHumidity.unit);
    found |= CopyValueDetail("Wind Speed", weather, wt::kWindSpeed.value, wt::kWindSpeed.unit);
    return found;
}

// Lane and times are string details copied as they stand, while the two speeds are numeric details
// stored with their units. The result follows the same rule as WriteWeather.
bool CDataExporterLD::WriteDragRun(CLdSection& dragRun)
{
    namespace dr = lf::dragrun;
    bool found = CopyStringDetail("Run Name", dragRun, dr::kRunName, kShortText);
    const struct {
        const char* name;
        LdTextField field;
    } times[] = {{"Lane", dr::kLane},           {"Dial In Time", dr::kDialInTime}, {"Reaction Time", dr::kReactionTime},
                 {"Time 60 ft", dr::kTime60ft}, {"Time 330 ft", dr::kTime330ft},   {"Time 660 ft", dr::kTime660ft},
                 {"Time 1000 ft", dr::kTime1000ft}, {"Time 1320 ft", dr::kTime1320ft}};
    // The call stands on the right of |=, so every entry is copied, not just the first one found.
    for (const auto& time : times) found |= CopyStringDetail(time.name, dragRun, time.field, kValueText);
    found |= CopyValueDetail("Speed 660 ft", dragRun, dr::kSpeed660ft.value, dr::kSpeed660ft.unit);
    found |= CopyValueDetail("Speed 1320 ft", dragRun, dr::kSpeed1320ft.value, dr::kSpeed1320ft.unit);
    return found;
}
