// Writes the sample logs that ship with the program, for a newcomer who has
// none: two practice sessions of one car on one circuit, each by another
// driver, and a drag run. The car is driven by a small model over a track
// of straights and corners; what a logger records of it goes through the
// simulator plug-in's log writers, which write the .ld file with its lap
// summary and the .ldx side file with the beacons, as a logger would. The
// channels carry the names a logger gives them (and the components' defaults
// look for): "Throttle Pos", "Susp Pos FL"..., and the logger's own lambda
// sensor, brake light switch, front wheel speeds and drive shaft speed, which
// the simulator has no field for. Each side file carries the car's gear and
// final drive ratios among the vehicle details, and names its beacons one
// by one.
//
//     samplelogs <output folder>
//
// The same folder is written the same way on every run (no clock, no
// random source but a fixed one).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "RunSlip.h"
#include "SideFile.h"
#include "telvane/channels/ChannelTable.h"
#include "telvane/output/LogWriters.h"
#include "telvane/sampling/StintResampler.h"

namespace {

using namespace telemetry;

constexpr double kGravity = 9.80665;
constexpr double kPi = 3.14159265358979;
constexpr double kKelvin = 273.15;
constexpr float kRawStep = 0.04f;                    // the simulator's updates, s
constexpr float kOutputInterval = 1.0f / (1.024f * 20);   // 20 samples a second in the file
constexpr double kTyreRadius = 0.33;                 // m
constexpr double kWheelbase = 2.6;                   // m
constexpr double kSteeringLock = 0.35;               // rad at full lock
constexpr double kTopSpeed = 72.0;                   // m/s
constexpr double kBraking = 11.0;                    // m/s²
constexpr double kGearTopSpeed[] = {22, 32, 42, 52, 62, 74};   // m/s at the rev limit
constexpr double kRevLimit = 8500;
constexpr double kIdle = 1600;
constexpr double kPitLimit = 16.7;                   // m/s
constexpr double kPitLane = 300;                     // m driven under the limiter leaving and entering
constexpr double kAirTemperature = 22;               // °C
constexpr double kDiffRatio = 3.9;                   // final drive: drive shaft turns per wheel turn
constexpr double kRpmPerRadPerSecond = 60 / (2 * kPi);

// The lambda sensor's reading, in a field of the vehicle part of the record
// that the simulator's channel table reads nothing from.
constexpr size_t kLambdaField = 0x120;
constexpr size_t kThrottleField = 0x100;
constexpr size_t kBrakeField = 0x104;

// The logger's channels, out of the writer's vocabulary, with the names the
// logger gives them (the plug-in's aliases) where they differ.
struct LoggedChannel {
    const char* name;
    const char* alias;
};
constexpr LoggedChannel kLoggedChannels[] = {
    {"Gear", nullptr},
    {"Engine RPM", nullptr},
    {"Eng Oil Temp", nullptr},
    {"Engine Temp", nullptr},
    {"Fuel Level", nullptr},
    {"G Force Lat", nullptr},
    {"G Force Long", nullptr},
    {"Throttle Position", "Throttle Pos"},
    {"Brake Pedal Position", nullptr},
    {"Steered Angle", nullptr},
    {"Wheel Rot Speed FL", nullptr},
    {"Wheel Rot Speed FR", nullptr},
    {"Wheel Rot Speed RL", nullptr},
    {"Wheel Rot Speed RR", nullptr},
    {"Ground Speed", nullptr},
    {"Lap Distance", nullptr},
    {"Brake Temp FL", nullptr},
    {"Brake Temp FR", nullptr},
    {"Suspension Pos FL", "Susp Pos FL"},
    {"Suspension Pos FR", "Susp Pos FR"},
    {"Suspension Pos RL", "Susp Pos RL"},
    {"Suspension Pos RR", "Susp Pos RR"},
};

// The front wheels' speeds, as a logger's wheel speed sensors give them:
// the wheel's rotation (which the simulator turns backwards) over its radius.
float WheelSpeed(const uint8_t* record, int wheel)
{
    constexpr double kKmhPerMs = 3.6;
    return static_cast<float>(-GetFloat(record, kWheels + kWheelSize * wheel) * kTyreRadius * kKmhPerMs);
}

// The propeller shaft's speed ahead of the differential: the mean of the
// driven rear wheels' rotation times the final drive.
float DriveShaftSpeed(const uint8_t* record)
{
    constexpr int kRearLeft = 2, kRearRight = 3;
    const double wheels = -(GetFloat(record, kWheels + kWheelSize * kRearLeft) +
                            GetFloat(record, kWheels + kWheelSize * kRearRight)) / 2;
    return static_cast<float>(wheels * kDiffRatio * kRpmPerRadPerSecond);
}

// The ratio of a gear (1 to 6): the engine at the rev limit turns the drive
// shaft at the speed the car has at that gear's top speed.
double GearRatio(int gear)
{
    const double driveShaftRpm = kGearTopSpeed[gear - 1] / kTyreRadius * kDiffRatio * kRpmPerRadPerSecond;
    return kRevLimit / driveShaftRpm;
}

// The logger's sensors the simulator has no field for, each written in the
// place of a row of the vocabulary that no log here records. The corrected
// speed looks for the wheel speeds under these names.
struct OwnSensor {
    const char* unusedRow;
    const char* name;
    const char* unit;
    bool autoScale;
    SampleGetter getter;
};
const OwnSensor kOwnSensors[] = {
    {"Engine Overheating", "Brake Status", "", false,
     [](const uint8_t* r) { return GetFloat(r, kBrakeField) > 0.02f ? 1.0f : 0.0f; }},
    {"Steering Arm Force", "Lambda", "LA", true, [](const uint8_t* r) { return GetFloat(r, kLambdaField); }},
    {"Tire Wear - FL", "Wheel Speed FL", "km/h", true, [](const uint8_t* r) { return WheelSpeed(r, 0); }},
    {"Tire Wear - FR", "Wheel Speed FR", "km/h", true, [](const uint8_t* r) { return WheelSpeed(r, 1); }},
    {"Tire Wear - RL", "Drive Shaft Speed", "rpm", true, DriveShaftSpeed},
};

// A fixed pseudo-random sequence in [0, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / double(1u << 24);
    }

