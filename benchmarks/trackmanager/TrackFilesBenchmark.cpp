// Times, in one run, the track manager opening and saving a track of 8,000
// map points and 200 sections (a .vt2 file of about 190 KB), beside the
// plainest read and write of the same bytes: one ReadFile into a reused
// buffer, and one CreateFile, WriteFile and CloseHandle.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "BestTime.h"
#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"
#include "trackmanager/TrackOperations.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

// A circular track is built in memory and saved once, so that a real file exists before the timing
// starts. A plain read of that file gives the size that the later reads and the plain write are
// held to. The opens, plain reads and saves all feed one ok flag, which ends up in the printed
// line and the exit code. The plain write reuses the bytes that the plain reads left in the shared
// buffer, so it has to come after them.
constexpr int kPoints = 8000;
constexpr int kSections = 200;
constexpr int kRepeats = 15;

// The track is a circle of radius 800 cut into 8,000 chords of about 0.63 each. The length is the
// distance at the last point, so the chord that would close the circle is not in it.
void BuildTrack(CTrack& track)
{
    CTrackPointList points;
    double distance = 0.0, px = 800.0, py = 0.0;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kPoints;
        const double x = 800.0 * std::cos(a), y = -800.0 * std::sin(a);
        if (i > 0) distance += std::hypot(x - px, y - py);
        // Coordinates are stored as integers scaled by 10,000, so 800.0 becomes 8,000,000, well
        // within a LONG. y is negated when the point is made, and the minus in atan2 undoes that
        // for the heading: point 1 lies straight "up" from point 0 and gets about pi/2.
        points.emplace_back(POINT{std::lround(x * 1e4), std::lround(y * 1e4)}, static_cast<float>(distance),
                            static_cast<float>(std::atan2(-(y - py), x - px)));
        px = x;
        py = y;
    }
    track.SetLength(static_cast<float>(distance));
    track.SetPoints(points);
    auto category = std::make_unique<CTrackSectionCat>(L"Default");
    category->BeginUpdate();
    category->AddSectionType(L"Corners");
    category->AddSectionType(L"Straights");
    std::vector<CTrackMarker*> markers;
    for (int k = 0; k < kSections; ++k) {
        // The category owns the marker; the raw pointer is kept because the sections below refer
        // to their markers by address.
        markers.push_back(category->AddMarker(std::make_unique<CTrackMarker>(
            L"Marker (" + std::to_wstring(k + 1) + L")", static_cast<float>(distance * k / kSections))));
    }
    for (int k = 0; k < kSections; ++k) {
        // The modulo closes the ring: the last section, k = 199, runs from marker 199 back to
        // marker 0. Sections therefore share their end markers.
        auto section = std::make_unique<CTrackSection>(L"Section (" + std::to_wstring(k + 1) + L")", markers[k],
                                                       markers[(k + 1) % kSections]);
        section->AddType(k % 2 ? L"Corners" : L"Straights");
        category->AddSection(std::move(section));
    }
    category->EndUpdate();
    track.AddSectionCategory(std::move(category));
}

std::wstring TempFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    std::wstring folder = std::wstring(path) + L"trackfiles_benchmark";
    // The result is ignored on purpose of reuse: a folder left by an earlier run makes this call
    // fail, and the files are then written into it.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Reads at most buffer.size() bytes and returns how many arrived. A file that cannot be opened
// gives 0, which the caller's comparison with the first size turns into a failure.
size_t ReadPlain(const std::wstring& path, std::vector<char>& buffer)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr);
    CloseHandle(file);
    return read;
}

void WritePlain(const std::wstring& path, const std::vector<char>& bytes, size_t size)
{
    // CREATE_ALWAYS empties an existing file, so each repeat writes the whole content again.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int main()
{
    platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope> libraries;
    const std::wstring folder = TempFolder();
    CTrack track(L"Bench", nullptr);
    BuildTrack(track);
    track.SetFolder(folder.c_str());
    tstring error;
    if (!SaveTrackFiles(&track, error)) {
        std::printf("save failed\n");
        return 1;
    }
    const std::wstring path = folder + L"\\Bench.vt2";
    const std::wstring plainPath = folder + L"\\Plain.vt2";
    std::vector<char> buffer(1 << 20);
    const size_t size = ReadPlain(path, buffer);

    bool ok = true;
    const double open = BestMilliseconds([&] {
        CTrack* read = OpenTrackFile(path.c_str(), nullptr);
        ok = ok && read && read->GetPoints().size() == kPoints && read->GetSectionCategories()[0]->GetSections().size() == kSections;
        // The delete is inside the timed body, so the open time also covers the checks and freeing
        // the track.
        delete read;
    }, kRepeats);
    const double plainRead = BestMilliseconds([&] { ok = ok && ReadPlain(path, buffer) == size; }, kRepeats);
    const double save = BestMilliseconds([&] { ok = ok && SaveTrackFiles(&track, error); }, kRepeats);
    const double plainWrite = BestMilliseconds([&] { WritePlain(plainPath, buffer, size); }, kRepeats);

    std::printf("track of %d points and %d sections, file %zu bytes%s\n", kPoints, kSections, size, ok ? "" : " (FAILED)");
    std::printf("OpenTrack  %8.3f ms   plain read  %8.3f ms   ratio %6.1f\n", open, plainRead, open / plainRead);
    std::printf("SaveTrack  %8.3f ms   plain write %8.3f ms   ratio %6.1f\n", save, plainWrite, save / plainWrite);
    DeleteFileW(path.c_str());
    DeleteFileW(plainPath.c_str());
    // A folder can only be removed when empty, so both files are deleted first.
    RemoveDirectoryW(folder.c_str());
    return ok ? 0 : 1;
}
