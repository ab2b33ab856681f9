#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "FloatArrays.h"
#include "LapLog.h"
#include "core/TextConversion.h"
#include "data/DataTypes.h"
#include "platform/com/ComPtr.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

constexpr double kPi = 3.14159265358979;

// What the generator makes of a lap over an open track of the curvature.
struct BuiltSteps {
    bool built = false;
    std::vector<int> steps;
    std::vector<float> headings;
    int dx = 0;
    int dy = 0;
    float covered = 0.0f;
};

BuiltSteps BuildOpenSteps(const CLatGLapData& lap, float curvature = 0.0f)
{
    CTrack track(L"Open", nullptr);
    track.SetClosed(false);
    track.SetCurvature(curvature);
    CTrackGenParams params(&track);
    BuiltSteps built;
    built.built =
        CLatGTrackGenerator().BuildSteps(params, lap, built.steps, built.headings, built.dx, built.dy, built.covered);
    return built;
}

// A lap driven at a constant speed along a path given by its curvature
// (1/m, positive turning left on screen) at each distance; lateral
// acceleration is v * v * curvature. Sampled at 20 Hz, with a few samples
// past the end of the lap.
class SyntheticLap {
public:
    SyntheticLap(double length, double speed, const std::function<double(double)>& curvature, double rate = 20.0)
    {
        const double step = speed / rate;
        const int count = static_cast<int>(std::ceil(length / step)) + 6;
        std::vector<float> g(count), d(count);
        for (int i = 0; i < count; ++i) {
            const double s = step * i;
            d[i] = static_cast<float>(s);
            g[i] = static_cast<float>(speed * speed * curvature(std::fmod(s, length)));
        }
        m_g = MakeFloatArray(rate, g);
        m_d = MakeFloatArray(rate, d);
        data.lateralG = m_g.Get();
        data.distance = m_d.Get();
        data.startTime = 0.0;
        data.endTime = std::round(length / speed * rate) / rate * 1e6;
    }
    CLatGLapData data;

private:
    platform::ComPtr<IFloatDataArray> m_g, m_d;
};

double Metres(LONG units) { return units / 10000.0; }

// Distance of a point (m) from a circle.
double OffCircle(double x, double y, double cx, double cy, double r) { return std::fabs(std::hypot(x - cx, y - cy) - r); }

// 25 m/s at 20 Hz: samples 1.25 m apart. Radii are chosen so that bends
// hold whole samples.
constexpr double kSample = 1.25;
double RadiusOfSamples(int samplesPerTurn) { return kSample * samplesPerTurn / (2 * kPi); }

// A stadium: straights of 200 m at y = 0 and y = -2r, bends of radius r
// (about 50 m); the lap starts in the middle of the bottom straight heading
// along +x.
constexpr double kStraight = 200.0;
const double kBendLength = kSample * 126;
const double kBend = kBendLength / kPi;
const double kStadiumLength = 2 * kStraight + 2 * kBendLength;
double StadiumCurvature(double s)
{
    const double bend = kBendLength;
    if (s < 100.0) return 0.0;
    if (s < 100.0 + bend) return 1.0 / kBend;
    if (s < 300.0 + bend) return 0.0;
    if (s < 300.0 + 2 * bend) return 1.0 / kBend;
    return 0.0;
}
double OffStadium(double x, double y)
{
    const double cx = std::clamp(x, -100.0, 100.0);
    return std::fabs(std::hypot(x - cx, y + kBend) - kBend);
}

struct CircuitTrack {
    CTrack track{L"Synthetic", nullptr};
    CTrackGenParams params{&track};
    CircuitTrack()
    {
        params.SetClosedCircuitProfile(true);
        params.SetDetectTrackType(true);
    }
};

TEST(GeneratorTest, SteadyTurnTurnsByAccelerationOverSpeed)
{
    // 10 m/s/s at 20 m/s every 0.1 s: 2 m steps of 0.05 rad, 0.06 with curvature 0.2.
    for (float curvature : {0.0f, 0.2f}) {
        std::vector<float> g(12, 10.0f), d(12);
        for (int i = 0; i < 12; ++i) d[i] = 2.0f * i;
        auto lateral = MakeFloatArray(10.0, g), distance = MakeFloatArray(10.0, d);
        CLatGLapData lap{lateral.Get(), distance.Get(), 0.0, 1e6, L""};
        const BuiltSteps built = BuildOpenSteps(lap, curvature);
        ASSERT_TRUE(built.built);
        ASSERT_EQ(built.steps.size(), 9u);
        const float perStep = curvature == 0.0f ? 0.05f : 0.06f;
        for (size_t k = 0; k < built.headings.size(); ++k) {
            EXPECT_EQ(built.steps[k], 20000);
            EXPECT_NEAR(built.headings[k], perStep * (k + 1), 1e-4f) << k;
        }
        EXPECT_FLOAT_EQ(built.covered, 20.0f);
        EXPECT_EQ(built.dx, 0);
    }
}

