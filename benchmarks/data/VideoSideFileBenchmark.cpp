// Opening a log whose side file lists 50 videos (real clips on a local
// drive) beside opening the same log with no side file, and with a side
// file that lists no video, in one run. The durations are read only when
// asked for, so the goal is at most 1.2 times. The openings take turns, so
// that the machine's load falls on all alike. The parts of the difference
// follow: parsing the side file alone and building the 50 videos' model
// alone. A last line times the first lookup by time, which reads every
// duration. Prints the times and the ratios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BestTime.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "VideoClip.h"
#include "core/AppContext.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "core/xml/XmlFile.h"
#include "data/markers/Marker.h"
#include "data/video/VideoBlock.h"

namespace {

constexpr int kVideos = 50;
// Rounds, not repeats in a row: each round times every case once.
constexpr int kRepeats = 200;

// Replaces an existing file. A short write counts as a failure, and the handle is closed either
// way.
bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    ::CloseHandle(file);
    return ok;
}

// One channel of 6000 samples at 10 Hz, so 600 s, rising from 0 to 299 and starting again. The log
// is small, which keeps the side file's share of the opening time visible.
std::string Log()
{
    LdTestLog log;
    LdTestChannel speed;
    speed.id = 1;
    speed.name = "Speed";
    speed.rate = 10;
    for (int i = 0; i < 6000; ++i) speed.samples.push_back(static_cast<int16_t>(i % 300));
    log.channels = {speed};
    return LdTestFile(log).Bytes();
}

}  // namespace

int main()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    // The context is given the address of a local object, so it is reset to null before main
    // returns.
    GetAppContext()->SetDataTypeRegistry(&registry);
    CChannelProfile profile;
    profile.SetQuantityMgr(LdTestUnits().Release());
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"video_benchmark";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // The three logs hold the same bytes and differ only in the .ldx file beside them: none for
    // plain, one without videos for unlisted, one with all the videos for listed. Differences in
    // opening time therefore come from the side file.
    const std::wstring plain = folder + L"\\plain.ld";
    const std::wstring listed = folder + L"\\listed.ld";
    const std::wstring unlisted = folder + L"\\unlisted.ld";
    const std::string log = Log();
    if (!WriteBytes(plain, log) || !WriteBytes(listed, log) || !WriteBytes(unlisted, log)) return 1;
    const std::string bare = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LDXFile Version=\"1.5\">\n</LDXFile>\n";
    if (!WriteBytes(folder + L"\\unlisted.ldx", bare)) return 1;

    // Keeps the clip objects alive through all timings, since the side file and the model refer to
    // their paths.
    std::vector<std::unique_ptr<VideoClip>> clips;
    std::string side = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LDXFile Version=\"1.5\">\n  <Videos>\n";
    for (int i = 0; i < kVideos; ++i) {
        clips.push_back(std::make_unique<VideoClip>(folder + L"\\clip" + std::to_wstring(i) + L".avi", 32, 24, 10, 10));
        char line[512];
        // Each view gets one source, with origins a million apart: view 3 starts at 3000000, and
        // the last, view 49, at 49000000, which still fits an int.
        std::snprintf(line, sizeof line, "    <View Name=\"View %d\">\n      <Source FileName=\"%ls\" TimeOrigin=\"%d.000000\"/>\n    </View>\n",
                      i, clips.back()->Path().c_str(), i * 1000000);
        side += line;
    }
    side += "  </Videos>\n</LDXFile>\n";
    if (!WriteBytes(folder + L"\\listed.ldx", side)) return 1;

    // Each call opens into a new source and also destroys it, so the times include the teardown. A
    // failed open is only printed and the run goes on.
    auto open = [&](const std::wstring& path, bool lookup) {
        CDataSource source;
        source.SetProfile(&profile);
        if (!source.Open(path, 0x0C, profile.GetQuantityMgr(), nullptr)) std::printf("open failed\n");
        // Asks for a time just past each view's origin, 3000001.0 for view 3, so that every video
        // is looked up once.
        if (lookup)
            for (int i = 0; i < kVideos; ++i)
                source.GetVideoBlock()->FindSourceAtTime(L"View " + std::to_wstring(i), i * 1000000.0 + 1.0);
    };
    const double one = BestMilliseconds([&] { ReadVideoDuration(clips[0]->Path()); }, 3);
    std::printf("%-52s %10.3f ms\n", "one duration read", one);
    // Larger than any real time, so the first round replaces each of them.
    double without = 1e300, bareSide = 1e300, with = 1e300, parse = 1e300, model = 1e300;
    const std::wstring listedSide = folder + L"\\listed.ldx";
    for (int round = 0; round < kRepeats; ++round) {
        // One timing per case and round, with the minimum kept here: a slow spell of the machine
        // hits all the cases instead of spoiling one.
        without = std::min(without, BestMilliseconds([&] { open(plain, false); }, 1));
        bareSide = std::min(bareSide, BestMilliseconds([&] { open(unlisted, false); }, 1));
        with = std::min(with, BestMilliseconds([&] { open(listed, false); }, 1));
        // Freeing the document is part of the time, as the tree would otherwise pile up over the
        // rounds.
        parse = std::min(parse, BestMilliseconds([&] { xmlFreeDoc(LoadXmlFile(listedSide)); }, 1));
        // Builds the same view names, paths and origins as the side file, but without a log or
        // XML. The source is local to the lambda, so freeing the model is timed too.
        model = std::min(model, BestMilliseconds([&] {
            CDataSource source;
            for (int i = 0; i < kVideos; ++i) {
                auto video = std::make_unique<CVideoSource>();
                // Name and origin are set before the move, after which video is empty.
                video->SetFileName(clips[static_cast<size_t>(i)]->Path());
                video->GetTimeOrigin()->SetTime(i * 1000000.0);
                source.GetVideoBlock()->AddView(L"View " + std::to_wstring(i))->AddSource(std::move(video));
            }
        }, 1));
    }
    // Few repeats are enough here, because reading the durations outweighs the noise of a single
    // opening.
    const double read = BestMilliseconds([&] { open(listed, true); }, 3);
    std::printf("%-52s %10.3f ms\n", "open, no side file", without);
    // The ratios to the plain log hold the whole cost of a side file, the one to bareSide only
    // that of listing videos. With 10, 11 and 12 ms for none, bare and listed they print 1.10,
    // 1.20 and 1.09.
    std::printf("%-52s %10.3f ms %9.2fx\n", "open, side file listing no video", bareSide, bareSide / without);
    std::printf("%-52s %10.3f ms %9.2fx\n", "open, side file with 50 videos", with, with / without);
    std::printf("%-52s %10.3f ms %9.2fx\n", "  (beside the side file listing no video)", with, with / bareSide);
    std::printf("%-52s %10.3f ms\n", "  read and parse the side file alone", parse);
    std::printf("%-52s %10.3f ms\n", "  build and free the 50 videos' model alone", model);
    std::printf("%-52s %10.3f ms %9.2fx\n", "open and look up all 50 (durations read)", read, read / without);
    // The clips lie in the folder and go first, since RemoveDirectoryW removes only an empty one.
    clips.clear();
    ::DeleteFileW((folder + L"\\listed.ldx").c_str());
    ::DeleteFileW(plain.c_str());
    ::DeleteFileW(listed.c_str());
    ::DeleteFileW((folder + L"\\unlisted.ldx").c_str());
    ::DeleteFileW(unlisted.c_str());
    ::RemoveDirectoryW(folder.c_str());
    GetAppContext()->SetDataTypeRegistry(nullptr);
    // The ratios do not affect the exit code; a missed goal shows only in the printed lines.
    return 0;
}
