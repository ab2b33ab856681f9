// The track editor's generators: the lap each kind generates from in logs
// built here, what the editor is told without one, the section category's
// name in a short buffer, and the lateral-G settings of the analysis.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LdTestFile.h"
#include "AnalysisTestSupport.h"
#include "FileBytes.h"
#include "LapLogTest.h"
#include "LogFileTestSupport.h"
#include "TempFolder.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/TrackGenerate.h"
#include "core/TextConversion.h"
#include "core/chunks/ChunkFile.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"

namespace {

// Stages between beacons, as laps are.
std::string RallyProfile(const char* stageGroup)
{
    std::string text = kLapProfile;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"Circuit\"", "\"Rally\""},
                                   {"CircuitGroups", "RallyGroups"}, {"Ranges=\"Laps\"", std::string("Ranges=\"") + stageGroup + "\""},
                                   {"Name=\"Laps\"", "Name=\"Stages\""}})
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

class TrackGenerateTest : public LapEditsTest {
protected:
    // The laps of a log with logged beacons at the times (s), those whose
    // numbers are given (1 first) trusted.
    CDataSource* OpenLog(const std::vector<double>& beacons, const std::vector<int>& trusted)
    {
        CDataLayer* layer = OpenLapLog(beacons);
        CDataSource* source = layer ? layer->GetDataSource() : nullptr;
        CRangeGroup* laps = FindLapGroup(profile.get(), source);
        for (int number : trusted)
            if (laps && number - 1 < static_cast<int>(laps->GetRanges().size()))
                laps->GetRanges()[static_cast<size_t>(number - 1)]->SetFlags(CRange::kTrusted);
        return source;
    }
    // The profile read again from the text.
    void Reload(const wchar_t* kind, const std::string& text)
    {
        std::unique_ptr<CDelvarProfile> made = CDelvarProfile::Create(kind);
        profile.reset(dynamic_cast<CDelvarTrackProfile*>(made.release()));
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(profile->Initialise(nullptr, m_folder.WriteFile(L"Profile.xml", text)));
    }
};

struct GeneratorDeleter {
    void operator()(ITrackGenerate* generate) const { generate->Release(); }
};
using Generator = std::unique_ptr<ITrackGenerate, GeneratorDeleter>;

} // namespace

// Laps of 10, 30, 30 and 25 s (the first from the log's start).
TEST_F(TrackGenerateTest, ACircuitGeneratesFromTheFastestTrustedLapTheEarlierOfEqualOnes)
{
    const struct Case {
        std::vector<int> trusted;
        const wchar_t* source;   // none: no trusted lap
    } cases[] = {
        {{2, 3}, L"Lap 2"},        // a tie: the earlier
        {{3, 2}, L"Lap 2"},        // trusted in another order, the same
        {{2, 3, 4}, L"Lap 4"},     // the shortest trusted
        {{}, nullptr},             // the shortest lap (1) is not trusted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.trusted));
        CDataSource* source = OpenLog({10, 40, 70, 95}, c.trusted);
        ASSERT_NE(source, nullptr);
        Generator generate(profile->CreateTrackGenerate(source));
        ASSERT_NE(generate, nullptr);   // even without a trusted lap
        auto* circuit = dynamic_cast<CCircuitTrackGenerate*>(generate.get());
        ASSERT_NE(circuit, nullptr);
        if (c.source) {
            ASSERT_NE(circuit->GetSourceRange(), nullptr);
            EXPECT_EQ(circuit->GetSourceRange()->GetName(), c.source);
        } else {
            EXPECT_EQ(circuit->GetSourceRange(), nullptr);
            EXPECT_EQ(generate->GetDistanceQuantity(), 2);
            EXPECT_EQ(generate->GetDistanceUnits(), nullptr);
            // Nothing to generate from, and no track yet.
            EXPECT_EQ(generate->Generate(), 0);
        }
        EXPECT_TRUE(generate->IsClosedTrack());
        EXPECT_EQ(generate->GetHelpId(), 17);
        EXPECT_EQ(generate->GenerateTrack(nullptr), 0);   // no track given
    }
    EXPECT_EQ(profile->CreateTrackGenerate(nullptr), nullptr);
}

