// Times, in one run, the built-in maths' Calculate over 10 million samples
// beside a plain loop doing the same arithmetic on the raw sample buffers:
// the circuit maths (fastest of two wheels, long G correction, distance
// integrated and stretched over 200 laps of a known track) and the
// suspension maths (six corners, 10 million samples in all). Prints both
// times and their ratio (Calculate / plain loop).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkFiles.h"
#include "BestTime.h"
#include "LdTestFile.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "host/projects/Project.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/functions/MathCallContext.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "tracks/Track.h"

namespace {

// At 1000 samples a second the 10,000,000 samples below last 10,000 s; every channel of the three
// logs uses this rate, and the plain loops take their time step of 0.001 s from it.
constexpr int kRate = 1000;
constexpr int kSamples = 10000000;
constexpr int kLaps = 200;
// The division leaves no remainder: 200 laps of 50,000 samples (50 s) tile the log exactly.
// CircuitLog's braking, up to sample 22,000 of a lap, has to fit inside this.
constexpr int kLapSamples = kSamples / kLaps;
constexpr int kCorners = 6;
constexpr int kRepeats = 3;
// Near what 50 s at 60 to 62 m/s covers (3000 to 3100 m), so the laps are stretched by a factor
// close to 1.
constexpr float kTrackLength = 3010.0f;

class TrackProject : public CProject {
public:
    // Answers with the one track whatever name is asked for. The pointer is lent: the project
    // keeps ownership, so it must outlive those that use the track.
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t*) override { return track.get(); }
    std::unique_ptr<CTrack> track = [] {
        auto made = std::make_unique<CTrack>(L"Bench", nullptr);
        made->GetDetails().SetFloat("TrackLength", kTrackLength);
        return made;
    }();
};

// Fills a new manager with the quantities the three logs and the Read calls name. A symbol given
// twice puts a second unit on the same quantity, as with m and mm, which is what lets damper
// positions logged in mm be read in m.
IQuantityMgr* Units()
{
    IQuantityMgr* manager = nullptr;
    CreateQuantityMgr(&manager);
    // The scale is the number of units that make one SI unit, for instance 1000 mm to 1 m or 3.6
    // km/h to 1 m/s.
    auto add = [manager](const char* symbol, const wchar_t* name, const char* si, const char* unit, float scale) {
        IQuantity* quantity = manager->FindQuantity(symbol);
        if (!quantity) quantity = manager->AddQuantity(symbol, name, si);
        if (IUnit* made = quantity->AddUnit(FromUtf8(unit), unit, FromUtf8(unit))) made->SetConversion(scale, 0.0f);
    };
    add("", L"None", "", "", 1.0f);
    add("m", L"Length", "m", "m", 1.0f);
    add("m", L"Length", "m", "mm", 1000.0f);
    add("m/s", L"Speed", "m.s-1", "m/s", 1.0f);
    add("m/s", L"Speed", "m.s-1", "km/h", 3.6f);
    add("m/s", L"Speed", "m.s-1", "mm/s", 1000.0f);
    add("m/s/s", L"Acceleration", "m.s-2", "m/s/s", 1.0f);
    add("rad/s", L"Rotation", "s-1", "rpm", 1.0f);
    add("%", L"Ratio", "", "%", 1.0f);
    return manager;
}

// Samples are stored multiplied by ten to the exponent: 6000 with exponent 2 means 60.00. They
// come by value so that callers can move 10 million of them in without a copy.
LdTestChannel Channel(int16_t id, const char* name, const char* unit, int16_t exponent, std::vector<int16_t> samples)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.unit = unit;
    channel.rate = kRate;
    channel.exponent = exponent;
    channel.samples = std::move(samples);
    return channel;
}

