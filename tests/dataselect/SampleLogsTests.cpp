// The sample logs the installation ships, opened in the program as a user
// opens them: each carries the channels the components' defaults look for
// (the track report's "Brake Status", "G Force Long" and "Throttle Pos", the
// mixture map's "Lambda", the suspension maths' "Susp Pos" corners, whose
// damper velocities the suspension histogram shows, the corrected speed's
// "Wheel Speed FL" and "FR", the drag tools' "Drive Shaft Speed"), with
// beacons named one by one, and every sample of
// them is one a car could log: within the range a GT car reaches and
// changing no faster than a car can.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "Installation.h"
#include "MessagePump.h"
#include "ProgramRoad.h"
#include "core/TextConversion.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"
#include "ValuesCells.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "dataselect/values/CursorValuesControl.h"
#include "dataselect/values/CursorValuesView.h"
#include "dataselect/values/ValuesTool.h"

namespace {

// Bounds a GT car on a circuit or a drag strip stays within, and the
// fastest each value can change (per second): braking and turning in take
// a tenth of a second at the least, a brake disc heats by a few hundred
// degrees in a stop, a damper moves at a metre a second at the most.
struct Plausible {
    const char* channel;
    float low, high;
    float fastestChange;
};

const Plausible kPlausible[] = {
    {"G Force Long", -2.0f, 1.5f, 40.0f},
    {"G Force Lat", -2.0f, 2.0f, 20.0f},
    {"Ground Speed", 0.0f, 300.0f, 70.0f},          // km/h
    {"Wheel Speed FL", 0.0f, 300.0f, 70.0f},
    {"Wheel Speed FR", 0.0f, 300.0f, 70.0f},
    {"Engine RPM", 500.0f, 9000.0f, 100000.0f},     // shifts drop it at once
    {"Throttle Pos", 0.0f, 100.0f, 1e6f},           // %
    {"Brake Status", 0.0f, 1.0f, 1e6f},
    {"Lambda", 0.6f, 1.6f, 1e6f},
    {"Brake Temp FL", 0.0f, 1000.0f, 300.0f},       // °C
    {"Brake Temp FR", 0.0f, 1000.0f, 300.0f},
    {"Susp Pos FL", 0.0f, 75.0f, 1000.0f},          // mm
    {"Susp Pos FR", 0.0f, 75.0f, 1000.0f},
    {"Susp Pos RL", 0.0f, 75.0f, 1000.0f},
    {"Susp Pos RR", 0.0f, 75.0f, 1000.0f},
    // rpm: the rear wheels at 72 m/s (0.33 m tyres) through a 3.9 final
    // drive turn it at 8,125; 11 m/s² of braking slows it by 1,241 a second.
    {"Drive Shaft Speed", 0.0f, 9000.0f, 3000.0f},
};

// Each log in a project of the kind it is for; the circuit and rally
// sessions' suspension maths make damper velocities of the corners.
// The sessions cross the line at the start of each of their eight timed
// laps and of the in lap.
struct SampleLog {
    const wchar_t* name;
    const wchar_t* profile;
    bool dampers;
    size_t beacons;
};
const SampleLog kSampleLogs[] = {
    {L"Brandmoor Practice 1", L"Circuit", true, 9},
    {L"Brandmoor Practice 2", L"Rally", true, 9},
    {L"Dragway Run 1", L"Drag", false, 0},
};

class SampleLogs : public ProgramRoad {
protected:
    // The log of the round, with its side file, where the open dialog
    // looks.
    bool PlaceLog(const std::wstring& name)
    {
        const std::wstring installed = InstalledFile(L"Sample Logs\\" + name);
        const std::string log = ReadFileBytes(installed + L".ld"), side = ReadFileBytes(installed + L".ldx");
        if (log.empty() || side.empty()) return false;
        logPath = logs.WriteFile(L"Spa 23-07.ld", log);
        logs.WriteFile(L"Spa 23-07.ldx", side);
        return true;
    }
};

// The whole log of the channel, sample by sample, as the program reads it.
std::vector<float> Samples(CChannel* channel, double& rate)
{
    std::vector<float> values;
    platform::ComPtr<IDataArray> array;
    if (channel->GetDataArray(nullptr, &array) != 0 || !array) return values;
    platform::ComPtr<IFloatDataArray> floats;
    platform::ComPtr<IIntDataArray> ints;
    rate = array->GetRate();
    const bool isFloat = SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)));
    if (!isFloat && FAILED(array->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&ints)))) return values;
    for (uint32_t i = 0; i < array->GetCount(); ++i) {
        float value = 0;
        int32_t whole = 0;
        if (isFloat ? floats->GetValue(i, value) : ints->GetValue(i, whole))
            values.push_back(isFloat ? value : static_cast<float>(whole));
    }
    return values;
}

} // namespace