TEST(GeneratorTest, ShortMovesAndWeakAccelerationLeaveHeading)
{
    // Half a metre a sample: two samples make a step. Only the middle of the
    // lap turns; elsewhere the acceleration is under 2 % of the peak.
    std::vector<float> g(41, 0.1f), d(41);
    for (int i = 0; i < 41; ++i) d[i] = 0.5f * i;
    g[20] = g[21] = 10.0f;
    auto lateral = MakeFloatArray(10.0, g), distance = MakeFloatArray(10.0, d);
    CLatGLapData lap{lateral.Get(), distance.Get(), 0.0, 4e6, L""};
    const BuiltSteps built = BuildOpenSteps(lap);
    ASSERT_TRUE(built.built);
    ASSERT_EQ(built.steps.size(), 19u);
    EXPECT_EQ(built.steps[0], 10000);
    const std::vector<float>& headings = built.headings;
    int turning = 0;
    for (size_t k = 0; k < headings.size(); ++k) turning += (k == 0 ? headings[0] : headings[k] - headings[k - 1]) != 0.0f;
    EXPECT_EQ(turning, 1);

    // Standing still: no steps at all.
    auto still = MakeFloatArray(10.0, std::vector<float>(41, 0.0f));
    lap.distance = still.Get();
    const BuiltSteps standing = BuildOpenSteps(lap);
    ASSERT_TRUE(standing.built);
    EXPECT_TRUE(standing.steps.empty());
}

TEST(GeneratorTest, ClosingSpreadsTheMissOverTheTurns)
{
    // 51 headings with 50 changes ending at 6.0 rad.
    std::vector<float> headings;
    for (int k = 0; k <= 50; ++k) headings.push_back(6.0f * k / 50);
    headings.insert(headings.begin() + 10, headings[10]);   // a straight step changes nothing
    CLatGTrackGenerator::CloseHeadings(headings, 50, false);
    EXPECT_NEAR(headings.back(), 6.2831855f, 1e-5f);
    EXPECT_NEAR(headings[1] - 6.0f / 50, 0.005663f, 1e-5f);
    EXPECT_EQ(headings[10], headings[11]);
    CLatGTrackGenerator::CloseHeadings(headings, 50, true);
    EXPECT_NEAR(headings.back(), 0.0f, 1e-5f);
}

struct CircleCase {
    double direction;   // +1 left turns, -1 right turns
    bool clockwise;
};

class CircleTest : public testing::TestWithParam<CircleCase> {};

TEST_P(CircleTest, ClosedLoopLiesOnTheCircle)
{
    const double radius = RadiusOfSamples(500), speed = 25.0, sign = GetParam().direction;
    SyntheticLap lap(2 * kPi * radius, speed, [&](double) { return sign / radius; });
    CircuitTrack circuit;
    ASSERT_TRUE(CLatGTrackGenerator().GenerateTrack(circuit.params, lap.data));
    CTrack& track = circuit.track;
    EXPECT_TRUE(track.IsClosed());
    EXPECT_FALSE(track.IsXOver());
    EXPECT_EQ(track.IsClockwise(), GetParam().clockwise);
    EXPECT_NEAR(track.GetLength(), 2 * kPi * radius, 1.5);
    const CTrackPointList& points = track.GetPoints();
    ASSERT_GT(points.size(), 400u);
    EXPECT_NEAR(points.back().GetHeading(), sign * 2 * kPi, 1e-4);
    // Turning left on screen (y down) from +x: the centre lies at -y.
    double worst = 0.0;
    for (const CTrackPoint& p : points) worst = std::max(worst, OffCircle(Metres(p.x), Metres(p.y), 0.0, -sign * radius, radius));
    EXPECT_LT(worst, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Directions, CircleTest, testing::Values(CircleCase{1.0, false}, CircleCase{-1.0, true}));

TEST(GeneratorTest, StadiumTrackAndSections)
{
    SyntheticLap lap(kStadiumLength, 25.0, StadiumCurvature);
    CircuitTrack circuit;
    CLatGTrackGenerator generator;
    ASSERT_TRUE(generator.GenerateTrack(circuit.params, lap.data));
    CTrack& track = circuit.track;
    EXPECT_TRUE(track.IsClosed());
    EXPECT_FALSE(track.IsXOver());
    double worst = 0.0;
    for (const CTrackPoint& p : track.GetPoints()) worst = std::max(worst, OffStadium(Metres(p.x), Metres(p.y)));
    EXPECT_LT(worst, 2.0);

    ASSERT_TRUE(generator.GenerateSections(circuit.params, lap.data));
    ASSERT_TRUE(generator.GenerateSections(circuit.params, lap.data));
    ASSERT_EQ(track.GetSectionCategories().size(), 1u);
    CTrackSectionCat* category = track.GetDefaultSectionCategory();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetName(), L"Default");
    EXPECT_EQ(category->GetSectionTypes(), (tstring_list{L"Straights", L"Corners"}));
    // Bends end where the geometry says, within the five-sample window.
    const double bend = kBendLength;
    struct Expected {
        const wchar_t* name;
        const wchar_t* type;
        double end;
    };
    const Expected expected[] = {{L"Str 0-1", L"Straights", 100.0},
                                 {L"Turn 1", L"Corners", 100.0 + bend},
                                 {L"Str 1-2", L"Straights", 300.0 + bend},
                                 {L"Turn 2", L"Corners", 300.0 + 2 * bend}};
    const auto sections = category->GetSections();
    ASSERT_EQ(sections.size(), std::size(expected));
    for (size_t k = 0; k < sections.size(); ++k) {
        EXPECT_EQ(sections[k]->GetName(), expected[k].name);
        EXPECT_TRUE(sections[k]->HasType(expected[k].type)) << k;
        ASSERT_NE(sections[k]->GetEndMarker(), nullptr);
        EXPECT_NEAR(sections[k]->GetEndMarker()->GetPosition(), expected[k].end, 5 * kSample) << k;
    }
    // The first straight runs across the line from the last bend.
    EXPECT_EQ(sections[0]->GetStartMarker(), sections[3]->GetEndMarker());
    EXPECT_TRUE(sections[0]->Contains(0.0f));
}