// Wheel speeds about 60 m/s that lock for a moment under braking once a
// lap, and the long G of that braking.
LdTestLog CircuitLog()
{
    std::vector<int16_t> fl(kSamples), fr(kSamples), g(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Braking lasts from 20 s to 22 s of each lap, and the lock lies within it from 20.5 s to
        // 20.8 s, so there are good wheel speeds on both sides of the lock for the correction to
        // start from and return to.
        const int inLap = i % kLapSamples;
        const bool braking = inLap >= 20000 && inLap < 22000;
        const bool locked = inLap >= 20500 && inLap < 20800;
        // Both wheels drop in the lock, to 10 and 9 m/s, since taking the faster one would
        // otherwise hide it. Elsewhere the multipliers make the faster wheel vary: at i = 7 this
        // one stores 6059 and the other 6171. The products stay within int, the largest being
        // about 530 million.
        fl[i] = static_cast<int16_t>(locked ? 1000 : 6000 + (i * 37) % 200);
        fr[i] = static_cast<int16_t>(locked ? 900 : 6000 + (i * 53) % 200);
        // Stored -900 is -9 m/s/s, well below the -1 at which PlainCircuit starts to treat a
        // sample as braking.
        g[i] = static_cast<int16_t>(braking ? -900 : 0);
    }
    LdTestLog log;
    log.venue = "Bench";
    log.venueName = "Bench";
    log.channels = {Channel(1, "Wheel Speed FL", "m/s", 2, std::move(fl)), Channel(2, "Wheel Speed FR", "m/s", 2, std::move(fr)),
                    Channel(3, "G Force Long", "m/s/s", 2, std::move(g))};
    return log;
}

LdTestLog SuspensionLog()
{
    const char* names[kCorners] = {"Damper Pos FL", "Damper Pos FR", "Damper Pos RL",
                                   "Damper Pos RR", "Damper Pos Front", "Damper Pos Rear"};
    LdTestLog log;
    for (int corner = 0; corner < kCorners; ++corner) {
        // Six channels share the samples: 1,666,666 for a corner, 9,999,996 together. Each is a
        // sine of 30 mm either way that repeats about every 628 samples, shifted by one radian per
        // corner so that the channels differ.
        std::vector<int16_t> position(kSamples / kCorners);
        for (size_t i = 0; i < position.size(); ++i)
            position[i] = static_cast<int16_t>(300 * std::sin(i * 0.01 + corner));
        log.channels.push_back(Channel(static_cast<int16_t>(corner + 1), names[corner], "mm", 1, std::move(position)));
    }
    return log;
}

// Both vectors have the same length. PlainCircuit counts a sample towards the distance when its
// flag byte is not zero.
struct Samples {
    std::vector<float> values;
    std::vector<BYTE> flags;
};

// The channel's samples in the unit, copied out once.
Samples Read(CRange* range, const char* name, const char* unit)
{
    Samples samples;
    platform::ComPtr<IFloatDataArray> array;
    tstring error;
    // A channel that cannot be read gives empty vectors; the error text is dropped.
    if (CDefaultMathsPlugin::ReadInputArray(range, CQualifiedName(name), unit, &array, error) != 0) return samples;
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    array->GetBuffer(&values, &flags, &count);
    // The pointers belong to the array, so the copy is made between GetBuffer and SetModified.
    // After that the plain loops work on vectors alone and no data access falls into their timing.
    samples.values.assign(values, values + count);
    samples.flags.assign(flags, flags + count);
    array->SetModified(values, 0);
    return samples;
}