private:
    uint32_t m_state;
};

struct Segment {
    double length;     // m
    double radius;     // m; 0 for a straight
    int direction;     // 1 right, -1 left
};

// The signed curvature (1/m) of every metre of a lap, eased in and out of
// each corner over some metres as a driver turns in, so that the lateral
// acceleration builds up instead of jumping.
std::vector<double> Curvature(const std::vector<Segment>& segments)
{
    std::vector<double> k;
    for (const Segment& s : segments)
        for (int m = 0; m < static_cast<int>(s.length); ++m) k.push_back(s.radius > 0 ? s.direction / s.radius : 0.0);
    constexpr int kEase = 12;   // m either side
    const int n = static_cast<int>(k.size());
    std::vector<double> eased(k.size());
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int j = -kEase; j <= kEase; ++j) sum += k[static_cast<size_t>((i + j + n) % n)];
        eased[static_cast<size_t>(i)] = sum / (2 * kEase + 1);
    }
    return eased;
}

double DriveForce(double v)
{
    return 6.5 * (1.0 - (v / kTopSpeed) * (v / kTopSpeed));
}

// The height of the road under a wheel (m) a distance along: a few swells
// of differing lengths, so the dampers move at every speed.
double Road(double x, int wheel)
{
    const double side = wheel % 2 == 0 ? 0.0 : 1.7;
    return 0.0005 * std::sin(x * 2 * kPi / 1.3 + side) + 0.0006 * std::sin(x * 2 * kPi / 2.3 + 0.4 + side) +
           0.0008 * std::sin(x * 2 * kPi / 5.1 + 1.1 + side) + 0.0010 * std::sin(x * 2 * kPi / 11.7 + 2.0 + side);
}

