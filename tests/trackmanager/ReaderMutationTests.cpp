// Damaged copies of both track files fed to their readers: none may crash,
// hang or run away with memory, whatever counts and offsets they state.
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "Mutations.h"
#include "tracks/Track.h"
#include "trackmanager/TrackTrkV2File.h"
#include "trackmanager/TrackVP1File.h"

namespace {

using namespace std::string_literals;

// Counts and lengths at their limits, and the names the readers look for.
mutation::Format TrackFormat()
{
    mutation::Format format;
    format.maxSize = 1 << 14;
    format.tokens = {"\xFF\xFF\xFF\x7F"s, "\0\0\0\x80"s, "\xFF\xFF\xFF\xFF"s, "\0\0\0\0"s, "\xFF\x7F"s, "\0\x80"s,
                     "\xC8\0"s, "\x10\0\0\0"s, "SectionCategory"s, "PointData"s, "NumPoints"s, "Markers"s,
                     "\xBE\xEF\xDE\xAD"s, "\xF0\x9F\x98"s};
    return format;
}

template <class Importer>
void Read(const std::string& bytes)
{
    CTrack track(L"Mutated", nullptr);
    Importer importer;
    importer.SetTrack(&track);
    importer.ImportBytes(bytes);
}

} // namespace

TEST(TrackReaderMutations, VersionTwoFiles)
{
    mutation::Run("track-vt2", {ReadFileBytes(L"data\\golden\\spa.vt2")}, TrackFormat(), 1500,
                  mutation::FixtureFolder(L"track-vt2"), &Read<CTrackTrkV2Importer>);
}

TEST(TrackReaderMutations, OlderMapFiles)
{
    mutation::Run("track-vp1", {ReadFileBytes(L"data\\golden\\hill.vp1")}, TrackFormat(), 1500,
                  mutation::FixtureFolder(L"track-vp1"), &Read<CTrackVP1Importer>);
}