// The circuit arithmetic on plain buffers: the faster wheel, the long G
// correction, the integral and the laps stretched (the shift of each lap
// carried on as one running offset).
float PlainCircuit(const Samples& fl, const Samples& fr, const Samples& g, std::vector<float>& v,
                   std::vector<BYTE>& valid, std::vector<float>& d)
{
    // The count comes from fl; fr and g must hold as many samples, and v, valid and d must be
    // sized to it beforehand. They are overwritten on each call, so repeated runs start alike.
    const size_t n = fl.values.size();
    const float dt = 1.0f / kRate;
    for (size_t i = 0; i < n; ++i) {
        v[i] = std::max(fl.values[i], fr.values[i]);
        // A sample counts if either wheel's flag is set.
        valid[i] = fl.flags[i] | fr.flags[i];
    }
    bool braking = false;
    size_t start = 0;
    float gPrevious = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float gi = g.values[i];
        if (gi < -1.0f) {
            if (!braking) {
                braking = true;
                start = i;
            }
            if (i > 0) {
                // The speed expected from the previous, already corrected sample and the mean long
                // G of the two, never below zero. As the lock starts, 61 m/s becomes 61 + (-9 - 9)
                // * 0.001 / 2 = 60.991.
                float c = std::max(v[i - 1] + (gi + gPrevious) * dt / 2.0f, 0.0f);
                // A wheel more than 0.5 m/s slower than expected is replaced; otherwise it is
                // believed and start moves up to it. At release start is therefore the last
                // believed sample, or the first braking sample if none was.
                if (c - v[i] > 0.5f) v[i] = c; else start = i;
            }
        } else if (braking) {
            braking = false;
            // Integrating leaves a step between the last braking sample and the first one after
            // it. The step is spread as a ramp from start, 0 there and growing up to the release.
            // If the last braking sample was believed, i - start is 1 and the ramp adds nothing.
            // The divisor cannot be 0, as start is always an earlier sample.
            const float slope = (v[i] - v[i - 1]) / static_cast<float>(i - start);
            for (size_t j = start; j < i; ++j) v[j] += static_cast<float>(j - start) * slope;
        }
        gPrevious = gi;
    }
    // Summed in double: at 600,000 m neighbouring floats lie 0.0625 m apart, about as much as one
    // sample adds (0.06 m), so a float total would lose or distort the steps.
    double total = 0.0;
    d[0] = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        // An invalid sample adds nothing, and the distance stays level across it.
        total += valid[i] ? static_cast<double>(v[i]) * dt : 0.0;
        d[i] = static_cast<float>(total);
    }
    float offset = 0.0f;
    size_t done = 0;
    for (int lap = 0; lap < kLaps; ++lap) {
        // Lap 0 runs from 1 to 50,001 and lap 1 starts at 50,001, so the sample before a lap's
        // first is the stretched end of the lap before. The last lap is cut off at n - 1.
        const size_t first = static_cast<size_t>(lap) * kLapSamples + 1;
        const size_t last = std::min(first + kLapSamples, n - 1);
        // Samples get the offset of the earlier laps when their own lap is reached, and done makes
        // sure they get it once. That keeps the work to one pass, where moving the whole rest of
        // the log after each lap would take 200. It must come before d0 and factor are read.
        for (; done <= last; ++done) d[done] += offset;
        const float d0 = d[first - 1];
        // A lap measured as 3080 m gives 3010 / 3080 = 0.977, which pulls its samples towards d0
        // without moving d0 itself.
        const float factor = kTrackLength / (d[last - 1] - d0);
        const float old = d[last];
        for (size_t i = first + 1; i <= last; ++i) d[i] = d0 + (d[i] - d0) * factor;
        // What the lap's last sample moved by is passed on to the samples after it, so the
        // distance does not jump at the line.
        offset += d[last] - old;
    }
    // Covers samples past the last lap. With 200 laps over 10,000,000 samples none remain.
    for (; done < n; ++done) d[done] += offset;
    return d[n - 1];
}

// One corner: the position times the ratio, then the least-squares slope
// over the filter window.
float PlainSuspension(const std::vector<Samples>& corners, std::vector<float>& damper, std::vector<float>& velocity)
{
    // Taken with 0.08 s and the channel's rate. The window reaches half samples either side of its
    // centre, so the count has to be odd for the weights to balance around it.
    const int points = PointsForTimeInterval(0.08f, kRate);
    const int half = points / 2;
    double skk = 0.0;
    for (int k = -half; k <= half; ++k) skk += static_cast<double>(k) * k;
    std::vector<double> weights(points);
    // The slope weights in units per second. With five points skk is 10 and the weights are -200,
    // -100, 0, 100 and 200; a position rising by 1 per sample then gives 400 + 100 + 0 + 100 + 400
    // = 1000 per second.
    for (int k = 0; k < points; ++k) weights[k] = (k - half) / (skk / kRate);
    float sum = 0.0f;
    for (const Samples& corner : corners) {
        const size_t n = corner.values.size();
        // The 0.5 has to match the motion ratios main sets on the suspension maths, or the two
        // sides would do different arithmetic.
        for (size_t i = 0; i < n; ++i) damper[i] = 0.5f * corner.values[i];
        // The first and last half samples have no full window and get no slope here.
        for (size_t i = half; i + half < n; ++i) {
            double slope = 0.0;
            for (int k = 0; k < points; ++k) slope += weights[k] * damper[i - half + k];
            velocity[i] = static_cast<float>(slope);
        }
        // One value per corner, from the middle where a slope exists, goes into the result so that
        // the work counts as used.
        sum += velocity[n / 2];
    }
    return sum;
}