// One car on track: its state after each raw step, as the simulator's
// telemetry record.
class Car {
public:
    Car(const std::string& track, const std::string& vehicle, uint32_t seed)
        : m_track(track), m_vehicle(vehicle), m_noise(seed)
    {
    }

    void Step(double v, double previousV, double k, double dt, int lap, float lapStart)
    {
        Record r{};
        const double along = dt > 0 ? (v - previousV) / dt : 0;
        const double across = v * v * k;
        SetFloat(r.data(), kDeltaTime, m_records.empty() ? 0.0f : static_cast<float>(dt));
        SetInt(r.data(), kLapNumber, lap);
        SetFloat(r.data(), kLapStartTime, lapStart);
        std::snprintf(reinterpret_cast<char*>(r.data() + kVehicleName), kVehicleNameSize, "%s", m_vehicle.c_str());
        std::snprintf(reinterpret_cast<char*>(r.data() + kTrackName), kTrackNameSize, "%s", m_track.c_str());
        SetFloat(r.data(), kVelocity, static_cast<float>(v * k * 0.4));
        SetFloat(r.data(), kVelocity + 8, static_cast<float>(-v));
        SetFloat(r.data(), 0xA4, static_cast<float>(across));
        SetFloat(r.data(), 0xAC, static_cast<float>(along));
        SetFloat(r.data(), 0xD8, static_cast<float>(v * k));

        int gear = 1;
        while (gear < 6 && v > 0.96 * kGearTopSpeed[gear - 1]) ++gear;
        const double rpm = std::max(kIdle, kRevLimit * v / kGearTopSpeed[gear - 1]);
        const double drive = DriveForce(v);
        const bool still = v < 0.2 && along <= 0;
        const double throttle = along > 0.2    ? std::min(1.0, 0.35 + 0.65 * along / std::max(drive, 0.5))
                                : along < -1.0 || still ? 0.0
                                                        : 0.22;
        const double brake = along < -1.0 ? std::min(1.0, -along / kBraking) : 0.0;
        SetInt(r.data(), kGear, still ? 0 : gear);
        SetFloat(r.data(), kEngineRpm, static_cast<float>(rpm));
        SetFloat(r.data(), kClutchRpm, static_cast<float>(rpm));
        SetFloat(r.data(), kThrottleField, static_cast<float>(throttle));
        SetFloat(r.data(), kBrakeField, static_cast<float>(brake));
        SetFloat(r.data(), 0x108, static_cast<float>(std::clamp(std::atan(kWheelbase * k) / kSteeringLock, -1.0, 1.0)));

        m_water += dt * (0.02 * (throttle * 14 - (m_water - 84)) - 0.002 * v * 0.1);
        m_oil += dt * 0.015 * (throttle * 22 + 92 - m_oil);
        m_fuel = std::max(0.0, m_fuel - dt * (0.008 + 0.055 * throttle));
        SetFloat(r.data(), 0xF4, static_cast<float>(m_water));
        SetFloat(r.data(), 0xF8, static_cast<float>(m_oil));
        SetFloat(r.data(), 0x114, static_cast<float>(m_fuel));
        SetFloat(r.data(), kLambdaField, static_cast<float>(Lambda(throttle, rpm, dt)));

        m_travelled += dt * v;
        for (int wheel = 0; wheel < 4; ++wheel) {
            const size_t base = kWheels + kWheelSize * wheel;
            const bool front = wheel < 2, left = wheel % 2 == 0;
            SetFloat(r.data(), base, static_cast<float>(-v / kTyreRadius));
            // Static sag, pitch under braking and acceleration, roll in the
            // corners, and the road; the rear wheels meet the road a
            // wheelbase later.
            const double deflection = 0.024 + (front ? 0.004 : -0.004) * (-along / kGravity) +
                                      (left ? 0.005 : -0.005) * (across / kGravity) +
                                      Road(m_travelled - (front ? 0.0 : kWheelbase), wheel);
            SetFloat(r.data(), base + kWheelDeflection, static_cast<float>(deflection));
            SetFloat(r.data(), base + 8, static_cast<float>(0.075 - deflection));
            // The disc takes the braking power and gives heat to the air
            // that flows past it, the faster the more.
            double& t = m_brakeTemp[wheel];
            t += dt * (brake * v * (front ? 1.6 : 1.0) - (t - kAirTemperature) * (0.006 + 0.0008 * v));
            SetFloat(r.data(), base + 24, static_cast<float>(t + kKelvin));
        }
        m_records.push_back(r);
    }

