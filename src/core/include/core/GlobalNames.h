#pragma once
// The standard channel and detail names, name lists, fixed texts, default
// placement rectangles and shared cursors that many subsystems refer to.
//
// Each group is built on first use and then kept for the rest of the
// process, so it may be used from any code at any time, load-time and
// exit-time code of other translation units included.

#include <windows.h>

#include <array>

#include "core/TextConversion.h"
#include "core/tstring.h"

// Standard channel names (none carries a qualifier).
struct CChannelNames {
    const CQualifiedName CorrDist{"Corr Dist"};
    const CQualifiedName CorrDistUnstretched{"Corr Dist (Unstretched)"};
    const CQualifiedName CorrSpeed{"Corr Speed"};
    const CQualifiedName VehicleSpeed{"Vehicle Speed"};
    const CQualifiedName GForceLat{"G Force Lat"};
    const CQualifiedName GForceLong{"G Force Long"};
    const CQualifiedName ThrottlePos{"Throttle Pos"};
    const CQualifiedName BrakeStatus{"Brake Status"};
    const CQualifiedName EngineRPM{"Engine RPM"};
    const CQualifiedName Gear{"Gear"};
    const CQualifiedName Beacon{"Beacon"};
    const CQualifiedName BeaconInternal{"Beacon (Internal)"};
    const CQualifiedName Lambda{"Lambda"};
    const CQualifiedName DamperVelFL{"Damper Vel FL"};
    const CQualifiedName DamperVelFR{"Damper Vel FR"};
    const CQualifiedName DamperVelRL{"Damper Vel RL"};
    const CQualifiedName DamperVelRR{"Damper Vel RR"};
    const CQualifiedName DamperVelFront{"Damper Vel Front"};
    const CQualifiedName DamperVelRear{"Damper Vel Rear"};
    const CQualifiedName ClutchSlip{"Clutch Slip"};
    const CQualifiedName InputShaftRPM{"Input Shaft RPM"};
    const CQualifiedName DriveShaftSpeed{"Drive Shaft Speed"};
    const CQualifiedName InstVariance{"InstVariance"};
    const CQualifiedName Variance{"Variance"};
};
const CChannelNames& ChannelNames();

// Lists of channel names, walked by index in this order.
struct CChannelNameLists {
    // FL, FR, RL, RR, Front, Rear.
    const std::array<CQualifiedName, 6> DamperPositions{
        "Damper Pos FL", "Damper Pos FR", "Damper Pos RL", "Damper Pos RR", "Damper Pos Front", "Damper Pos Rear"};
    const std::array<CQualifiedName, 6> SuspensionPositions{
        "Susp Pos FL", "Susp Pos FR", "Susp Pos RL", "Susp Pos RR", "Susp Pos Front", "Susp Pos Rear"};
    const std::array<CQualifiedName, 6> DamperVelocities{
        ChannelNames().DamperVelFL, ChannelNames().DamperVelFR,    ChannelNames().DamperVelRL,
        ChannelNames().DamperVelRR, ChannelNames().DamperVelFront, ChannelNames().DamperVelRear};
    // The mixture map offers the ones the data holds, in this order.
    const std::array<CQualifiedName, 5> LambdaChannels{"Lambda", "Lambda Left", "Lambda Right", "Lambda 1",
                                                       "Lambda 2"};
};
const CChannelNameLists& ChannelNameLists();

// The named values of a log file's details, in their fixed order.
struct CDetailNames {
    const CQualifiedName Venue{"Venue"};
    const CQualifiedName VenueComment{"Venue Comment"};
    const CQualifiedName VenueType{"Venue Type"};
    const CQualifiedName VenueLength{"Venue Length"};
    const CQualifiedName VenueBestLap{"Venue Best Lap"};

    const CQualifiedName Driver{"Driver"};
    const CQualifiedName Session{"Session"};
    const CQualifiedName LogTimeAndDate{"Log Time And Date"};
    const CQualifiedName LogDate{"Log Date"};
    const CQualifiedName LogTime{"Log Time"};

    const CQualifiedName File{"File"};
    const CQualifiedName FileName{"File Name"};
    const CQualifiedName FilePath{"File Path"};
    const CQualifiedName FileSize{"File Size"};

    const CQualifiedName DeviceOptions{"Device Options"};
    const CQualifiedName DeviceType{"Device Type"};
    const CQualifiedName DeviceSerial{"Device Serial"};
    const CQualifiedName DeviceVersion{"Device Version"};

