/*
 * Builds the sessions that the built-in maths tests run on and reads their results back. A test
 * describes a log with LogChannel, Attach writes it to a temporary folder and opens it, AddRange
 * lists laps or splits in its layer, and OutputValues fetches the samples that ExpectSamples
 * compares with a table. Outputs keep what they have calculated, so Recalculate belongs between a
 * change of ranges or settings and the next reading. The session puts its own type registry into
 * the global application context and clears it at the end, so two sessions must not be alive at
 * once.
 */
#pragma once
// An analysis session of one kind whose internal maths hold the kind's
// built-in plug-ins, over a project that knows one track ("Test Circuit",
// 3000 m), with logs built by the tests and units of the shipped symbols
// that the plug-ins read and write.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "LdTestFile.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/IDataArray.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathPlugin.h"
#include "tracks/Track.h"

// Stands for a sample that is not valid. ExpectSamples compares it exactly, so tables and outputs
// have to use this very value; it lies far outside what the logs can produce.
constexpr float kInvalid = -1.0e30f;

// One row of the lap table: measured is in metres before stretching, and status 0 means that the
// lap was stretched.
struct ExpectedLap {
    const wchar_t* name;
    float measured;
    int status;
};
// One row of the split table, in metres; start and end count from the start of the run.
struct ExpectedSplit {
    float start, end, measured;
};

// Knows the one track of the tests.
class TrackProject : public CProject {
public:
    // Returns null for a null name and for other tracks. The project keeps ownership of the track,
    // so the pointer is good only as long as the project lives.
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* name) override
    {
        return name && std::wstring(name) == L"Test Circuit" ? track.get() : nullptr;
    }
    std::unique_ptr<CTrack> track = [] {
        auto made = std::make_unique<CTrack>(L"Test Circuit", nullptr);
        made->GetDetails().SetFloat("TrackLength", 3000.0f);
        return made;
    }();
};

// A scale is the number of units in one SI unit: 1 m/s is 3.6 km/h, so 10 m/s is shown as 36. The
// offset is zero throughout.
inline IQuantityMgr* BuiltinMathsUnits()
{
    IQuantityMgr* manager = nullptr;
    CreateQuantityMgr(&manager);
    struct UnitDef {
        const char* symbol;
        float scale;
    };
    auto add = [manager](const char* symbol, const wchar_t* name, const char* si, std::initializer_list<UnitDef> units) {
        IQuantity* quantity = manager->AddQuantity(symbol, name, si);
        EXPECT_NE(quantity, nullptr) << symbol;
        for (const UnitDef& def : units) {
            // A unit the quantity already has is reused and only given its scale, so that no
            // symbol is added twice.
            IUnit* unit = quantity ? quantity->FindUnit(def.symbol) : nullptr;
            if (!unit && quantity) unit = quantity->AddUnit(FromUtf8(def.symbol), def.symbol, FromUtf8(def.symbol));
            if (unit) unit->SetConversion(def.scale, 0.0f);
        }
    };
    add("", L"None", "", {{"", 1.0f}});
    add("m", L"Length", "m", {{"m", 1.0f}, {"mm", 1000.0f}, {"ft", 3.2808399f}, {"in", 39.370079f}});
    add("m/s", L"Speed", "m.s-1", {{"m/s", 1.0f}, {"km/h", 3.6f}, {"mph", 2.2369363f}, {"mm/s", 1000.0f}, {"in/s", 39.370079f}});
    add("m/s/s", L"Acceleration", "m.s-2", {{"m/s/s", 1.0f}});
    add("rad/s", L"Rotation", "s-1", {{"rad/s", 1.0f}, {"rpm", 9.5492966f}});
    add("%", L"Ratio", "", {{"%", 1.0f}});
    return manager;
}

// The exponent is the number of decimals in the raw words: with 2, a word of 1829 means 18.29. The
// rate is in samples per second.
inline LdTestChannel LogChannel(int16_t id, const char* name, const char* unit, int16_t rate, int16_t exponent,
                                const std::vector<int16_t>& samples)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.unit = unit;
    channel.rate = rate;
    channel.exponent = exponent;
    channel.samples = samples;
    return channel;
}

class BuiltinMathsSession {
public:
    BuiltinMathsSession(const TempFolder& folder, const wchar_t* kind)
    {
        // The context gets a plain pointer to a member of this object, before the session is
        // created. The destructor has to take it back.
        GetAppContext()->SetDataTypeRegistry(&m_registry);
        project = platform::MakeComObject<TrackProject>();
        project->SetProfileName(kind);
        // The project lives inside the given folder, so a second session over the same folder
        // finds the files the first one saved.
        project->SetPath(tpath(folder.File(L"Spa\\Project.vxlprj")));
        session = platform::MakeComObject<CDelvarSession>();
        session->Initialise(project.Get(), nullptr);
        profile = session->GetChannelProfile(true);
        profile->SetQuantityMgr(BuiltinMathsUnits());
        // The profile registered its plug-ins before these units were given.
        CMathBlock* maths = Maths();
        for (int i = 0; maths && i < maths->GetPlugins().GetCount(); ++i)
            static_cast<CMathPlugin*>(maths->GetPlugins().GetItem(i))->Register();
        CDelvarProfile* analysis = session->GetProfile();
        // Group names are filled in only where the profile has none, so the ranges added by the
        // tests have a named group to go into.
        if (analysis->GetLapGroupName().empty()) analysis->SetGroupName(ProfileGroup::Ranges, L"Laps");
        if (analysis->GetGroupName(ProfileGroup::Splits).empty()) analysis->SetGroupName(ProfileGroup::Splits, L"Splits");
    }
    ~BuiltinMathsSession()
    {
        // The order matters: the session goes first because it was initialised with the project,
        // then waiting messages are handled while the project still exists. The registry leaves
        // the context last, just before the member itself is destroyed.
        session = nullptr;
        PumpMessages();
        project = nullptr;
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }

