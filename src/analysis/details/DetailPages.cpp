/*
 * Runs the pages of session details from tables in which each row ties a control to a named
 * detail, a kind and, for some numbers, a unit combo. OnInitPage fills the controls through Load,
 * and ApplyChanges writes them back through Save on pages opened for editing. The derived pages
 * supply a layout, a label and a table; two of them also hook in, one through SetUp before loading
 * and one through AfterSave once the fields are stored.
 */
#include "analysis/details/DetailPages.h"

#include "../res/DetailsStrings.h"
#include "core/TextConversion.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlDateTime.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/units/UnitCombo.h"

namespace {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 320;
using K = DetailFieldKind;

// The statistics come last: the page of profiles without laps shows the
// rows before them.
constexpr DetailField kGeneralFields[] = {
    {"FileNameValue", L"File Name", K::Value},
    {"FilePathValue", L"File Path", K::Value},
    {"FileSizeValue", L"File Size", K::Value},
    {"DeviceTypeValue", L"Device Type", K::Value},
    {"DeviceVersionValue", L"Device Version", K::Value},
    {"DeviceSerialValue", L"Device Serial", K::Value},
    {"DeviceOptionsValue", L"Device Options", K::Value},
    {"FastestTimeValue", L"Fastest Time", K::Value},
    {"FastestRangeValue", L"Fastest Lap", K::Value},
    {"TotalRangesValue", L"Total Laps", K::Value},
};
// Number of rows cut from the end of kGeneralFields: Fastest Time, Fastest Lap and Total Laps. A
// statistic added to the table must raise this count too, or it shows up on the page without laps.
constexpr size_t kStatisticsCount = 3;

// AfterSave looks up "Log Date" and "Log Time" by these same names, so a renamed row must be
// renamed there as well.
constexpr DetailField kSummaryFields[] = {
    {"EventEDT", L"Event", K::Text},
    {"VenueEDT", L"Venue", K::Text},
    {"DriverEDT", L"Driver", K::Text},
    {"VehicleIdEDT", L"Vehicle Id", K::Text},
    {"VehicleDescEDT", L"Vehicle Desc", K::Text},
    {"EngineIdEDT", L"Engine Id", K::Text},
    {"SessionEDT", L"Session", K::Text},
    {"ShortCommentEDT", L"Short Comment", K::Text},
    {"LongCommentEDT", L"Long Comment", K::Text},
    {"LogDateCtrl", L"Log Date", K::Date},
    {"LogTimeCtrl", L"Log Time", K::Time},
};
// The last three entries of a number row are the unit combo's control name, the quantity given to
// that combo, and the unit passed to LoadNumber as the default. Track Temp, for instance, sets its
// combo up with "K" and loads with "C".
constexpr DetailField kWeatherFields[] = {
    {"SkyCBX", L"Sky", K::Choice},
    {"TrackTempEDT", L"Track Temp", K::Number, "TrackTempUnit", "K", "C"},
    {"AirTempEDT", L"Air Temp", K::Number, "AirTempUnit", "K", "C"},
    {"BaroPressureEDT", L"Baro Pressure", K::Number, "BaroPressureUnit", "Pa", "bar"},
    {"RelHumidityEDT", L"Rel Humidity", K::Number, "RelHumidityUnit", "ratio", "%"},
    {"WindDirectionEDT", L"Wind Direction", K::Text},
    {"WindSpeedEDT", L"Wind Speed", K::Number, "WindSpeedUnit", "m/s", "km/h"},
    {"WeatherCommentEDT", L"Weather Comment", K::Text},
};
// Uses the same detail names as the matching rows of kWeatherFields, so on one data source both
// pages work on the same values.
constexpr DetailField kEngineWeatherFields[] = {
    {"AirTempEDT", L"Air Temp", K::Number, "AirTempUnit", "K", "C"},
    {"BaroPressureEDT", L"Baro Pressure", K::Number, "BaroPressureUnit", "Pa", "bar"},
    {"RelHumidityEDT", L"Rel Humidity", K::Number, "RelHumidityUnit", "ratio", "%"},
    {"WeatherCommentEDT", L"Weather Comment", K::Text},
};
// Diff Ratio and the gears name no unit combo, so Load and Save pass a null combo for them.
constexpr DetailField kVehicleFields[] = {
    {"VehicleTypeEDT", L"Vehicle Type", K::Text},
    {"VehicleDriveTypeEDT", L"Vehicle Drive Type", K::Text},
    {"VehicleWeightEDT", L"Vehicle Weight", K::Number, "VehicleWeightUnit", "kg", "kg"},
    {"VehicleFuelTankEDT", L"Fuel Tank Capacity", K::Number, "VehicleFuelTankUnit", "m3", "l"},
    {"VehicleTrackEDT", L"Vehicle Track", K::Number, "VehicleTrackUnit", "m", "mm"},
    {"VehicleWheelbaseEDT", L"Vehicle Wheelbase", K::Number, "VehicleWheelbaseUnit", "m", "mm"},
    {"DiffRatioEDT", L"Diff Ratio", K::Number},
    {"Gear1EDT", L"Gear 1", K::Number},
    {"Gear2EDT", L"Gear 2", K::Number},
    {"Gear3EDT", L"Gear 3", K::Number},
    {"Gear4EDT", L"Gear 4", K::Number},
    {"Gear5EDT", L"Gear 5", K::Number},
    {"Gear6EDT", L"Gear 6", K::Number},
    {"Gear7EDT", L"Gear 7", K::Number},
    {"Gear8EDT", L"Gear 8", K::Number},
    {"Gear9EDT", L"Gear 9", K::Number},
    {"Gear10EDT", L"Gear 10", K::Number},
    {"VehicleCommentEDT", L"Vehicle Comment", K::Text},
};

} // namespace