TEST_F(SampleLogs, CarryTheChannelsTheDefaultsNameWithValuesACarCouldLog)
{
    for (const SampleLog& log : kSampleLogs) {
        SCOPED_TRACE(ToUtf8(log.name));
        CloseProgram();
        ASSERT_TRUE(PlaceLog(log.name)) << "the installation has no such sample log";
        ASSERT_NE(NewProject(log.profile, 1200, 900), nullptr);
        ASSERT_TRUE(OpenLogThroughDialog(L""));
        for (const Plausible& expected : kPlausible) {
            SCOPED_TRACE(expected.channel);
            CChannel* channel = MainChannel(expected.channel);
            ASSERT_NE(channel, nullptr) << "the log lacks the channel";
            double rate = 0;
            const std::vector<float> values = Samples(channel, rate);
            ASSERT_GT(values.size(), 100u);
            ASSERT_GT(rate, 0.0);
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            EXPECT_GE(*low, expected.low);
            EXPECT_LE(*high, expected.high);
            float fastest = 0;
            size_t at = 0;
            for (size_t i = 1; i < values.size(); ++i) {
                const float change = std::fabs(values[i] - values[i - 1]) * static_cast<float>(rate);
                if (change > fastest) fastest = change, at = i;
            }
            EXPECT_LE(fastest, expected.fastestChange) << "at sample " << at << ": " << values[at - 1] << " to " << values[at];
        }
        // The side file's beacons, each named as a beacon inserted by hand.
        CDataLayer* layer = MainLayer();
        ASSERT_NE(layer, nullptr);
        std::vector<std::wstring> names;
        if (CMarkerGroup* beacons = layer->GetMarkerBlock()->FindGroup(L"Beacons"))
            for (CMarker* beacon : beacons->GetMarkers()) names.push_back(beacon->GetName());
        ASSERT_EQ(names.size(), log.beacons);
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], L"Manual." + std::to_wstring(i + 1));
        // The suspension maths turn the corners' positions into the damper
        // velocities the suspension histogram shows.
        if (!log.dampers) continue;
        for (const char* velocity : {"Damper Vel FL", "Damper Vel FR", "Damper Vel RL", "Damper Vel RR"})
            EXPECT_TRUE(PumpUntil([&] { return MainChannel(velocity) != nullptr; })) << "no " << velocity;
    }
}

// The Values window at the first cursor of a rally stage (its start) shows
// what the log holds there: a value a car could log, of the samples around
// the cursor, not one read from beyond the range's edge.
TEST_F(SampleLogs, TheRallyStagesFirstCursorShowsTheLogsSamplesThere)
{
    ASSERT_TRUE(PlaceLog(L"Brandmoor Practice 1"));
    CDelvarSession* session = NewProject(L"Rally", 1280, 900);
    ASSERT_NE(session, nullptr);
    auto* tool = dynamic_cast<CValuesTool*>(session->GetProfile()->GetValuesWindow());
    ASSERT_NE(tool, nullptr);
    CCursorValuesControl* values = tool->GetControl();
    SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kValuesWindow, 0), 0);
    ASSERT_TRUE(OpenLogThroughDialog(L""));
    HWND list = values->GetView()->GetList();
    ASSERT_TRUE(PumpUntil([&] { return values->GetColumns().size() == 2 && RowOf(list, L"Susp Pos FL [mm]") >= 0; }));
    PumpUntilQuiet();
    CRange* stage = values->GetColumns()[1].range;
    ASSERT_NE(stage, nullptr);
    double cursor = 0;
    ASSERT_TRUE(values->GetCursorMarker()->GetAbsoluteTime(cursor));
    EXPECT_EQ(cursor, stage->GetStartTime());
    const struct {
        const char* channel;
        const wchar_t* row;
        float low, high;
    } cases[] = {
        {"G Force Long", L"G Force Long [G]", -2.0f, 1.5f},
        {"Susp Pos FL", L"Susp Pos FL [mm]", 0.0f, 75.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        CChannel* channel = MainChannel(c.channel);
        ASSERT_NE(channel, nullptr);
        double rate = 0;
        const std::vector<float> samples = Samples(channel, rate);
        const size_t before = static_cast<size_t>(std::floor(cursor * 1e-6 * rate));
        ASSERT_LT(before + 1, samples.size());
        const std::wstring shown = Cell(list, RowOf(list, c.row), 1);
        const double value = std::wcstod(shown.c_str(), nullptr);
        EXPECT_GE(value, c.low) << ToUtf8(shown);
        EXPECT_LE(value, c.high) << ToUtf8(shown);
        // The sample before the cursor, the one after or a value between.
        const auto [low, high] = std::minmax(samples[before], samples[before + 1]);
        EXPECT_GE(value, low - 0.01) << ToUtf8(shown) << " after sample " << before;
        EXPECT_LE(value, high + 0.01) << ToUtf8(shown) << " after sample " << before;
    }
}