    CMathBlock* Maths() { return session->GetInternalMaths()->GetMathBlock(); }
    // Gives null both when no plug-in has this id and when the one found is of another class.
    template <class Plugin>
    Plugin* Find(const char* progId)
    {
        return dynamic_cast<Plugin*>(Maths()->FindPlugin(progId));
    }

    // The log written and attached; its default layer.
    CDataLayer* Attach(const TempFolder& folder, const wchar_t* name, const LdTestLog& log)
    {
        auto* item = OpenLogInto(profile, folder.WriteFile(name, LdTestFile(log).Bytes()));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed opening is
        // reported here and the caller gets null. The empty name asks for the default layer.
        EXPECT_NE(nullptr, item);
        return item && item->GetDataSource() ? item->GetDataSource()->GetLayer(tstring()) : nullptr;
    }

    // A range of the layer between two times (microseconds), listed in the
    // group.
    static CRange* AddRange(CDataLayer* layer, const tstring& group, const wchar_t* name, double start, double end,
                            bool trusted)
    {
        CMarkerBlock* markers = layer->GetMarkerBlock();
        CMarker* origin = markers->GetOriginMarker();
        // Both markers are placed relative to the origin marker, so start and end are each times
        // from the origin and the end is not a length.
        CMarker* first = markers->AddMarker(L"Test", std::make_unique<CMarker>(origin, start, 0.0f));
        CMarker* last = markers->AddMarker(L"Test", std::make_unique<CMarker>(origin, end, 0.0f));
        std::unique_ptr<CRange> range = layer->GetRangeBlock()->CreateRange(name, first, last);
        if (trusted) range->SetFlags(CRange::kTrusted);
        // The range block takes ownership; the returned pointer is only borrowed, for callers that
        // still want to change the markers.
        return layer->GetRangeBlock()->AddRange(group, std::move(range));
    }

    static CChannel* Output(CDataLayer* layer, const char* name) { return layer->FindChannel(CQualifiedName(name)); }

    // Every maths output of every log calculates again.
    void Recalculate()
    {
        for (CSessionChannelProfile::CLoggedItem* item : profile->GetAttachedLogs()) {
            CChannelBlock* block = item->GetDataSource()->GetLayer(tstring())->GetMathsChannelBlock();
            // Maths blocks can be nested, so they are gathered into one flat list first. A log
            // without a maths block leaves the list empty and is passed over.
            std::vector<CChannelBlock*> blocks;
            if (block) block->CollectBlocks(blocks);
            for (CChannelBlock* each : blocks)
                for (auto& [id, channel] : each->GetChannelMap()) channel->Refresh(false);
        }
    }

    // Declared first and so destroyed last, after the pointers to the project and session.
    CDataTypeRegistry m_registry;
    platform::ComPtr<TrackProject> project;
    platform::ComPtr<CDelvarSession> session;
    CSessionChannelProfile* profile = nullptr;
};

// The samples of an output, kInvalid where not valid; its status too.
inline std::vector<float> OutputValues(CChannel* channel, int* status = nullptr)
{
    std::vector<float> values;
    IDataArray* array = nullptr;
    // A null channel gives status -1 and no samples, so a missing output can be passed in without
    // a check.
    const int result = channel ? channel->GetDataArray(nullptr, &array) : -1;
    if (status) *status = result;
    if (!array) return values;
    IFloatDataArray* floats = nullptr;
    // QueryInterface hands out a reference of its own, so the float view and the array are each
    // released once.
    if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) {
        for (uint32_t i = 0; i < floats->GetCount(); ++i) {
            float v = 0.0f;
            values.push_back(floats->GetValue(i, v) ? v : kInvalid);
        }
        floats->Release();
    }
    array->Release();
    return values;
}

// Sample by sample within a relative tolerance (the log reader's scaling and
// the unit conversions round differently from the script).
inline void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance,
                          const char* what)
{
    // The ASSERT leaves only this function, so the calling test goes on after a size mismatch. At
    // most five differing samples are reported.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    int reported = 0;
    for (size_t i = 0; i < expected.size() && reported < 5; ++i) {
        // An invalid sample must be matched by an invalid one. Otherwise the tolerance scales with
        // the expected value but never below 1: at 1e-5 a distance of 3000 may be off by 0.03, a
        // speed of 0.5 by 0.00001.
        const bool same = expected[i] == kInvalid
                              ? actual[i] == kInvalid
                              : std::fabs(actual[i] - expected[i]) <= tolerance * std::max(1.0f, std::fabs(expected[i]));
        if (!same) {
            ADD_FAILURE() << what << " sample " << i << ": " << actual[i] << " expected " << expected[i];
            ++reported;
        }
    }
}
