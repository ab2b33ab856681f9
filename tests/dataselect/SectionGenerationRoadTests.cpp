// A sample log opened in a Circuit project whose track has no map yet: the
// track and its sections are made from the log's fastest lap as it opens.
// Generate Sections... of the track editor, accepted with what its dialog
// proposes, makes the same sections from the same lap, so that the time
// reports made before and after agree.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <vector>

#include "FileBytes.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "interfaces/plugin/IProject.h"
#include "tracks/Track.h"
#include "tracks/TrackGenerate.h"
#include "tracks/TrackSections.h"

namespace {

class SectionGenerationRoad : public ProgramRoad {
protected:
    void SetUp() override
    {
        ProgramRoad::SetUp();
        // The first sample log, with its side file.
        for (const wchar_t* extension : {L".ld", L".ldx"})
            logs.WriteFile(std::wstring(L"Brandmoor Practice 1") + extension,
                           ReadFileBytes(InstalledFile(std::wstring(L"Sample Logs\\Brandmoor Practice 1") + extension)));
        logPath = logs.File(L"Brandmoor Practice 1.ld");
    }
};

// Where the sections of the track's "Default" category start, in metres
// round the track.
std::vector<float> SectionStarts(CTrack* track)
{
    std::vector<float> starts;
    CTrackSectionCat* category = track ? track->FindSectionCategory(L"Default") : nullptr;
    if (!category) return starts;
    for (CTrackSection* section : category->GetSections())
        starts.push_back(section->GetStartMarker() ? section->GetStartMarker()->GetPosition() : -1.0f);
    return starts;
}

} // namespace

TEST_F(SectionGenerationRoad, GenerateSectionsWithTheDialogsProposalMakesTheSectionsTheLogWasOpenedWith)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog(L"Lap 7"));
    auto* profile = dynamic_cast<CDelvarTrackProfile*>(session->GetProfile());
    ASSERT_NE(profile, nullptr);
    CRange* main = profile->GetFirstRange();
    ASSERT_NE(main, nullptr);
    tstring name;
    ASSERT_TRUE(profile->GetTrackName(main->GetDataSource(), name));
    auto* track = dynamic_cast<CTrack*>(session->GetProject()->OpenTrack(name.c_str()));
    ASSERT_NE(track, nullptr);
    const std::vector<float> opened = SectionStarts(track);
    ASSERT_GT(opened.size(), 2u) << "no sections made as the log opened";

    ITrackGenerate* generate = profile->CreateTrackGenerate(main->GetDataSource());
    ASSERT_NE(generate, nullptr);
    generate->SetTrack(track);
    bool accepted = false;
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Generate Sections");
        accepted = dialog && modal::ClickAndClose(dialog, IDOK);
    });
    wchar_t category[64] = {};
    const int generated = generate->GenerateSections(nullptr, category, 64);
    user.join();
    generate->Release();
    ASSERT_TRUE(accepted);
    ASSERT_EQ(generated, 1);
    const std::vector<float> again = SectionStarts(track);
    ASSERT_EQ(again.size(), opened.size());
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_NEAR(again[i], opened[i], 0.01) << "section " << i;
}