// The rows are handed over as a span, which does not own them, so the table must outlive the page.
// The tables above are static.
CDetailsPage::CDetailsPage(const wchar_t* layoutName, int labelId, const char* editorName,
                           std::span<const DetailField> fields, bool editing)
    : CVxlPagedDialogLayoutPage(layoutName), m_editorName(editorName), m_fields(fields), m_editing(editing)
{
    m_defaultCX.Assign(kPageWidth);
    m_defaultCY.Assign(kPageHeight);
    SetLabel(LoadResourceString(labelId).c_str());
    if (auto* name = Find<CVxlEdit>("DataSourceEDT")) name->m_tabStop.Assign(false);
}

// The order matters. SetUp comes first because the weather page empties and refills its sky list
// there, and the unit combos get their quantity before Load puts numbers next to them.
void CDetailsPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    // Only editing pages write the data source's name here; without a source the box is emptied.
    if (m_editing)
        if (auto* name = Find<CVxlEdit>("DataSourceEDT"))
            name->SetText(GetDataSource() ? GetDataSource()->GetName() : tstring());
    SetUp();
    for (const DetailField& field : m_fields)
        if (field.units) SetQuantity(Find<CUnitCombo>(field.units), field.quantity);
    for (const DetailField& field : m_fields) Load(field);
}

// Every row is saved, changed or not, and AfterSave follows so that it sees the new values. A
// read-only page, or one without a data source, goes straight to the base class.
void CDetailsPage::ApplyChanges()
{
    if (m_editing && GetDataSource()) {
        for (const DetailField& field : m_fields) Save(field);
        AfterSave();
    }
    CVxlPagedDialogLayoutPage::ApplyChanges();
}

void CDetailsPage::Load(const DetailField& field)
{
    switch (field.kind) {
    case K::Value:
        ShowValue(field.detail, Find<CVxlStatic>(field.control));
        break;
    case K::Text:
        LoadText(field.detail, Find<CVxlEdit>(field.control));
        break;
    case K::Choice:
        LoadComboText(field.detail, Find<CVxlComboBox>(field.control));
        break;
    case K::Number:
        // Looked up only when the row names a combo; otherwise the number is loaded without one.
        LoadNumber(field.detail, Find<CVxlEdit>(field.control), field.units ? Find<CUnitCombo>(field.units) : nullptr,
                   field.defaultUnit);
        break;
    case K::Date:
    case K::Time:
        LoadDateTime(field.detail, Find<CVxlDateTime>(field.control), field.kind == K::Time);
        break;
    }
}