// A drag run: a ground speed that climbs after a lifted launch, its long G,
// and the engine, drive shaft and gear of the clutch slip.
LdTestLog DragLog()
{
    std::vector<int16_t> speed(kSamples), g(kSamples), engine(kSamples), shaft(kSamples), gear(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // The run repeats every 60 s; the launch that PlainDrag corrects is the first one.
        const int t = i % 60000;
        // Standing for 1 s, then held at 1 m/s for 0.3 s while the long G already shows 8 m/s/s,
        // then climbing 0.01 m/s every four samples (2.5 m/s/s) up to 90 m/s. At t = 3300 it
        // stores 100 + 500 = 600, which is 6 m/s.
        speed[i] = static_cast<int16_t>(t < 1000 ? 0 : t < 1300 ? 100 : std::min(100 + (t - 1300) / 4, 9000));
        g[i] = static_cast<int16_t>(t < 1000 ? 0 : 800);
        // Runs from 3000 to 6999 and so is never 0, which PlainClutch relies on when it divides by
        // it.
        engine[i] = static_cast<int16_t>(3000 + (i * 7) % 4000);
        shaft[i] = static_cast<int16_t>(1000 + (i * 3) % 1500);
        // Stores 10 to 50, gears 1 to 5 with exponent 1, changing every 5 s.
        gear[i] = static_cast<int16_t>(10 + 10 * ((i / 5000) % 5));
    }
    LdTestLog log;
    log.vehicleSection = true;
    // Thousandths: 2917 is the 2.917 of first gear in PlainClutch. The two lists have to agree.
    const int16_t ratios[] = {2917, 2000, 1500, 1200, 1000};
    for (int i = 0; i < 5; ++i) log.gears[i] = ratios[i];
    log.channels = {Channel(1, "Ground Speed", "m/s", 2, std::move(speed)), Channel(2, "G Force Long", "m/s/s", 2, std::move(g)),
                    Channel(3, "Engine RPM", "rpm", 0, std::move(engine)), Channel(4, "Drive Shaft Speed", "rpm", 0, std::move(shaft)),
                    Channel(5, "Gear", "", 1, std::move(gear))};
    return log;
}

// The nine-point least-squares slope over [from, to), as the launch
// correction takes it.
void Slope9(const std::vector<float>& in, std::vector<float>& out, size_t from, size_t to)
{
    const float dt = 1.0f / kRate;
    // Starting no lower than 4 keeps i - 4 from wrapping below zero, and the second test keeps i +
    // 4 inside the input. Elements of out beyond those limits are left as they were.
    for (size_t i = std::max<size_t>(from, 4); i < to && i + 4 < in.size(); ++i) {
        float slope = 0.0f;
        for (int k = -4; k <= 4; ++k) slope += static_cast<float>(k) * in[i + k];
        // 60 is the sum of k * k for k from -4 to 4. A speed rising 0.0025 per sample sums to
        // 0.15, and 0.15 / (60 * 0.001) is 2.5 per second.
        out[i] = slope / (60.0f * dt);
    }
}

