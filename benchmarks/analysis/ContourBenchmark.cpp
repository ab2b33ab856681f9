// Times, in one run, the contour channels colouring a 10-million-sample lap
// by three channels (the first channel's hidden bands let the next decide)
// beside a plain loop over the same samples: the band of each value by
// arithmetic, the first visible one chosen, and a stretch recorded wherever
// it changes, into reused storage. The data and band scales are fetched
// once before timing, as a map keeps them between renders. Then the notes
// of a track report on a 50,000-point track: the value changes of one
// channel (about a hundred) alone, and with the largest value of another
// in each of 20 sections, made and placed on the map by a render.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkFiles.h"
#include "BestTime.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/AppContext.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "display/bands/ManagedBandAxis.h"
#include "tracks/Track.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr int kRate = 1000;
constexpr int kSamples = 10000000;
// Also the last value of the distance channel, so the log covers the track once.
constexpr double kMetres = 12000;
constexpr int kRepeats = 3;
constexpr int kTrackPoints = 50000;
constexpr const char* kNames[3] = {"Speed", "Throttle", "Brake"};
constexpr int kSections = 20;
constexpr wchar_t kSectionGroup[] = L"Bench Sections";

// Volatile, so the store has to happen and the plain loop that feeds it cannot be optimised away.
volatile double g_sink;

// One wave takes 2 pi * period samples: a period of 7000 repeats about every 44,000 samples, some
// 227 times in the log. Values run from 100 to 1900. Different periods make the three channels
// change band at different places.
LdTestChannel Wave(int16_t id, const char* name, double period)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.rate = kRate;
    channel.samples.resize(kSamples);
    for (int i = 0; i < kSamples; ++i)
        channel.samples[static_cast<size_t>(i)] = static_cast<int16_t>(1000 + 900 * std::sin(i / period));
    return channel;
}

// A value that steps up every 99,000 samples: about a hundred changes.
LdTestChannel Steps()
{
    LdTestChannel channel;
    channel.id = 4;
    channel.name = "Gear";
    channel.rate = kRate;
    channel.samples.resize(kSamples);
    // The last sample gives 9,999,999 / 99,000 = 101, so the value steps 101 times.
    for (int i = 0; i < kSamples; ++i) channel.samples[static_cast<size_t>(i)] = static_cast<int16_t>(i / 99000);
    return channel;
}

LdTestChannel Distance()
{
    LdTestChannel channel;
    channel.id = 9;
    channel.name = "Corr Dist";
    channel.unit = "m";
    channel.rate = kRate;
    // Samples are stored in half metres. The end value, 24,000, still fits 16 bits, where thirds
    // of a metre (36,000) would not. One stored step lasts about 417 samples, so many neighbouring
    // samples share a distance.
    channel.divisor = 2;
    channel.samples.resize(kSamples);
    for (int i = 0; i < kSamples; ++i)
        channel.samples[static_cast<size_t>(i)] = static_cast<int16_t>(2.0 * kMetres * i / (kSamples - 1));
    return channel;
}

// A lap of the log's first track length in a group of laps, divided into
// equal sections, each a range of one group of its layer; the lap.
CRange* DivideIntoSections(CDataLayer* layer, CRange* log)
{
    CRangeBlock* block = layer->GetRangeBlock();
    // Owns the markers while the ranges are built on bare pointers to them. Growing the vector
    // moves the unique_ptrs, not the markers, so those pointers stay good.
    std::vector<std::unique_ptr<CMarker>> markers;
    CMarker* base = markers.emplace_back(log->GetStartMarker()->CreateChildAtDistance(0.0f)).get();
    CMarker* finish = markers.emplace_back(base->CreateChildAtDistance(static_cast<float>(kMetres))).get();
    CRange* lap = block->GetOrCreateRangeGroup(L"Bench Laps")->AddRange(std::make_unique<CRange>(base, finish, L"Lap 1"));
    CRangeGroup* group = block->GetOrCreateRangeGroup(kSectionGroup);
    const float length = static_cast<float>(kMetres) / kSections;
    for (int k = 0; k < kSections; ++k) {
        // Sections are 600 m long but kept 1 m clear of their edges: S1 covers 1 to 599 m and S2
        // 601 to 1199 m, so neighbours share no point.
        CMarker* start = markers.emplace_back(base->CreateChildAtDistance(k * length + 1.0f)).get();
        CMarker* end = markers.emplace_back(base->CreateChildAtDistance((k + 1) * length - 1.0f)).get();
        group->AddRange(std::make_unique<CRange>(start, end, L"S" + std::to_wstring(k + 1)));
    }
    // Ownership passes to the marker block here. Without it the markers would be destroyed on
    // return, while the lap and the sections still point to them.
    block->GetMarkerBlock()->GetOrCreateGroup(kSectionGroup)->AddMarkers(std::move(markers), false);
    return lap;
}