TEST_F(TrackGenerateTest, ARallyGeneratesFromTheFirstStageOfItsStageGroupOnly)
{
    Reload(L"Rally", RallyProfile("Stages"));
    CDataSource* source = OpenLog({10, 40}, {});
    ASSERT_NE(source, nullptr);
    Generator generate(profile->CreateTrackGenerate(source));
    ASSERT_NE(generate, nullptr);
    auto* rally = dynamic_cast<CRallyTrackGenerate*>(generate.get());
    ASSERT_NE(rally, nullptr);
    ASSERT_NE(rally->GetSourceRange(), nullptr);
    EXPECT_EQ(rally->GetSourceRange()->GetName(), L"Lap 1");   // the first stage keeps the rule's range name
    // Open stages: no sections, so the editor offers neither sections nor
    // their options.
    EXPECT_FALSE(generate->IsClosedTrack());
    wchar_t name[8] = L"x";
    EXPECT_EQ(generate->GenerateSections(nullptr, name, 8), 0);
    EXPECT_STREQ(name, L"x");
    EXPECT_EQ(generate->GetHelpId(), 25);

    // A log without a group of the profile's stage group name gives none.
    Reload(L"Rally", RallyProfile("Specials"));
    CDataSource* other = OpenLog({10}, {});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(profile->CreateTrackGenerate(other), nullptr);
}

TEST(TrackGenerateBuffer, TheCategoryNameIsCutToTheBufferAndEnded)
{
    const struct Case {
        int size;
        const wchar_t* expected;
    } cases[] = {{1, L""}, {3, L"De"}, {8, L"Default"}, {20, L"Default"}};
    for (const Case& c : cases) {
        wchar_t buffer[20];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        CopyCategoryName(L"Default", buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.size;
        EXPECT_EQ(buffer[c.size < 20 ? c.size : 19], c.size < 20 ? L'#' : L'\0') << "nothing past the buffer";
    }
    wchar_t untouched[2] = {L'#', L'#'};
    CopyCategoryName(L"Default", untouched, 0);
    EXPECT_EQ(untouched[0], L'#');
}

// The analysis keeps the lateral-G channel only when it is not the default
// (in any case) and the inversion only when set.
TEST(LatGTrackGenChunk, KeepsOnlyWhatDiffersFromTheDefaults)
{
    TempFolder scratch;
    const struct Case {
        const wchar_t* channel;
        bool inverted;
        const char* written;   // the chunk as written
    } cases[] = {
        {L"G FORCE LAT", false, "<LatGTrackGen/>"},
        {L"Lat Accel", false, R"(<LatGTrackGen LateralGChannel="Lat Accel"/>)"},
        {L"G Force Lat", true, R"(<LatGTrackGen InverseLateralG="1"/>)"},
    };
    for (const Case& c : cases) {
        const std::wstring path = scratch.File(L"analysis.xml");
        CDelvarCircuitProfile saving;
        saving.SetLateralGChannel(c.channel);
        saving.SetLateralGInverted(c.inverted);
        {
            IChunkWriter* root = nullptr;
            ASSERT_TRUE(CreateChunkFile(path, root));
            IChunkWriter* analysis = root->CreateChild("Analysis");
            saving.SaveSettings(analysis);
            root->Release();
        }
        const std::string text = ReadBytes(path);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        CDelvarRallyProfile loading;
        IChunkReader* root = nullptr;
        tstring error;
        ASSERT_TRUE(OpenChunkFile(path, root, &error)) << ToUtf8(error);
        loading.LoadSettings(root->GetFirstChild());
        root->Release();
        EXPECT_EQ(loading.GetLateralGChannel(), std::wstring(c.channel) == L"G FORCE LAT" ? L"G Force Lat" : c.channel);
        EXPECT_EQ(loading.IsLateralGInverted(), c.inverted);
    }
}