// The drag arithmetic on plain buffers: the speed copied, its two rates of
// change, the launch window, the integral and two splits aligned.
float PlainDrag(const Samples& speed, const Samples& g, std::vector<float>& v, std::vector<float>& a,
                std::vector<float>& j, std::vector<float>& d)
{
    const size_t n = speed.values.size();
    const float dt = 1.0f / kRate;
    // The launch correction changes v in place, so it works on a copy and repeated runs begin from
    // the same speed.
    std::copy(speed.values.begin(), speed.values.end(), v.begin());
    // Only the launch window's rates of change are read.
    Slope9(v, a, 1000 - 4, 2500 + 5);
    // Needs the slope of v first: for samples 1000 to 2500 it reads a from 996 to 2504, exactly
    // the part just filled. Both are taken before the loop below corrects v, so corrected speeds
    // do not influence its tests.
    Slope9(a, j, 1000, 2500 + 1);
    // The launch at sample 1000 is taken as lifted from the outset, with s as the place the lift
    // began.
    bool lifted = true;
    size_t s = 1000;
    float gPrevious = 0.0f, jerkPrevious = 0.0f;
    for (size_t i = 1000; i <= 2500; ++i) {
        const float gi = g.values[i];
        // Below 9.8 m/s/s a new lift may begin. It ends once the acceleration has reached that and
        // its rate of change is negative but climbing back towards zero. Requiring i > s keeps the
        // divisor of the ramp at 1 or more.
        if (a[i] < 9.8f) {
            if (!lifted) { lifted = true; s = i; }
        } else if (lifted && j[i] < 0.0f && j[i] > jerkPrevious && i > s) {
            lifted = false;
            const float slope = (v[i] - v[i - 1]) / static_cast<float>(i - s);
            for (size_t k = s; k < i; ++k) v[k] += static_cast<float>(k - s) * slope;
        }
        // While lifted the speed comes from the long G alone. From rest at 8 m/s/s the first
        // sample adds 0.004 m/s, its predecessor counting as 0, and later ones 0.008. In the
        // sample where a lift ends the measured speed stands.
        if (lifted) v[i] = std::max(v[i - 1] + (gi + gPrevious) * dt / 2.0f, 0.0f);
        gPrevious = gi;
        jerkPrevious = j[i];
    }
    double total = 0.0;
    d[0] = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        total += static_cast<double>(v[i]) * dt;
        d[i] = static_cast<float>(total);
    }
    float base = d[1000];
    // Samples 3000 and 8000 are 3 s and 8 s, and the launch at 1000 is 1 s: the same times at
    // which main puts the split markers. The nominal distances below are likewise those the
    // markers carry.
    const size_t ends[] = {3000, 8000};
    const float nominal[] = {18.288f, 100.584f};
    size_t index = 1000;
    float previous = 0.0f;
    for (int split = 0; split < 2; ++split) {
        // The nominal values count from the launch, so the second split is expected to cover
        // 100.584 - 18.288 = 82.296 m.
        const float expected = nominal[split] - previous;
        const float dEnd = d[ends[split]];
        const float factor = expected / (dEnd - base);
        for (size_t k = index + 1; k <= ends[split]; ++k) d[k] = base + (d[k] - base) * factor;
        // The distance the split's end moved by. With a base of 0 and an end at 20 m the factor is
        // 0.9144 and everything later moves by -1.712 m, which keeps the curve joined. The next
        // split then starts from the aligned end, base + expected.
        const float shift = expected + base - dEnd;
        for (size_t k = ends[split] + 1; k < n; ++k) d[k] += shift;
        index = ends[split];
        base += expected;
        previous = nominal[split];
    }
    return d[n - 1];
}

// The clutch arithmetic on plain buffers.
float PlainClutch(const Samples& engine, const Samples& shaft, const Samples& gear, std::vector<float>& input,
                  std::vector<float>& slip)
{
    // The five entries not given are zero, so gears 6 to 10 yield an input speed of 0.
    const float ratios[10] = {2.917f, 2.0f, 1.5f, 1.2f, 1.0f};
    const size_t n = engine.values.size();
    for (size_t i = 0; i < n; ++i) {
        // Rounded, not cut off, so a gear read as 2.9999 still gives index 2. Gear 0 gives -1 and
        // falls outside the table, which makes the input speed 0 and the slip 100 %.
        const int index = static_cast<int>(std::nearbyint(gear.values[i] - 1.0f));
        input[i] = index >= 0 && index < 10 ? ratios[index] * shaft.values[i] : 0.0f;
    }
    // The shortfall as a percentage of engine speed: 4000 rpm against an input of 2.0 * 1500 =
    // 3000 rpm is 25 %.
    for (size_t i = 0; i < n; ++i) slip[i] = (engine.values[i] - input[i]) * 100.0f / engine.values[i];
    return slip[n / 2];
}