    const std::vector<Record>& Records() const { return m_records; }

private:
    // The exhaust's lambda as its sensor reads it: rich at full throttle and
    // high revs, near stoichiometric when cruising, lean on the overrun when
    // the fuel is cut; the sensor follows with a lag and a little ripple.
    double Lambda(double throttle, double rpm, double dt)
    {
        double mixture = 1.0 - 0.13 * std::pow(throttle, 1.5) - 0.025 * std::max(0.0, (rpm - 6000) / 2500);
        if (throttle < 0.05 && rpm > 2500) mixture = 1.32;
        m_lambda += (mixture - m_lambda) * std::min(1.0, dt / 0.08);
        return m_lambda + 0.012 * (m_noise.Next() - 0.5);
    }

    std::string m_track, m_vehicle;
    Noise m_noise;
    std::vector<Record> m_records;
    double m_water = 80, m_oil = 85, m_fuel = 62, m_travelled = 0, m_lambda = 1.0;
    double m_brakeTemp[4] = {45, 45, 40, 40};   // °C, warmed in the pits
};

struct Session {
    const char* file;
    const char* driver;
    const char* date;
    const char* clock;
    double grip;        // the driver's pace: the lateral grip he uses, in g
    int laps;           // timed laps between the out and the in lap
    uint32_t seed;
};

// A stint of the car at a venue, by a driver, begun at that date and time.
Stint NewStint(const char* track, const char* driver, const char* date, const char* clock)
{
    Stint stint;
    stint.number = 1;
    stint.trackName = track;
    stint.vehicleName = "Vexlo GT4";
    stint.trackWidth1 = stint.trackWidth2 = 1.62;
    stint.wheelbase1 = stint.wheelbase2 = kWheelbase;
    stint.steeringLock = kSteeringLock;
    stint.driverName = driver;
    stint.startDate = date;
    stint.startClockTime = clock;
    stint.sampleInterval = kOutputInterval;
    return stint;
}

// The speed at every metre of a session from rest to rest: each metre's
// limit (the corner it lies in, taken at the grip of its lap, and the pit
// lane's limiter at either end), reached by accelerating out of the limit
// before it and braking into the one after it. So the car never changes
// speed harder than it can, not even where one lap's pace meets the next.
std::vector<double> SessionSpeeds(const std::vector<double>& k, double start, const std::vector<double>& lapGrip)
{
    const double length = static_cast<double>(k.size());
    const size_t metres = static_cast<size_t>(length * static_cast<double>(lapGrip.size() - 1) + 0.45 * length - start);
    std::vector<double> v(metres + 1);
    for (size_t m = 0; m <= metres; ++m) {
        const double s = start + static_cast<double>(m);
        const double c = std::fabs(k[static_cast<size_t>(std::fmod(s, length))]);
        const double grip = lapGrip[std::min(lapGrip.size() - 1, static_cast<size_t>(s / length))];
        v[m] = c > 0 ? std::min(kTopSpeed, std::sqrt(grip * kGravity / c)) : kTopSpeed;
        if (static_cast<double>(m) < kPitLane || static_cast<double>(metres - m) < kPitLane) v[m] = std::min(v[m], kPitLimit);
    }
    v.front() = v.back() = 0;
    for (size_t m = 1; m <= metres; ++m) v[m] = std::min(v[m], std::sqrt(v[m - 1] * v[m - 1] + 2 * DriveForce(v[m - 1])));
    for (size_t m = metres; m-- > 0;) v[m] = std::min(v[m], std::sqrt(v[m + 1] * v[m + 1] + 2 * kBraking));
    return v;
}

