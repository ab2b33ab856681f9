// Writes the sample logs that ship with the program, for a newcomer who has
// none: two practice sessions of one car on one circuit, each by another
// driver, and a drag run. The car is driven by a small model over a track
// of straights and corners; what a logger records of it goes through the
// simulator plug-in's log writers, which write the .ld file with its lap
// summary and the .ldx side file with the beacons, as a logger would.
//
//     samplelogs <output folder>
//
// The same folder is written the same way on every run (no clock, no
// random source but a fixed one).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "RunSlip.h"
#include "telvane/channels/ChannelTable.h"
#include "telvane/output/LogWriters.h"
#include "telvane/sampling/StintResampler.h"

namespace {

using namespace telemetry;

constexpr double kGravity = 9.80665;
constexpr double kPi = 3.14159265358979;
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

// A logger's usual channels, out of the writer's vocabulary.
const std::set<std::string> kLoggedChannels = {
    "Gear", "Engine RPM", "Eng Oil Temp", "Engine Temp", "Fuel Level", "G Force Lat", "G Force Long",
    "Throttle Position", "Brake Pedal Position", "Steered Angle", "Wheel Rot Speed FL", "Wheel Rot Speed FR",
    "Wheel Rot Speed RL", "Wheel Rot Speed RR", "Ground Speed", "Lap Distance", "Brake Temp FL", "Brake Temp FR",
    "Suspension Pos FL", "Suspension Pos FR", "Suspension Pos RL", "Suspension Pos RR",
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

// The signed curvature (1/m) of every metre of a lap.
std::vector<double> Curvature(const std::vector<Segment>& segments)
{
    std::vector<double> k;
    for (const Segment& s : segments)
        for (int m = 0; m < static_cast<int>(s.length); ++m) k.push_back(s.radius > 0 ? s.direction / s.radius : 0.0);
    return k;
}

double DriveForce(double v)
{
    return 6.5 * (1.0 - (v / kTopSpeed) * (v / kTopSpeed));
}

// The speed at every metre of a flying lap for a driver who takes the
// corners at `grip` g: each corner's limit, reached by accelerating out of
// the one before and braking into it.
std::vector<double> SpeedProfile(const std::vector<double>& k, double grip, double pitLimit = 0, double pitLength = 0)
{
    const size_t n = k.size();
    std::vector<double> limit(2 * n);
    for (size_t i = 0; i < 2 * n; ++i) {
        const double c = std::fabs(k[i % n]);
        limit[i] = c > 0 ? std::min(kTopSpeed, std::sqrt(grip * kGravity / c)) : kTopSpeed;
    }
    std::vector<double> v(limit);
    for (size_t i = 1; i < v.size(); ++i) v[i] = std::min(v[i], std::sqrt(v[i - 1] * v[i - 1] + 2 * DriveForce(v[i - 1])));
    for (size_t i = v.size() - 1; i-- > 0;) v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * kBraking));
    std::vector<double> lap(v.begin() + static_cast<long>(n), v.end());
    for (size_t i = 0; i < n && i < static_cast<size_t>(pitLength); ++i) lap[i] = std::min(lap[i], pitLimit);
    return lap;
}

// One car on track: its state after each raw step, as the simulator's
// telemetry record.
class Car {
public:
    Car(const std::string& track, const std::string& vehicle) : m_track(track), m_vehicle(vehicle) {}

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
        const double throttle = along > 0.2 ? std::min(1.0, 0.35 + 0.65 * along / std::max(drive, 0.5))
                                            : (along < -1.0 ? 0.0 : 0.22);
        const double brake = along < -1.0 ? std::min(1.0, -along / kBraking) : 0.0;
        SetInt(r.data(), kGear, v < 0.2 && along <= 0 ? 0 : gear);
        SetFloat(r.data(), kEngineRpm, static_cast<float>(rpm));
        SetFloat(r.data(), kClutchRpm, static_cast<float>(rpm));
        SetFloat(r.data(), 0x100, static_cast<float>(throttle));
        SetFloat(r.data(), 0x104, static_cast<float>(brake));
        SetFloat(r.data(), 0x108, static_cast<float>(std::clamp(std::atan(kWheelbase * k) / kSteeringLock, -1.0, 1.0)));

        m_water += dt * (0.02 * (throttle * 14 - (m_water - 84)) - 0.002 * v * 0.1);
        m_oil += dt * 0.015 * (throttle * 22 + 92 - m_oil);
        m_fuel = std::max(0.0, m_fuel - dt * (0.008 + 0.055 * throttle));
        SetFloat(r.data(), 0xF4, static_cast<float>(m_water));
        SetFloat(r.data(), 0xF8, static_cast<float>(m_oil));
        SetFloat(r.data(), 0x114, static_cast<float>(m_fuel));