// A session of the kind over a project that knows the benchmark's track,
// with the benchmark's units; its profile's built-in maths registered.
struct BenchSession {
    // The project is named and given its path before the session is initialised with it, and the
    // units are in place before Attach hands them to a log being opened.
    BenchSession(const std::wstring& folder, const wchar_t* kind)
    {
        project = platform::MakeComObject<TrackProject>();
        project->SetProfileName(kind);
        project->SetPath(tpath(folder + L"\\" + kind + L"\\Project.vxlprj"));
        session = platform::MakeComObject<CDelvarSession>();
        session->Initialise(project.Get(), nullptr);
        profile = session->GetChannelProfile(true);
        profile->SetQuantityMgr(Units());
        CDelvarProfile* analysis = session->GetProfile();
        // A name the profile already has is kept. AddLaps and the split setup ask the profile for
        // these names, so neither may stay empty.
        if (analysis->GetLapGroupName().empty()) analysis->SetGroupName(ProfileGroup::Ranges, L"Laps");
        if (analysis->GetGroupName(ProfileGroup::Splits).empty()) analysis->SetGroupName(ProfileGroup::Splits, L"Splits");
        maths = session->GetInternalMaths()->GetMathBlock();
        for (int i = 0; i < maths->GetPlugins().GetCount(); ++i)
            static_cast<CMathPlugin*>(maths->GetPlugins().GetItem(i))->Register();
    }
    ~BenchSession()
    {
        // The session was initialised with the project's bare pointer, so it is let go first.
        session = nullptr;
        project = nullptr;
    }
    template <class Plugin>
    Plugin* Find(const char* progId)
    {
        // Null if there is no such plugin or it is of another type; main tests for it before use.
        return dynamic_cast<Plugin*>(maths->FindPlugin(progId));
    }

    platform::ComPtr<TrackProject> project;
    platform::ComPtr<CDelvarSession> session;
    // Plain pointers obtained through the session and not released here. They are not to be used
    // once the session has gone.
    CSessionChannelProfile* profile = nullptr;
    CMathBlock* maths = nullptr;
};

CDataLayer* Attach(CSessionChannelProfile* profile, const std::wstring& path)
{
    // Returns null if the log cannot be opened, and the item is then destroyed. Otherwise the
    // profile takes ownership; moving the unique_ptr leaves the item where it is, so the layer
    // fetched beforehand stays valid.
    auto item = std::make_unique<CSessionChannelProfile::CLoggedItem>(path, nullptr);
    if (!item->Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0)) return nullptr;
    CDataLayer* layer = item->GetDataSource()->GetLayer(tstring());
    profile->AddItem(std::move(item));
    return layer;
}

void AddLaps(CDelvarSession* session, CDataLayer* layer)
{
    // Files the laps under the profile's own lap group name. Times are in microseconds: lap 1
    // starts at 1e6 * 50,000 / 1000 = 50,000,000, or 50 s. A lap's end and the next one's start
    // are two markers at the same time.
    const tstring group = session->GetProfile()->GetLapGroupName();
    CMarkerBlock* markers = layer->GetMarkerBlock();
    for (int lap = 0; lap < kLaps; ++lap) {
        CMarker* start = markers->AddMarker(
            L"Bench", std::make_unique<CMarker>(markers->GetOriginMarker(), 1e6 * lap * kLapSamples / kRate, 0.0f));
        CMarker* end = markers->AddMarker(
            L"Bench", std::make_unique<CMarker>(markers->GetOriginMarker(), 1e6 * (lap + 1) * kLapSamples / kRate, 0.0f));
        std::unique_ptr<CRange> range = layer->GetRangeBlock()->CreateRange(L"Lap", start, end);
        range->SetFlags(CRange::kTrusted);
        layer->GetRangeBlock()->AddRange(group, std::move(range));
    }
}