// A closed lap of one kind all round (here no bend reaches the threshold)
// is one section: the whole lap, not one that starts where it ends.
TEST(GeneratorTest, OneKindAllRoundIsOneSectionOfTheWholeLap)
{
    SyntheticLap lap(kStadiumLength, 25.0, StadiumCurvature);
    CircuitTrack circuit;
    CLatGTrackGenerator generator;
    ASSERT_TRUE(generator.GenerateTrack(circuit.params, lap.data));
    ASSERT_TRUE(circuit.track.IsClosed());
    circuit.params.SetCornerThreshold(100.0f);
    ASSERT_TRUE(generator.GenerateSections(circuit.params, lap.data));
    CTrackSectionCat* category = circuit.track.GetDefaultSectionCategory();
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->GetSections().size(), 1u);
    CTrackSection* only = category->GetSections()[0];
    EXPECT_EQ(only->GetName(), L"Str 0-1");
    EXPECT_NEAR(only->GetLength(), circuit.track.GetLength(), 5 * kSample);
    for (double at : {1.0, kStadiumLength / 2, kStadiumLength - 10})
        EXPECT_TRUE(only->Contains(static_cast<float>(at))) << at;
}

TEST(GeneratorTest, FigureOfEightIsACrossover)
{
    const double circle = kSample * 400, radius = circle / (2 * kPi);
    SyntheticLap lap(2 * circle, 25.0, [&](double s) { return s < circle ? 1.0 / radius : -1.0 / radius; });
    CircuitTrack circuit;
    ASSERT_TRUE(CLatGTrackGenerator().GenerateTrack(circuit.params, lap.data));
    CTrack& track = circuit.track;
    EXPECT_TRUE(track.IsClosed());
    EXPECT_TRUE(track.IsXOver());
    EXPECT_NEAR(track.GetPoints().back().GetHeading(), 0.0, 1e-4);
    double worst = 0.0;
    for (const CTrackPoint& p : track.GetPoints()) {
        const double x = Metres(p.x), y = Metres(p.y);
        worst = std::max(worst, std::min(OffCircle(x, y, 0.0, -radius, radius), OffCircle(x, y, 0.0, radius, radius)));
    }
    EXPECT_LT(worst, 2.0);
}

TEST(GeneratorTest, VenueTypeOverridesTheHeadings)
{
    SyntheticLap lap(2 * kPi * 100.0, 25.0, [](double) { return -0.01; });
    lap.data.venueType = L"Cross Over";
    CircuitTrack circuit;
    ASSERT_TRUE(CLatGTrackGenerator().GenerateTrack(circuit.params, lap.data));
    EXPECT_TRUE(circuit.track.IsClosed());
    EXPECT_TRUE(circuit.track.IsXOver());
    EXPECT_TRUE(circuit.track.IsClockwise());
}

}  // namespace

namespace {

// A steady left turn: 25 m/s on a 100 m radius, 20 Hz, 30 s logged.
class RangeGeneratorTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<float> g(600, 6.25f), d(600);
        for (int i = 0; i < 600; ++i) d[i] = 1.25f * i;
        lateral = g;
        distance = d;
    }
    std::vector<float> lateral, distance;
    CLapLog log{0.0, 25e6};
    CTrack track{L"Range", nullptr};
    CTrackGenParams params{&track};
};