// A session on the circuit: out of the pits two thirds round the lap,
// the timed laps, and an in lap that ends in the pits.
Stint DriveSession(const Session& session, const std::vector<Segment>& circuit)
{
    const std::vector<double> k = Curvature(circuit);
    const double length = static_cast<double>(k.size());
    Noise noise(session.seed);
    Car car("Brandmoor Park", "Vexlo GT4", session.seed);
    Stint stint = NewStint("Brandmoor Park", session.driver, session.date, session.clock);

    // Each lap a little apart; cold tyres on the first timed lap; the out
    // and in laps gently.
    std::vector<double> lapGrip;
    for (int lap = 0; lap <= session.laps + 1; ++lap) {
        double grip = session.grip * (1.0 - 0.012 * noise.Next());
        if (lap == 1) grip *= 0.97;
        if (lap == 0 || lap > session.laps) grip *= 0.75;
        lapGrip.push_back(grip);
    }
    const double start = 0.68 * length;
    const std::vector<double> speed = SessionSpeeds(k, start, lapGrip);
    // The time at which the car passes each metre.
    std::vector<double> at(speed.size(), 0.0);
    for (size_t m = 1; m < speed.size(); ++m) at[m] = at[m - 1] + 2.0 / (speed[m - 1] + speed[m]);

    // The beacons: the moments the car crossed the line.
    for (int lap = 1; lap <= session.laps + 1; ++lap) {
        const double metre = lap * length - start;
        const size_t m = static_cast<size_t>(metre);
        stint.beaconTimes.push_back(static_cast<float>(at[m] + (at[m + 1] - at[m]) * (metre - static_cast<double>(m))));
    }

    double previousV = 0;
    size_t m = 0;
    for (double elapsed = 0; elapsed <= at.back(); elapsed += kRawStep) {
        while (m + 2 < at.size() && at[m + 1] <= elapsed) ++m;
        const double f = std::clamp((elapsed - at[m]) / (at[m + 1] - at[m]), 0.0, 1.0);
        const double v = speed[m] + (speed[m + 1] - speed[m]) * f;
        const double s = start + static_cast<double>(m) + f;
        int lap = 0;
        while (lap < static_cast<int>(stint.beaconTimes.size()) && stint.beaconTimes[static_cast<size_t>(lap)] <= elapsed)
            ++lap;
        const float lapStart = lap > 0 ? stint.beaconTimes[static_cast<size_t>(lap - 1)] : 0.0f;
        car.Step(v, previousV, k[static_cast<size_t>(std::fmod(s, length))], kRawStep, lap, lapStart);
        stint.rawSamples.push_back(car.Records().back());
        previousV = v;
    }
    ResampleStint(stint);
    return stint;
}

// A quarter-mile run from rest, then the shut-down.
Stint DriveDragRun()
{
    Car car("Vexlo Dragway", "Vexlo GT4", 5);
    Stint stint = NewStint("Vexlo Dragway", "Lena Marsh", "21/05/2023", "16:20:05");
    double s = 0, v = 0;
    // Staged for a second, the run, the shut-down to rest.
    for (int i = 0; i < 25; ++i) {
        car.Step(0, 0, 0, kRawStep, 0, 0);
        stint.rawSamples.push_back(car.Records().back());
    }
    bool moving = true;
    while (moving) {
        const double previousV = v;
        if (s < 402.3) v = v + kRawStep * std::min(9.0, DriveForce(v) + 1.0);
        else v = std::max(0.0, v - kRawStep * 6.0);
        s += v * kRawStep;
        car.Step(v, previousV, 0, kRawStep, 0, 0);
        stint.rawSamples.push_back(car.Records().back());
        moving = v > 0;
    }
    ResampleStint(stint);
    return stint;
}