void Print(const char* what, double calculateMs, double plainMs)
{
    // A ratio of 2.00x means Calculate took twice as long as the plain loop.
    std::printf("%-60s %10.1f ms %10.1f ms %8.2fx\n", what, calculateMs, plainMs, calculateMs / plainMs);
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    GetAppContext()->SetDataTypeRegistry(&registry);
    const std::wstring folder = BenchmarkFolder(L"vexlo-builtinmaths-benchmark");
    // The test stops at the first log that cannot be written.
    if (!WriteFileBytes(folder + L"\\circuit.ld", LdTestFile(CircuitLog()).Bytes()) ||
        !WriteFileBytes(folder + L"\\suspension.ld", LdTestFile(SuspensionLog()).Bytes()) ||
        !WriteFileBytes(folder + L"\\drag.ld", LdTestFile(DragLog()).Bytes())) {
        std::printf("could not write into %ls\n", folder.c_str());
        return 1;
    }
    int result = 0;
    {
        BenchSession bench(folder, L"Circuit");
        auto* circuit = bench.Find<CCircuitMathsPlugin>(CCircuitMathsPlugin::kProgId);
        auto* suspension = bench.Find<CSuspensionMathsPlugin>(CSuspensionMathsPlugin::kProgId);
        if (!circuit || !suspension) {
            std::printf("the session has no built-in maths\n");
            return 1;
        }
        // Set before anything is calculated, so that the plugins do the corrections and use the
        // ratios the plain loops have built in.
        circuit->SetLongGCorrection(true);
        suspension->SetMotionRatios(0.5f, 0.5f);
        CDataLayer* laps = Attach(bench.profile, folder + L"\\circuit.ld");
        CDataLayer* dampers = Attach(bench.profile, folder + L"\\suspension.ld");
        if (!laps || !dampers) {
            std::printf("could not open the logs\n");
            return 1;
        }
        // The laps must exist before Calculate runs: they are what it stretches, and the check
        // below expects all 200.
        AddLaps(bench.session.Get(), laps);

        CRange* all = laps->GetMarkerBlock()->GetAllRange();
        CChannel* output = laps->FindChannel(CQualifiedName("Corr Dist"));
        const CMathEvalContext circuitContext(output, all);
        const Samples fl = Read(all, "Wheel Speed FL", "m/s"), fr = Read(all, "Wheel Speed FR", "m/s"),
                      g = Read(all, "G Force Long", "m/s/s");
        // Allocated once outside the timing, so the plain loop is not charged for memory.
        std::vector<float> v(fl.values.size()), d(fl.values.size());
        std::vector<BYTE> valid(fl.values.size());
        float sink = 0.0f;
        const double circuitMs = BestMilliseconds([&] { circuit->Calculate(circuitContext); }, kRepeats);
        const double plainCircuitMs = BestMilliseconds([&] { sink += PlainCircuit(fl, fr, g, v, valid, d); }, kRepeats);
        const auto* record = dynamic_cast<const CCircuitStretchInfo*>(output ? output->GetAttachment() : nullptr);
        // A missing output or record counts as no laps stretched, which makes the run fail below.
        const size_t stretched = record ? std::count_if(record->GetLaps().begin(), record->GetLaps().end(),
                                                        [](const CCircuitStretchInfo::Lap& lap) { return lap.stretched; })
                                        : 0;
        std::printf("%d samples at %d Hz, %d laps of which %d stretched\n", static_cast<int>(fl.values.size()), kRate,
                    kLaps, static_cast<int>(stretched));
        if (record && !record->GetLaps().empty())
            std::printf("track %.1f m, first lap %.1f m (status %d)\n", record->GetTrackLength(),
                        record->GetLaps()[0].measuredLength, record->GetLaps()[0].status);
        Print("circuit maths (fastest, long G, 200 laps stretched)", circuitMs, plainCircuitMs);
        // If a lap was left as measured, Calculate did less than PlainCircuit and the ratio would
        // mean little, so the exit code says so. The times are printed all the same.
        if (stretched != static_cast<size_t>(kLaps)) result = 1;

        CRange* dampersAll = dampers->GetMarkerBlock()->GetAllRange();
        CChannel* velocity = dampers->FindChannel(CQualifiedName("Damper Vel FL"));
        const CMathEvalContext suspensionContext(velocity, dampersAll);
        std::vector<Samples> corners;
        for (const char* name : {"Damper Pos FL", "Damper Pos FR", "Damper Pos RL", "Damper Pos RR", "Damper Pos Front",
                                 "Damper Pos Rear"})
            corners.push_back(Read(dampersAll, name, "m"));
        std::vector<float> damper(corners[0].values.size()), slope(corners[0].values.size());
        const double suspensionMs = BestMilliseconds([&] { suspension->Calculate(suspensionContext); }, kRepeats);
        const double plainSuspensionMs = BestMilliseconds([&] { sink += PlainSuspension(corners, damper, slope); }, kRepeats);
        Print("suspension maths (six corners, 10 M samples in all)", suspensionMs, plainSuspensionMs);
        if (!velocity || velocity->GetStatus() != 0) result = 1;
        // Printing the sum keeps the plain loops' results in use, so the compiler cannot leave the
        // loops out.
        std::printf("(%g)\n", static_cast<double>(sink));
    }
    {
        BenchSession bench(folder, L"Drag");
        auto* drag = bench.Find<CDragMathsPlugin>(CDragMathsPlugin::kProgId);
        auto* clutch = bench.Find<CClutchSlipMathsPlugin>(CClutchSlipMathsPlugin::kProgId);
        // Null if either plugin is missing or the log does not open, so one test covers both.
        CDataLayer* run = drag && clutch ? Attach(bench.profile, folder + L"\\drag.ld") : nullptr;
        if (!run) {
            std::printf("could not open the drag run\n");
            return 1;
        }
        drag->SetAlignSplits(true);
        // Static because the markers are given the addresses of these values as user data, and
        // they must stay valid as long as the markers do.
        static const float kEnds[] = {18.288f, 100.584f};
        CDelvarProfile* analysis = bench.session->GetProfile();
        const tstring group = analysis->GetRuleGroupName(analysis->GetGroupName(ProfileGroup::Splits));
        CMarkerBlock* markers = run->GetMarkerBlock();
        const double times[] = {1.0e6, 3.0e6, 8.0e6};
        // Split 0 runs from 1 s to 3 s and split 1 from 3 s to 8 s. The end marker carries the
        // nominal distance; the start marker has none.
        for (int split = 0; split < 2; ++split) {
            auto made = std::make_unique<CMarker>(markers->GetOriginMarker(), times[split + 1], 0.0f);
            made->SetUserData(&kEnds[split]);
            CMarker* start =
                markers->AddMarker(L"Bench", std::make_unique<CMarker>(markers->GetOriginMarker(), times[split], 0.0f));
            CMarker* end = markers->AddMarker(L"Bench", std::move(made));
            run->GetRangeBlock()->AddRange(group, run->GetRangeBlock()->CreateRange(L"Split", start, end));
        }
        CRange* all = run->GetMarkerBlock()->GetAllRange();
        CChannel* distance = run->FindChannel(CQualifiedName("Corr Dist"));
        const CMathEvalContext dragContext(distance, all);
        const Samples speed = Read(all, "Ground Speed", "m/s"), g = Read(all, "G Force Long", "m/s/s");
        std::vector<float> v(speed.values.size()), a(v.size()), j(v.size()), d(v.size());
        float sink = 0.0f;
        const double dragMs = BestMilliseconds([&] { drag->Calculate(dragContext); }, kRepeats);
        const double plainDragMs = BestMilliseconds([&] { sink += PlainDrag(speed, g, v, a, j, d); }, kRepeats);
        Print("drag maths (launch correction, two splits aligned)", dragMs, plainDragMs);
        // Asked for as a display asks, the output is calculated once more.
        auto pull = [](CChannel* channel) {
            if (!channel) return;
            channel->Refresh(false);
            IDataArray* array = nullptr;
            // The data itself is not looked at: asking for it is what matters, and the reference
            // it came with is given back at once.
            if (channel->GetDataArray(nullptr, &array) == 0 && array) array->Release();
        };
        pull(distance);
        // (The benchmark carries no string table: statuses, not texts.)
        const auto* splits = dynamic_cast<const CDragStretchInfo*>(distance ? distance->GetAttachment() : nullptr);
        // Tested after the pull, so status and record are those the channel has once its data has
        // been asked for. Both splits have to be recorded.
        if (!distance || distance->GetStatus() != 0 || !splits || !splits->GetAligned() || splits->GetSplits().size() != 2) {
            std::printf("the run's distance was not aligned\n");
            result = 1;
        }

        CChannel* slip = run->FindChannel(CQualifiedName("Clutch Slip"));
        const CMathEvalContext clutchContext(slip, all);
        const Samples engine = Read(all, "Engine RPM", "rpm"), shaft = Read(all, "Drive Shaft Speed", "rpm"),
                      gear = Read(all, "Gear", "");
        std::vector<float> input(engine.values.size()), out(engine.values.size());
        const double clutchMs = BestMilliseconds([&] { clutch->Calculate(clutchContext); }, kRepeats);
        const double plainClutchMs = BestMilliseconds([&] { sink += PlainClutch(engine, shaft, gear, input, out); }, kRepeats);
        Print("clutch slip (input shaft speed and slip)", clutchMs, plainClutchMs);
        pull(slip);
        if (!slip || slip->GetStatus() != 0) {
            std::printf("no clutch slip\n");
            result = 1;
        }
        std::printf("(%g)\n", static_cast<double>(sink));
    }
    // The registry is a local of main, so the context must drop its address before it goes. Both
    // sessions have ended with their blocks by now.
    GetAppContext()->SetDataTypeRegistry(nullptr);
    return result;
}