        m_bump += dt * v;
        for (int wheel = 0; wheel < 4; ++wheel) {
            const size_t base = kWheels + kWheelSize * wheel;
            const bool front = wheel < 2, left = wheel % 2 == 0;
            SetFloat(r.data(), base, static_cast<float>(-v / kTyreRadius));
            const double deflection = 0.024 + (front ? 0.004 : -0.004) * (-along / kGravity) +
                                      (left ? 0.005 : -0.005) * (across / kGravity) +
                                      0.0012 * std::sin(m_bump * (0.9 + 0.2 * wheel));
            SetFloat(r.data(), base + kWheelDeflection, static_cast<float>(deflection));
            SetFloat(r.data(), base + 8, static_cast<float>(0.075 - deflection));
            double& t = m_brakeTemp[wheel];
            t += dt * (brake * (front ? 520 : 330) - (t - 330) * (0.012 + 0.0006 * v));
            SetFloat(r.data(), base + 24, static_cast<float>(t));
        }
        m_records.push_back(r);
    }

    const std::vector<Record>& Records() const { return m_records; }

private:
    std::string m_track, m_vehicle;
    std::vector<Record> m_records;
    double m_water = 80, m_oil = 85, m_fuel = 62, m_bump = 0;
    double m_brakeTemp[4] = {360, 360, 340, 340};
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

// A session on the circuit: out of the pits two thirds round the lap,
// the timed laps, and an in lap that ends in the pits.
Stint DriveSession(const Session& session, const std::vector<Segment>& circuit)
{
    const std::vector<double> k = Curvature(circuit);
    const double length = static_cast<double>(k.size());
    Noise noise(session.seed);
    Car car("Brandmoor Park", "Vexlo GT4");
    Stint stint = NewStint("Brandmoor Park", session.driver, session.date, session.clock);

    const double start = 0.68 * length;
    const double end = (session.laps + 1) * length + 0.45 * length;
    double s = start, v = 0, previousV = 0;
    float elapsed = 0, lapStart = 0;
    int lap = 0;
    std::vector<double> profile;
    int profileLap = -1;
    while (s < end) {
        const int lapIndex = static_cast<int>(s / length);
        if (lapIndex != profileLap) {
            profileLap = lapIndex;
            const bool outLap = lapIndex == 0, inLap = lapIndex > session.laps;
            // Cold tyres on the first timed lap; each lap a little apart.
            double grip = session.grip * (1.0 - 0.012 * noise.Next());
            if (lapIndex == 1) grip *= 0.97;
            if (outLap || inLap) grip *= 0.75;
            profile = SpeedProfile(k, grip, outLap ? 16.7 : 0, outLap ? length : 0);
        }
        const double position = s - lapIndex * length;
        double target = profile[static_cast<size_t>(position) % profile.size()];
        // Away from rest, and to rest at the end of the in lap.
        target = std::min(target, std::sqrt(2 * 4.0 * (s - start) + 4.0));
        target = std::min(target, std::sqrt(2 * 5.0 * std::max(0.0, end - s)));
        previousV = v;
        v = target;
        car.Step(v, previousV, k[static_cast<size_t>(position) % k.size()], kRawStep, lap, lapStart);
        stint.rawSamples.push_back(car.Records().back());
        const double next = s + v * kRawStep;
        if (static_cast<int>(next / length) > lapIndex && lapIndex <= session.laps) {
            // The beacon: the moment the car crossed the line.
            const float crossing = elapsed + static_cast<float>((length * (lapIndex + 1) - s) / std::max(v, 0.1));
            stint.beaconTimes.push_back(crossing);
            lapStart = crossing;
            ++lap;
        }
        s = next;
        elapsed += kRawStep;
        if (v < 0.05 && s > start + 10) break;
    }
    ResampleStint(stint);
    return stint;
}

// A quarter-mile run from rest, then the shut-down.
Stint DriveDragRun()
{
    Car car("Vexlo Dragway", "Vexlo GT4");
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

bool Write(const std::string& folder, const std::string& name, const Stint& stint)
{
    const std::string base = folder + "/" + name;
    if (!WriteLdFile(base + ".ld", stint) || !WriteLdxFile(base + ".ldx", stint)) {
        std::fprintf(stderr, "samplelogs: cannot write %s\n", base.c_str());
        return false;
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
    for (size_t c = 0; c < kChannelCount; ++c) {
        ChannelInfo& row = ChannelTable()[c];
        row.enabled = kLoggedChannels.count(row.name) != 0;
    }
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
    ok = Write(folder, "Dragway Run 1", drag) && ok;
    // The run as its driver keeps it: where it starts, and the strip's slip.
    const RunSlip slip = TimeRun(drag, 0.412);
    ok = slip.complete && AddRunToSideFile(folder + "/Dragway Run 1.ldx", slip) && ok;
    return ok ? 0 : 1;
}