    const CQualifiedName LongComment{"Long Comment"};
    const CQualifiedName ShortComment{"Short Comment"};

    const CQualifiedName FastestTime{"Fastest Time"};
    const CQualifiedName FastestLap{"Fastest Lap"};
    const CQualifiedName TotalLaps{"Total Laps"};

    const CQualifiedName Event{"Event"};

    const CQualifiedName VehicleId{"Vehicle Id"};
    const CQualifiedName VehicleDesc{"Vehicle Desc"};
    const CQualifiedName EngineId{"Engine Id"};
    const CQualifiedName VehicleWeight{"Vehicle Weight"};
    const CQualifiedName FuelTankCapacity{"Fuel Tank Capacity"};
    const CQualifiedName VehicleType{"Vehicle Type"};
    const CQualifiedName VehicleDriveType{"Vehicle Drive Type"};
    const CQualifiedName VehicleTrack{"Vehicle Track"};
    const CQualifiedName DiffRatio{"Diff Ratio"};
    // Gears[0] is "Gear 1".
    const std::array<CQualifiedName, 10> Gears{"Gear 1", "Gear 2", "Gear 3", "Gear 4", "Gear 5",
                                               "Gear 6", "Gear 7", "Gear 8", "Gear 9", "Gear 10"};
    const CQualifiedName VehicleWheelbase{"Vehicle Wheelbase"};
    const CQualifiedName VehicleLapsPerTank{"Vehicle Laps/Tank"};
    const CQualifiedName VehicleComment{"Vehicle Comment"};

    const CQualifiedName Sky{"Sky"};
    const CQualifiedName AirTemp{"Air Temp"};
    const CQualifiedName TrackTemp{"Track Temp"};
    const CQualifiedName BaroPressure{"Baro Pressure"};
    const CQualifiedName RelHumidity{"Rel Humidity"};
    const CQualifiedName WindSpeed{"Wind Speed"};
    const CQualifiedName WindDirection{"Wind Direction"};
    const CQualifiedName WeatherComment{"Weather Comment"};

    const CQualifiedName RunName{"Run Name"};
    const CQualifiedName Lane{"Lane"};
    const CQualifiedName DialInTime{"Dial In Time"};
    const CQualifiedName ReactionTime{"Reaction Time"};
    const CQualifiedName Time60ft{"Time 60 ft"};
    const CQualifiedName Time330ft{"Time 330 ft"};
    const CQualifiedName Time660ft{"Time 660 ft"};
    const CQualifiedName Time1000ft{"Time 1000 ft"};
    const CQualifiedName Time1320ft{"Time 1320 ft"};
    const CQualifiedName Speed660ft{"Speed 660 ft"};
    const CQualifiedName Speed1320ft{"Speed 1320 ft"};
};
const CDetailNames& DetailNames();

struct CFixedTexts {
    // The status a new channel starts with.
    const tstring ChannelStatusOK{L"OK"};
    // The device whose bit-channel definitions apply when a device has none.
    const tstring DefaultBitChannelDevice{L"DEFAULT"};
    // Face of the display components' default caption font.
    const tstring DefaultCaptionFontFace{L"Tahoma"};
    const tstring ColourSchemeExtension{L".vcs"};
    // The analysis session's preference files.
    const tstring DefaultPrefsFile{L"defaultprefs.xml"};
    const tstring UserPrefsFile{L"userprefs.xml"};
};
const CFixedTexts& FixedTexts();

// Default placements in a worksheet's grid units.
// Every display component, new worksheet components, the rainbow track map
// and the track report.
inline constexpr RECT kDefaultComponentRect{0, 0, 80, 80};
inline constexpr RECT kDefaultNumericListGaugeRect{0, 0, 60, 30};
// The gauge bases and the track position graph.
inline constexpr RECT kDefaultGaugeRect{0, 0, 30, 30};
inline constexpr RECT kDefaultBarGaugeRect{0, 0, 30, 10};
inline constexpr RECT kDefaultStatusLightGaugeRect{0, 0, 10, 10};
inline constexpr RECT kDefaultOutingGraphRect{0, 86, 100, 100};

// Cursors of the platform's standard set, shared and never destroyed.
struct CSharedCursors {
    HCURSOR Arrow;
    HCURSOR SizeAll;
    HCURSOR SizeNS;
    HCURSOR SizeWE;
    HCURSOR Hand;
};
const CSharedCursors& SharedCursors();
// The cursor of a plot's data axis for the axis's hit-test result.
HCURSOR DataAxisCursor(int hitTest);