void CDetailsPage::Save(const DetailField& field)
{
    switch (field.kind) {
    // Value rows are display only, shown in static controls, so there is nothing to write back.
    case K::Value:
        break;
    case K::Text:
        SaveText(field.detail, Find<CVxlEdit>(field.control));
        break;
    case K::Choice:
        SaveComboText(field.detail, Find<CVxlComboBox>(field.control));
        break;
    case K::Number:
        SaveNumber(field.detail, Find<CVxlEdit>(field.control), field.units ? Find<CUnitCombo>(field.units) : nullptr);
        break;
    case K::Date:
    case K::Time:
        SaveDateTime(field.detail, Find<CVxlDateTime>(field.control), field.kind == K::Time);
        break;
    }
}

CGeneralDetailsPage::CGeneralDetailsPage() : CGeneralDetailsPage(L"details_gen.ui", "GeneralDetailsPage", kGeneralFields)
{
}

// Passes false for editing, so ApplyChanges stores nothing from this page or the one derived from
// it.
CGeneralDetailsPage::CGeneralDetailsPage(const wchar_t* layoutName, const char* editorName,
                                         std::span<const DetailField> fields)
    : CDetailsPage(layoutName, IDS_GENERAL_PAGE, editorName, fields, false)
{
}

// Shows the first 10 - 3 = 7 rows, File Name to Device Options.
CNoStatsGeneralDetailsPage::CNoStatsGeneralDetailsPage()
    : CGeneralDetailsPage(L"details_drag_gen.ui", "NoStatsGeneralDetailsPage",
                          std::span<const DetailField>(kGeneralFields).first(std::size(kGeneralFields) - kStatisticsCount))
{
}

CSummaryDetailsEditor::CSummaryDetailsEditor()
    : CDetailsPage(L"details_summary.ui", IDS_SUMMARY_PAGE, "SummaryDetailEditor", kSummaryFields, true)
{
}

// Builds the combined detail from the stored date and time, not from the controls, so it must run
// after every field is saved. The date goes first, then two spaces: "01/02/2020" and "14:05" give
// "01/02/2020  14:05". If either detail is missing, the combined one is left as it was.
void CSummaryDetailsEditor::AfterSave()
{
    CDetailChannel* date = FindDetail(L"Log Date");
    CDetailChannel* time = FindDetail(L"Log Time");
    if (!date || !time) return;
    tstring dateText, timeText;
    date->FormatValue(dateText);
    time->FormatValue(timeText);
    SetStringDetail(L"Log Time And Date", FormatString(L"%s  %s", dateText.Trim().c_str(), timeText.Trim().c_str()));
}

CWeatherDetailsEditor::CWeatherDetailsEditor()
    : CDetailsPage(L"details_weather.ui", IDS_WEATHER_PAGE, "WeatherDetailEditor", kWeatherFields, true)
{
    // Editable, so that a sky text outside the four listed choices can be entered.
    if (auto* sky = Find<CVxlComboBox>("SkyCBX")) sky->SetEditable(true);
}

void CWeatherDetailsEditor::SetUp()
{
    auto* sky = Find<CVxlComboBox>("SkyCBX");
    if (!sky) return;
    // Emptied first, so that setting the page up again does not list the choices twice.
    sky->ResetContent();
    for (int id : {IDS_SKY_SUNNY, IDS_SKY_CLOUDY, IDS_SKY_PART_CLOUDY, IDS_SKY_RAIN})
        sky->AddItem(LoadResourceString(id), nullptr);
}

CEngineWeatherDetailsEditor::CEngineWeatherDetailsEditor()
    : CDetailsPage(L"details_engine_weather.ui", IDS_WEATHER_PAGE, "EngineWeatherDetailEditor", kEngineWeatherFields,
                   true)
{
}

CVehicleDetailsEditor::CVehicleDetailsEditor()
    : CDetailsPage(L"details_vehicle.ui", IDS_VEHICLE_PAGE, "VehicleDetailEditor", kVehicleFields, true)
{
}