// Holds a reference to the array and the pointer borrowed from it. There is no destructor, so
// whatever Open returns has to go to Close.
struct Buffer {
    IFloatDataArray* array = nullptr;
    float* values = nullptr;
    uint32_t count = 0;
};

Buffer Open(CChannel* channel, CRange* range)
{
    Buffer buffer;
    buffer.array = GetFloatDataArray(channel, range);
    // A channel without an array leaves the pointer null and the count 0, which Close accepts.
    if (buffer.array) buffer.array->GetBuffer(&buffer.values, nullptr, &buffer.count);
    return buffer;
}

void Close(Buffer& buffer)
{
    if (!buffer.array) return;
    // The buffer is handed back before the reference is released. The count in the struct is left
    // alone, so it can still be printed afterwards.
    buffer.array->SetModified(buffer.values, 0);
    buffer.array->Release();
}

} // namespace

int main()
{
    CDataTypeRegistry registry;
    GetAppContext()->SetDataTypeRegistry(&registry);
    CChannelProfile profile;
    profile.SetQuantityMgr(LdTestUnits().Release());
    const std::wstring log = BenchmarkFolder(L"vexlo-contour-benchmark") + L"\\contour.ld";
    {
        // The block frees the five channels, 100 MB of samples, before anything is timed.
        LdTestLog test;
        test.venue = "Ridge";
        test.channels = {Wave(1, kNames[0], 7000.0), Wave(2, kNames[1], 3100.0), Wave(3, kNames[2], 1900.0), Steps(), Distance()};
        if (!WriteFileBytes(log, LdTestFile(test).Bytes())) {
            std::printf("could not write %ls\n", log.c_str());
            return 1;
        }
    }
    int result = 1;
    {
        CDataSource source;
        source.SetProfile(&profile);
        // A failed open makes the layer null, and the lap, the distances and built follow from
        // that, so the failure ends in the message at the bottom.
        CDataLayer* layer = source.Open(log, 0x0C, profile.GetQuantityMgr(), nullptr) ? source.GetLayer(L"") : nullptr;
        CRange* lap = layer ? layer->GetAllRange() : nullptr;
        CRainbowTrackPosGauge owner;
        CTrack track(L"Ridge", nullptr);
        track.SetLength(static_cast<float>(kMetres));
        CTrackMap map;
        map.SetTrack(&track);
        std::vector<CTrackRptMainChan*> channels;
        CContourChanList list;
        for (const char* name : kNames) {
            // Kept in two lists: channels owns them until the delete at the end, list passes them
            // to BuildContours in order of precedence.
            auto* channel = new CTrackRptMainChan(&owner);
            channel->SetChannelName(name);
            channel->SetRange(lap);
            channels.push_back(channel);
            list.push_back(channel);
        }
        // Half the first channel's bands hidden: the second decides there.
        for (int band = 0; band < channels[0]->GetBandAxis()->GetBandCount(); band += 2)
            channels[0]->GetBandAxis()->GetBand(band)->SetVisible(false);
        IFloatDataArray* distances = lap ? lap->GetDistanceArray() : nullptr;
        // Short-circuits when there are no distances. This build is not timed, so the timed ones
        // repeat work that has been done once already.
        bool built = distances && BuildContours(list, nullptr, lap, &map, "MainContour", 0, false);
        if (built) {
            size_t stretches = 0;
            const double contour = BestMilliseconds(
                [&] {
                    map.GetContour("MainContour", 0)->Prune();
                    // The call stands on the left so that it runs even after an earlier failure; a
                    // single failure keeps built false.
                    built = BuildContours(list, nullptr, lap, &map, "MainContour", 0, false) && built;
                    stretches = map.GetContour("MainContour", 0)->GetColoredRanges().size();
                },
                kRepeats);

            Buffer values[3];
            for (int c = 0; c < 3; ++c) values[c] = Open(channels[static_cast<size_t>(c)]->GetChannel(), lap);
            Buffer d = Open(lap->GetDistanceChannel(), lap);
            std::vector<CBandIndexer> indexers;
            std::vector<std::vector<bool>> visible(3);
            for (int c = 0; c < 3; ++c) {
                auto* axis = dynamic_cast<CEvenWidthBandAxis*>(channels[static_cast<size_t>(c)]->GetBandAxis());
                // Indexers and visibility are filled in channel order, so index c means the same
                // channel here as in values. The bands' visibility is copied out, which spares the
                // loop a call per sample.
                indexers.emplace_back(*axis);
                for (int b = 0; b < axis->GetBandCount(); ++b) visible[static_cast<size_t>(c)].push_back(axis->GetBand(b)->GetVisible());
            }
            struct Stretch {
                float from, to;
                int channel, band;
            };
            std::vector<Stretch> plainStretches;
            // Room for about a million stretches. Clearing keeps the storage, so runs within that
            // size do not allocate.
            plainStretches.reserve(1 << 20);
            const double plain = BestMilliseconds(
                [&] {
                    plainStretches.clear();
                    // -1 for both stands for no colour, the state before the first sample and
                    // wherever no channel has a visible band.
                    int currentChannel = -1, currentBand = -1;
                    float current = 0.0f;
                    const float d0 = d.values[0];
                    for (uint32_t i = 0; i < d.count; ++i) {
                        int channel = -1, band = -1;
                        for (int c = 0; c < 3; ++c) {
                            const int b = indexers[static_cast<size_t>(c)].GetBandIndex(values[c].values[i]);
                            // A negative index means the value lies in no band. That and a hidden
                            // band both pass the decision to the next channel; the first visible
                            // band ends the search.
                            if (b >= 0 && visible[static_cast<size_t>(c)][static_cast<size_t>(b)]) {
                                channel = c;
                                band = b;
                                break;
                            }
                        }
                        if (channel == currentChannel && band == currentBand) continue;
                        const float e = d.values[i] - d0;
                        // Written on a change, with the colour that has just ended: if channel 1,
                        // band 5 began at 120 m and the colour changes at 150 m, the entry is 120,
                        // 150, 1, 5. Changes at the same distance would make an empty stretch and
                        // are skipped, as is the one at the first sample.
                        if (e > current) plainStretches.push_back({current, e, currentChannel, currentBand});
                        current = e;
                        currentChannel = channel;
                        currentBand = band;
                    }
                    g_sink = static_cast<double>(plainStretches.size());
                },
                kRepeats);
            for (Buffer& buffer : values) Close(buffer);
            Close(d);
            std::printf("contours of 3 channels over %u samples: %.1f ms (%zu coloured stretches)\n", d.count, contour,
                        stretches);
            std::printf("plain loop over the same samples:          %.1f ms (%zu stretches)\n", plain,
                        plainStretches.size());
            std::printf("ratio: %.2f (goal 2 or less)\n", plain > 0 ? contour / plain : 0.0);

            // Value-change notes of Gear on a report whose track has 50,000
            // points: the changes found from the lap's start and the notes
            // made, their key item too.
            CTrackReportCtrl report;
            CTrack detailed(L"Ridge", nullptr);
            CTrackPointList points;
            for (int i = 0; i < kTrackPoints; ++i) {
                // A full circle with points 0.24 m apart: point 25,000 lies half a turn round at
                // 6000 m. The last is at 11,999.76 m, so the first point is not repeated.
                const double angle = 2 * 3.14159265358979 * i / kTrackPoints;
                points.emplace_back(POINT{static_cast<LONG>(1e7 * std::cos(angle)), static_cast<LONG>(1e7 * std::sin(angle))},
                                    static_cast<float>(kMetres * i / kTrackPoints), static_cast<float>(angle));
            }
            detailed.SetPoints(points);
            detailed.SetLength(static_cast<float>(kMetres));
            report.GetTrackMap()->SetTrack(&detailed);
            CTrackRptNoteChan brake(&report);
            brake.SetChannelName("Gear");
            brake.SelectFormula(1, "Delta");
            brake.SetRange(lap);
            CTrackMap* notesMap = report.GetTrackMap();
            CTMCustomKey* key = notesMap->GetCustomKey("CTrackReportCtrl.notekey");
            size_t made = 0;
            const double notes = BestMilliseconds(
                [&] {
                    // Notes and key are both cleared first, so a run makes the whole set afresh
                    // and made counts one run's notes.
                    notesMap->GetNoteContainer()->Prune();
                    key->Prune();
                    brake.CreateNotes(notesMap, key);
                    made = notesMap->GetNoteContainer()->GetChildren().size();
                },
                kRepeats);
            std::printf("value-change notes of one channel on a %d-point track: %.2f ms (%zu notes)\n", kTrackPoints,
                        notes, made);

            // The report's own render: value-change notes and section notes
            // made again and placed among each other and the track.
            CRange* sectioned = DivideIntoSections(layer, lap);
            // The same name under which DivideIntoSections filed the ranges, so the report finds
            // the 20 sections.
            report.SetReportGroup(kSectionGroup);
            auto gear = std::make_unique<CTrackRptNoteChan>(&report);
            gear->SetChannelName("Gear");
            gear->SelectFormula(1, "Delta");
            gear->SetRange(sectioned);
            // The report takes ownership of this channel and the next, and its render makes their
            // notes. The brake channel above was never added, so it has no part in the render.
            report.AddNoteChannel(std::move(gear));
            auto fastest = std::make_unique<CTrackRptNoteChan>(&report);
            fastest->SetChannelName(kNames[0]);
            fastest->SelectFormula(0, "rngmaths.float.max");
            fastest->SetRange(sectioned);
            report.AddNoteChannel(std::move(fastest));
            // Created visible, since Windows sends no paint to a window whose parent is hidden and
            // the render would then not be timed.
            HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr,
                                          nullptr, nullptr);
            notesMap->SetParentHwnd(host);
            notesMap->Create();
            ::MoveWindow(notesMap->GetHwnd(), 0, 0, 1000, 800, TRUE);
            size_t placed = 0;
            const double render = BestMilliseconds(
                [&] {
                    // RDW_UPDATENOW makes the paint happen before the call below returns, so the
                    // drawing falls inside the measured time.
                    notesMap->Rebuild();
                    ::RedrawWindow(notesMap->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                    placed = notesMap->GetNoteContainer()->GetChildren().size();
                },
                kRepeats);
            std::printf("value-change and section notes made and placed on a %d-point track: %.1f ms (%zu notes)\n",
                        kTrackPoints, render, placed);
            // The map's window goes before its host, as destroying the host would take its child
            // windows with it.
            notesMap->DestroyWindow();
            ::DestroyWindow(host);
            // Success depends on the contour builds alone; note counts and the ratio are just
            // printed.
            result = built ? 0 : 1;
        } else {
            std::printf("the log could not be read or no channel was active\n");
        }
        if (distances) distances->Release();
        // Deleted while owner, whose address they were given, still exists.
        for (CTrackRptMainChan* channel : channels) delete channel;
    }
    ::DeleteFileW(log.c_str());
    // The registry is a local, so its address is withdrawn from the context before main returns.
    GetAppContext()->SetDataTypeRegistry(nullptr);
    return result;
}
