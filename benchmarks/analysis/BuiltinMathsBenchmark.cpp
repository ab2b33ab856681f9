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

constexpr int kRate = 1000;
constexpr int kSamples = 10000000;
constexpr int kLaps = 200;
constexpr int kLapSamples = kSamples / kLaps;
constexpr int kCorners = 6;
constexpr int kRepeats = 3;
constexpr float kTrackLength = 3010.0f;

class TrackProject : public CProject {
public:
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t*) override { return track.get(); }
    std::unique_ptr<CTrack> track = [] {
        auto made = std::make_unique<CTrack>(L"Bench", nullptr);
        made->GetDetails().SetFloat("TrackLength", kTrackLength);
        return made;
    }();
};

IQuantityMgr* Units()
{
    IQuantityMgr* manager = nullptr;
    CreateQuantityMgr(&manager);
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
    return manager;
}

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
        const int inLap = i % kLapSamples;
        const bool braking = inLap >= 20000 && inLap < 22000;
        const bool locked = inLap >= 20500 && inLap < 20800;
        fl[i] = static_cast<int16_t>(locked ? 1000 : 6000 + (i * 37) % 200);
        fr[i] = static_cast<int16_t>(locked ? 900 : 6000 + (i * 53) % 200);
        g[i] = static_cast<int16_t>(braking ? -900 : 0);
    }
    LdTestLog log;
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
        std::vector<int16_t> position(kSamples / kCorners);
        for (size_t i = 0; i < position.size(); ++i)
            position[i] = static_cast<int16_t>(300 * std::sin(i * 0.01 + corner));
        log.channels.push_back(Channel(static_cast<int16_t>(corner + 1), names[corner], "mm", 1, std::move(position)));
    }
    return log;
}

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
    if (CDefaultMathsPlugin::ReadInputArray(range, CQualifiedName(name), unit, &array, error) != 0) return samples;
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    array->GetBuffer(&values, &flags, &count);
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
    const size_t n = fl.values.size();
    const float dt = 1.0f / kRate;
    for (size_t i = 0; i < n; ++i) {
        v[i] = std::max(fl.values[i], fr.values[i]);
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
                float c = std::max(v[i - 1] + (gi + gPrevious) * dt / 2.0f, 0.0f);
                if (c - v[i] > 0.5f) v[i] = c; else start = i;
            }
        } else if (braking) {
            braking = false;
            const float slope = (v[i] - v[i - 1]) / static_cast<float>(i - start);
            for (size_t j = start; j < i; ++j) v[j] += static_cast<float>(j - start) * slope;
        }
        gPrevious = gi;
    }
    double total = 0.0;
    d[0] = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        total += valid[i] ? static_cast<double>(v[i]) * dt : 0.0;
        d[i] = static_cast<float>(total);
    }
    float offset = 0.0f;
    size_t done = 0;
    for (int lap = 0; lap < kLaps; ++lap) {
        const size_t first = static_cast<size_t>(lap) * kLapSamples + 1;
        const size_t last = std::min(first + kLapSamples, n - 1);
        for (; done <= last; ++done) d[done] += offset;
        const float d0 = d[first - 1];
        const float factor = kTrackLength / (d[last - 1] - d0);
        const float old = d[last];
        for (size_t i = first + 1; i <= last; ++i) d[i] = d0 + (d[i] - d0) * factor;
        offset += d[last] - old;
    }
    for (; done < n; ++done) d[done] += offset;
    return d[n - 1];
}

// One corner: the position times the ratio, then the least-squares slope
// over the filter window.
float PlainSuspension(const std::vector<Samples>& corners, std::vector<float>& damper, std::vector<float>& velocity)
{
    const int points = PointsForTimeInterval(0.08f, kRate);
    const int half = points / 2;
    double skk = 0.0;
    for (int k = -half; k <= half; ++k) skk += static_cast<double>(k) * k;
    std::vector<double> weights(points);
    for (int k = 0; k < points; ++k) weights[k] = (k - half) / (skk / kRate);
    float sum = 0.0f;
    for (const Samples& corner : corners) {
        const size_t n = corner.values.size();
        for (size_t i = 0; i < n; ++i) damper[i] = 0.5f * corner.values[i];
        for (size_t i = half; i + half < n; ++i) {
            double slope = 0.0;
            for (int k = 0; k < points; ++k) slope += weights[k] * damper[i - half + k];
            velocity[i] = static_cast<float>(slope);
        }
        sum += velocity[n / 2];
    }
    return sum;
}

CDataLayer* Attach(CSessionChannelProfile* profile, const std::wstring& path)
{
    auto* item = new CSessionChannelProfile::CLoggedItem(path, nullptr);
    if (!item->Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0)) {
        delete item;
        return nullptr;
    }
    profile->AddItem(item);
    return item->GetDataSource()->GetLayer(tstring());
}