// The car's ratios as its engineer enters them among the vehicle details.
std::string GearDetails()
{
    auto numeric = [](const std::string& id, double value) {
        char line[128];
        std::snprintf(line, sizeof line, "      <Numeric Id=\"%s\" Value=\"%.3f\" Unit=\"\"/>\n", id.c_str(), value);
        return std::string(line);
    };
    std::string details = numeric("Diff Ratio", kDiffRatio);
    for (int gear = 1; gear <= static_cast<int>(std::size(kGearTopSpeed)); ++gear)
        details += numeric("Gear " + std::to_string(gear), GearRatio(gear));
    return details;
}

// The log as the writers write it, and its side file as the car's user
// keeps it: the beacons named, the ratios entered, and what else is given.
bool Write(const std::string& folder, const std::string& name, const Stint& stint,
           const std::function<bool(SideFileText&)>& keep = {})
{
    const std::string base = folder + "/" + name;
    SideFileText side;
    bool ok = WriteLdFile(base + ".ld", stint) && WriteLdxFile(base + ".ldx", stint) && side.Read(base + ".ldx");
    if (ok) {
        side.NumberBeacons();
        ok = side.AddDetails(GearDetails()) && (!keep || keep(side)) && side.Write(base + ".ldx");
    }
    if (!ok) std::fprintf(stderr, "samplelogs: cannot write %s\n", base.c_str());
    return ok;
}

// The writer's vocabulary set up as the logger's: its channels on, under
// its names, and its own sensors in rows no log records.
bool SetUpLoggerChannels()
{
    ChannelInfo* table = ChannelTable();
    for (size_t c = 0; c < kChannelCount; ++c) table[c].enabled = false;
    auto row = [table](const char* name) -> ChannelInfo* {
        for (size_t c = 0; c < kChannelCount; ++c)
            if (table[c].name == name) return &table[c];
        std::fprintf(stderr, "samplelogs: the writer has no channel \"%s\"\n", name);
        return nullptr;
    };
    for (const LoggedChannel& logged : kLoggedChannels) {
        ChannelInfo* channel = row(logged.name);
        if (!channel) return false;
        channel->enabled = true;
        if (logged.alias) channel->alias = logged.alias;
    }
    for (const OwnSensor& sensor : kOwnSensors) {
        ChannelInfo* channel = row(sensor.unusedRow);
        if (!channel) return false;
        channel->enabled = true;
        channel->name = channel->longName = sensor.name;
        channel->unit = sensor.unit;
        channel->autoScale = sensor.autoScale;
        channel->sampleGetter = sensor.getter;
        channel->derivedGetter = nullptr;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplelogs <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    SetPluginProductVersion("1.0");
    if (!SetUpLoggerChannels()) return 1;
    // About 2.6 km: the main straight, a fast right, the hairpin, the back
    // straight and the esses back onto the main straight.
    const std::vector<Segment> circuit = {
        {520, 0, 0},  {94, 60, 1},  {260, 0, 0},  {147, 140, -1}, {180, 0, 0},  {79, 25, 1},
        {420, 0, 0},  {141, 90, -1}, {173, 110, 1}, {300, 0, 0},  {94, 45, 1},  {250, 0, 0},
    };
    const Session sessions[] = {
        {"Brandmoor Practice 1", "Lena Marsh", "14/05/2023", "10:05:12", 1.38, 8, 7},
        {"Brandmoor Practice 2", "Tomas Reyes", "14/05/2023", "14:32:40", 1.34, 8, 11},
    };
    bool ok = true;
    for (const Session& session : sessions) ok = Write(folder, session.file, DriveSession(session, circuit)) && ok;
    const Stint drag = DriveDragRun();
    // The run as its driver keeps it: where it starts, and the strip's slip.
    const RunSlip slip = TimeRun(drag, 0.412);
    ok = slip.complete && Write(folder, "Dragway Run 1", drag, [&](SideFileText& side) { return AddRunToSideFile(side, slip); }) && ok;
    return ok ? 0 : 1;
}