TEST_F(RangeGeneratorTest, LapChannelsInSIMakeTheMap)
{
    log.Add("G Force Lat", 20.0, lateral, log.PerSecondSquared());
    log.Add("Corr Dist (Unstretched)", 20.0, distance, log.Metres());
    tstring error = L"old";
    EXPECT_FALSE(CLatGTrackGenerator().GenerateTrack(params, log.FreeRange(), &error));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(track.HasNoMap());
    ASSERT_TRUE(CLatGTrackGenerator().GenerateTrack(params, log.Lap(), &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FLOAT_EQ(track.GetLength(), 625.0f);
    EXPECT_EQ(track.GetPoints().size(), 500u);
}

// Only a lap of a group the range rules fill is a lap: the same span as a
// range of no group or of the user's own group makes neither a map nor
// sections, says nothing and leaves the track as it was.
TEST_F(RangeGeneratorTest, RangesOtherThanLapsGenerateNothing)
{
    log.Add("G Force Lat", 20.0, lateral, log.PerSecondSquared());
    log.Add("Corr Dist (Unstretched)", 20.0, distance, log.Metres());
    track.SetLength(700.0f);
    const size_t settings = track.GetGenerateParams().GetAttributes().size();
    for (CRange* range : {log.FreeRange(), log.UserRange(), static_cast<CRange*>(nullptr)}) {
        SCOPED_TRACE(range ? ToUtf8(range->GetName()) : "none");
        tstring error = L"old";
        EXPECT_FALSE(CLatGTrackGenerator().GenerateTrack(params, range, &error));
        EXPECT_TRUE(error.empty());
        error = L"old";
        EXPECT_FALSE(CLatGTrackGenerator().GenerateSections(params, range, &error));
        EXPECT_TRUE(error.empty());
        EXPECT_TRUE(track.HasNoMap());
        EXPECT_TRUE(track.GetSectionCategories().empty());
        EXPECT_FLOAT_EQ(track.GetLength(), 700.0f);
        EXPECT_EQ(track.GetGenerateParams().GetAttributes().size(), settings);
    }
    EXPECT_TRUE(CLatGTrackGenerator().GenerateTrack(params, log.Lap(), nullptr));
    EXPECT_TRUE(CLatGTrackGenerator().GenerateSections(params, log.Lap(), nullptr));
}

TEST_F(RangeGeneratorTest, MissingAndUnconvertibleChannelsAreReported)
{
    log.Add("Corr Dist (Unstretched)", 20.0, distance, nullptr);
    tstring error;
    EXPECT_FALSE(CLatGTrackGenerator().GenerateTrack(params, log.Lap(), &error));
    EXPECT_EQ(error, L"Could not convert channel data for the 'Corr Dist (Unstretched)' channel to SI\r\n"
                     L"Track generation failed. Could not get data for the 'G Force Lat' channel.\r\n"
                     L"Track generation failed. Could not get data for the 'Corr Dist (Unstretched)' channel.");
    log.Add("G Force Lat", 20.0, lateral, log.PerSecondSquared());
    EXPECT_FALSE(CLatGTrackGenerator().GenerateSections(params, log.Lap(), &error));
    EXPECT_EQ(error, L"Could not convert channel data for the 'Corr Dist (Unstretched)' channel to SI\r\n"
                     L"Sections generation failed. Could not get data for the 'Corr Dist (Unstretched)' channel.");
    EXPECT_TRUE(track.GetSectionCategories().empty());
}

}  // namespace

namespace {

TEST_F(RangeGeneratorTest, ThresholdFromThePeakOfTheLap)
{
    // The peak is -15 inside the lap; 30 after its end does not count.
    lateral[100] = -15.0f;
    lateral[590] = 30.0f;
    params.SetThresholdFromPeak(log.Lap());
    EXPECT_FLOAT_EQ(params.GetCornerThreshold(), 7.84f);   // no channel yet: 19.6 m/s/s
    log.Add("G Force Lat", 20.0, lateral, log.PerSecondSquared());
    params.SetThresholdFromPeak(log.Lap());
    EXPECT_FLOAT_EQ(params.GetCornerThreshold(), 6.0f);

    // Logged in g: the peak is taken in m/s/s.
    IUnit* g = log.PerSecondSquared()->GetQuantity()->AddUnit(L"g", "g", L"g");
    g->SetConversion(1.0f / 9.80665f, 0.0f);
    std::vector<float> inG(600, 0.5f);
    inG[10] = 1.5f;
    log.Add("G In g", 20.0, inG, g);
    EXPECT_NEAR(GetPeakLateralG(log.Lap()->FindChannel(L"G In g"), log.Lap()), 1.5f * 9.80665f, 1e-3f);
}

}  // namespace