void AddLaps(CDelvarSession* session, CDataLayer* layer)
{
    const tstring group = session->GetProfile()->GetLapGroupName();
    CMarkerBlock* markers = layer->GetMarkerBlock();
    for (int lap = 0; lap < kLaps; ++lap) {
        auto* start = new CMarker(markers->GetOriginMarker(), 1e6 * lap * kLapSamples / kRate, 0.0f);
        auto* end = new CMarker(markers->GetOriginMarker(), 1e6 * (lap + 1) * kLapSamples / kRate, 0.0f);
        markers->AddMarker(L"Bench", start);
        markers->AddMarker(L"Bench", end);
        CRange* range = layer->GetRangeBlock()->CreateRange(L"Lap", start, end);
        range->SetFlags(CRange::kTrusted);
        layer->GetRangeBlock()->AddRange(group, range);
    }
}

void Print(const char* what, double calculateMs, double plainMs)
{
    std::printf("%-60s %10.1f ms %10.1f ms %8.2fx\n", what, calculateMs, plainMs, calculateMs / plainMs);
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    GetAppContext()->SetDataTypeRegistry(&registry);
    const std::wstring folder = BenchmarkFolder(L"vexlo-builtinmaths-benchmark");
    if (!WriteFileBytes(folder + L"\\circuit.ld", LdTestFile(CircuitLog()).Bytes()) ||
        !WriteFileBytes(folder + L"\\suspension.ld", LdTestFile(SuspensionLog()).Bytes())) {
        std::printf("could not write into %ls\n", folder.c_str());
        return 1;
    }
    int result = 0;
    {
        auto project = platform::MakeComObject<TrackProject>();
        project->SetProfileName(L"Circuit");
        project->SetPath(tpath(folder + L"\\Bench\\Project.vxlprj"));
        auto session = platform::MakeComObject<CDelvarSession>();
        session->Initialise(project.Get(), nullptr);
        CSessionChannelProfile* profile = session->GetChannelProfile(true);
        profile->SetQuantityMgr(Units());
        CDelvarProfile* analysis = session->GetProfile();
        if (analysis->GetLapGroupName().empty()) analysis->SetGroupName(ProfileGroup::Ranges, L"Laps");
        CMathBlock* maths = session->GetInternalMaths()->GetMathBlock();
        auto* circuit = dynamic_cast<CCircuitMathsPlugin*>(maths->FindPlugin(CCircuitMathsPlugin::kProgId));
        auto* suspension = dynamic_cast<CSuspensionMathsPlugin*>(maths->FindPlugin(CSuspensionMathsPlugin::kProgId));
        if (!circuit || !suspension) {
            std::printf("the session has no built-in maths\n");
            return 1;
        }
        circuit->Register();
        suspension->Register();
        circuit->SetLongGCorrection(true);
        suspension->SetMotionRatios(0.5f, 0.5f);
        CDataLayer* laps = Attach(profile, folder + L"\\circuit.ld");
        CDataLayer* dampers = Attach(profile, folder + L"\\suspension.ld");
        if (!laps || !dampers) {
            std::printf("could not open the logs\n");
            return 1;
        }
        AddLaps(session.Get(), laps);

        CRange* all = laps->GetMarkerBlock()->GetAllRange();
        CChannel* output = laps->FindChannel(CQualifiedName("Corr Dist"));
        const CMathEvalContext circuitContext(output, all);
        const Samples fl = Read(all, "Wheel Speed FL", "m/s"), fr = Read(all, "Wheel Speed FR", "m/s"),
                      g = Read(all, "G Force Long", "m/s/s");
        std::vector<float> v(fl.values.size()), d(fl.values.size());
        std::vector<BYTE> valid(fl.values.size());
        float sink = 0.0f;
        const double circuitMs = BestMilliseconds([&] { circuit->Calculate(circuitContext); }, kRepeats);
        const double plainCircuitMs = BestMilliseconds([&] { sink += PlainCircuit(fl, fr, g, v, valid, d); }, kRepeats);
        const auto* record = dynamic_cast<const CCircuitStretchInfo*>(output ? output->GetAttachment() : nullptr);
        const size_t stretched = record ? std::count_if(record->GetLaps().begin(), record->GetLaps().end(),
                                                        [](const CCircuitStretchInfo::Lap& lap) { return lap.stretched; })
                                        : 0;
        std::printf("%d samples at %d Hz, %d laps of which %d stretched\n", static_cast<int>(fl.values.size()), kRate,
                    kLaps, static_cast<int>(stretched));
        Print("circuit maths (fastest, long G, 200 laps stretched)", circuitMs, plainCircuitMs);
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
        std::printf("(%g)\n", static_cast<double>(sink));
        session = nullptr;
        project = nullptr;
    }
    GetAppContext()->SetDataTypeRegistry(nullptr);
    return result;
}
