/*
 * Turns a lap's lateral G and distance into a track map and into sections of corners and
 * straights. The overloads taking a range check that it is a lap, have CLatGLapChannels fetch both
 * channels in SI units and pass the result to the overloads that do the arithmetic. For the map,
 * BuildSteps adds up headings, settles the track type, closes the loop where needed and hands
 * steps and headings to the track. For sections, BuildSections fills a scratch category that is
 * copied to the track only on success. The track's closed, crossover and curvature settings are
 * inputs and must be set beforehand.
 */
#include "tracks/LatGTrackGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/AppContext.h"
#include "core/NumberHelpers.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/SampleBlockReader.h"
#include "data/SampleCursor.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/TrackStrings.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// How far the last heading may miss 0 or a full turn and still name the
// track type.
constexpr float kTurnTolerance = 0.2f * kTwoPi;
// A step ends once the vehicle has moved this far (m) in this long (us).
constexpr float kMinStepLength = 1.0f;
constexpr double kMinStepTime = 1.0;
constexpr float kTurnShareOfPeak = 0.02f;
// Samples of the distance array averaged for each decision between corner and straight, starting
// at the sample in question.
constexpr int kSectionWindow = 5;

constexpr CTrackAttributeKey<bool> kCalculateLength{"CalculateLength", false};
constexpr CTrackAttributeKey<bool> kUsePercentThreshold{"UsePercentThreshold", true};
// In m/s/s. It equals 0.4 times the 19.6 that GetPeakLateralG falls back on.
constexpr CTrackAttributeKey<float> kCornerThreshold{"CornerThreshold", 7.84f};
constexpr CTrackAttributeKey<float> kCornerPCThreshold{"CornerPCThreshold", 0.4f};

int RoundToInt(double value) { return static_cast<int>(RoundToNearest(value)); }

// The sample indices of the lap's ends inside the array.
bool LapIndices(IFloatDataArray* array, const CLatGLapData& lap, int& first, int& last)
{
    // An empty array returns false and leaves both indices unset. Otherwise they are forced into
    // the array, so with 100 samples an index of -1 becomes 0 and 103 becomes 99.
    const int count = static_cast<int>(array->GetCount());
    if (count == 0) return false;
    first = std::clamp(array->GetSampleIndex(lap.startTime), 0, count - 1);
    last = std::clamp(array->GetSampleIndex(lap.endTime), 0, count - 1);
    return true;
}

// The text travels as an insert of the format, so a percent sign in a channel name is not read as
// formatting. Without a context or log manager nothing is logged.
void LogError(const tstring& text)
{
    IAppContext* context = GetAppContext();
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) log->Log(LogLevel::Error, L"%1!s!", text.c_str());
}

tstring NamePart(const tstring& channel)
{
    CQualifiedName name;
    name.SetW(channel);
    tstring part;
    name.GetName(part);
    return part;
}

}  // namespace

// A null range or one without a group is no lap; the generators refuse such a range before
// fetching data.
bool IsLap(CRange* range)
{
    CRangeGroup* group = range ? range->GetRangeGroup() : nullptr;
    return group && group->IsTrackLength();
}

// ---- parameters

bool CTrackGenParams::GetCalculateLength() const { return m_track->GetGenerateParams().Read(kCalculateLength); }
void CTrackGenParams::SetCalculateLength(bool calculate) { m_track->GetGenerateParams().Write(kCalculateLength, calculate); }
bool CTrackGenParams::GetUsePercentThreshold() const { return m_track->GetGenerateParams().Read(kUsePercentThreshold); }
void CTrackGenParams::SetUsePercentThreshold(bool usePercent)
{
    m_track->GetGenerateParams().Write(kUsePercentThreshold, usePercent);
}
float CTrackGenParams::GetCornerThreshold() const { return m_track->GetGenerateParams().Read(kCornerThreshold); }
void CTrackGenParams::SetCornerThreshold(float threshold) { m_track->GetGenerateParams().Write(kCornerThreshold, threshold); }
float CTrackGenParams::GetCornerPCThreshold() const { return m_track->GetGenerateParams().Read(kCornerPCThreshold); }
void CTrackGenParams::SetCornerPCThreshold(float share) { m_track->GetGenerateParams().Write(kCornerPCThreshold, share); }

// In percent mode the threshold follows the peak given, so a share of 0.4 gives 8 for a peak of
// 20; otherwise the peak is ignored. The result is in m/s/s if the peak is.
float CTrackGenParams::ProposedThreshold(float peak) const
{
    return GetUsePercentThreshold() ? GetCornerPCThreshold() * peak : GetCornerThreshold();
}

// Fixes the percentage into an absolute threshold for this range. In absolute mode it writes back
// the value already stored.
void CTrackGenParams::SetThresholdFromPeak(CRange* range)
{
    if (!range) return;
    SetCornerThreshold(ProposedThreshold(GetPeakLateralG(range->FindChannel(m_lateralGChannel), range)));
}

float GetPeakLateralG(CChannel* channel, CRange* range)
{
    // Returned whenever no peak can be read, so callers always get a usable figure and cannot tell
    // it from a measured one.
    constexpr float kNoPeak = 19.6f;
    if (!channel || !range) return kNoPeak;
    IDataArray* raw = nullptr;
    if (channel->GetDataArray(range, &raw) < 0 || !raw) return kNoPeak;
    platform::ComPtr<IDataArray> array;
    array.Attach(raw);
    platform::ComPtr<IFloatDataArray> floats;
    if (FAILED(array.As(floats)) || !floats) return kNoPeak;
    // The first sample is sought after the start and the last one up to the end, then both are
    // kept inside the array. The end passed on is one past the last sample, hence the + 1.
    const int first = std::max(floats->GetSampleIndexAfter(range->GetStartTime()), 0);
    const int last = std::min(floats->GetSampleIndex(range->GetEndTime()), static_cast<int>(floats->GetCount()) - 1);
    float minimum = 0.0f, maximum = 0.0f;
    const bool found = last >= first && ReadSampleExtremes(floats.Get(), static_cast<uint32_t>(first),
                                                           static_cast<uint32_t>(last) + 1, minimum, maximum);
    if (!found) return kNoPeak;
    if (IUnit* unit = floats->GetUnit()) {
        minimum = unit->ToSI(minimum);
        maximum = unit->ToSI(maximum);
    }
    // Turns to either side count alike: extremes of -18 and 12 give 18. The conversion to SI comes
    // before the sign is dropped.
    return std::max(std::fabs(minimum), std::fabs(maximum));
}

// ---- lap data

platform::ComPtr<IFloatDataArray> CLatGLapChannels::FetchSI(CRange* range, const tstring& name, const char* siSymbol, tstring* error)
{
    // Comes back empty on failure. A channel without data is passed over silently here, as Fetch
    // reports it; data that cannot be converted is logged and reported at once.
    platform::ComPtr<IFloatDataArray> result;
    IDataArray* raw = nullptr;
    if (range->GetChannelData(name, &raw) != 0 || !raw) return result;
    platform::ComPtr<IDataArray> array;
    array.Attach(raw);
    CDataLayer* layer = range->GetDataLayer();
    CChannelProfile* profile = layer ? layer->GetProfile() : nullptr;
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    IUnit* si = units ? units->FindUnit(siSymbol) : nullptr;
    platform::ComPtr<INumericArray> numeric;
    IDataArray* converted = nullptr;
    // One message covers the whole chain: no profile or SI unit, data that is not numeric, or a
    // failed conversion.
    if (!si || FAILED(array.As(numeric)) || !numeric || !numeric->ConvertToUnit(si, &converted) || !converted) {
        const tstring text = FormatResourceString(IDS_TRACKGEN_NOT_SI, NamePart(name).c_str());
        LogError(text);
        if (error) *error = text;
        return result;
    }
    platform::ComPtr<IDataArray> owned;
    // The converted array is a second object with its own reference, which owned releases once
    // result holds another.
    owned.Attach(converted);
    owned.As(result);
    return result;
}

// Both channels are fetched even if the first fails, so the messages can name each one that is
// missing. False means at least one is missing, and m_data is then not refilled.
bool CLatGLapChannels::Fetch(const CTrackGenParams& params, CRange* range, unsigned int what, tstring* error)
{
    m_lateralG = FetchSI(range, params.GetLateralGChannelName(), "m/s/s", error);
    m_distance = FetchSI(range, params.GetDistanceChannelName(), "m", error);
    const tstring whatText = LoadResourceString(what);
    for (const auto& [array, name] : {std::pair{m_lateralG.Get(), &params.GetLateralGChannelName()},
                                      std::pair{m_distance.Get(), &params.GetDistanceChannelName()}}) {
        if (array) continue;
        const tstring text = FormatResourceString(IDS_TRACKGEN_NO_DATA, whatText.c_str(), NamePart(*name).c_str());
        LogError(text);
        if (error) {
            // Added to what FetchSI may have written, on a new line.
            if (!error->empty()) *error += L"\r\n";
            *error += text;
        }
    }
    if (!m_lateralG || !m_distance) return false;
    // Plain pointers to arrays that m_lateralG and m_distance own. The lap data must not outlive
    // this object or be kept across another Fetch.
    m_data.lateralG = m_lateralG.Get();
    m_data.distance = m_distance.Get();
    m_data.startTime = range->GetStartTime();
    m_data.endTime = range->GetEndTime();
    // Stays empty when the source has no such detail; DetectTrackType then goes by the headings
    // alone.
    m_data.venueType.clear();
    if (CDataSource* source = range->GetDataSource()) {
        CQualifiedName venueType;
        venueType.SetW(L"Venue Type");
        if (auto* detail = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(venueType)))
            detail->FormatValue(m_data.venueType);
    }
    return true;
}

// ---- track

bool CLatGTrackGenerator::GenerateTrack(CTrackGenParams& params, CRange* range, tstring* error)
{
    // Cleared first, because Fetch appends to it.
    if (error) error->clear();
    if (!IsLap(range)) return false;
    CLatGLapChannels channels;
    // The arithmetic runs while channels is still alive, as the lap data only borrows its arrays.
    return channels.Fetch(params, range, IDS_TRACKGEN_TRACK, error) && GenerateTrack(params, channels.GetData());
}

bool CLatGTrackGenerator::GenerateSections(CTrackGenParams& params, CRange* range, tstring* error)
{
    if (error) error->clear();
    if (!IsLap(range)) return false;
    CLatGLapChannels channels;
    return channels.Fetch(params, range, IDS_TRACKGEN_SECTIONS, error) && GenerateSections(params, channels.GetData());
}

// Unlike GetPeakLateralG this reports a missing peak instead of substituting one, and it does not
// convert, since the lap arrays are already in SI units.
bool CLatGTrackGenerator::GetPeakValue(IFloatDataArray* array, double from, double to, float& peak)
{
    if (!array || array->GetCount() == 0) return false;
    const int first = std::max(array->GetSampleIndexAfter(from), 0);
    const int last = std::min(array->GetSampleIndex(to), static_cast<int>(array->GetCount()) - 1);
    float minimum = 0.0f, maximum = 0.0f;
    if (last < first ||
        !ReadSampleExtremes(array, static_cast<uint32_t>(first), static_cast<uint32_t>(last) + 1, minimum, maximum))
        return false;
    peak = std::max(std::fabs(minimum), std::fabs(maximum));
    return true;
}

// Lateral G under 2 percent of the lap's peak is taken as driving straight: with a peak of 20 the
// limit is 0.4 m/s/s. This keeps small readings from slowly turning the heading.
bool CLatGTrackGenerator::GetTurnThreshold(const CLatGLapData& lap, float& threshold)
{
    float peak = 0.0f;
    if (!GetPeakValue(lap.lateralG, lap.startTime, lap.endTime, peak)) return false;
    threshold = kTurnShareOfPeak * peak;
    return true;
}

// Walks the lateral samples between the lap's ends and joins them into steps. Steps come out in
// tenths of a millimetre, headings in radians added up from zero, one heading per step; dx and dy
// stay 0 on an open track. False means unusable input, including a lap without a sample between
// its first and last. A read that fails on the way only ends the walk, and what was built so far
// is used.
bool CLatGTrackGenerator::BuildSteps(CTrackGenParams& params, const CLatGLapData& lap, std::vector<int>& steps,
                                     std::vector<float>& headings, int& dx, int& dy, float& covered)
{
    steps.clear();
    headings.clear();
    dx = dy = 0;
    covered = 0.0f;
    IFloatDataArray* lateral = lap.lateralG;
    IFloatDataArray* distance = lap.distance;
    CTrack* track = params.GetTrack();
    if (!lateral || !distance || !track) return false;
    const double t0 = lap.startTime;
    int i0, i1;
    float d0, d1, threshold;
    if (!LapIndices(lateral, lap, i0, i1) || !distance->GetValueAtTime(t0, d0) ||
        !distance->GetValueAtTime(lap.endTime, d1) || i1 - i0 < 2 || !GetTurnThreshold(lap, threshold))
        return false;
    // Measured between the lap's ends, so it does not depend on how far the walk below gets.
    covered = d1 - d0;

    CSampleCursor<float> samples(lateral);
    const float sign = params.IsLateralGInverted() ? -1.0f : 1.0f;
    const float curvature = track->GetCurvature();
    double previousTime = lateral->GetSampleTime(static_cast<uint32_t>(i0));
    float previousDistance = 0.0f;
    float heading = 0.0f;
    double sum = 0.0;
    int summed = 0;
    int changes = 0;
    steps.reserve(static_cast<size_t>(i1 - i0));
    headings.reserve(static_cast<size_t>(i1 - i0));
    for (int i = i0 + 1; i < i1; ++i) {
        const double t = lateral->GetSampleTime(static_cast<uint32_t>(i));
        const double dt = t - previousTime;
        float at;
        if (!distance->GetValueAtTime(t, at)) break;
        const float s = at - d0;
        const float ds = s - previousDistance;
        float g;
        // Each interval uses the G at its beginning. For the first one that is the value at the
        // exact start of the lap, which need not fall on a sample.
        if (i - 1 == i0) {
            if (!lateral->GetValueAtTime(t0, g)) break;
        } else {
            if (!samples.IsValid(static_cast<uint32_t>(i - 1))) break;
            g = samples.GetValue(static_cast<uint32_t>(i - 1));
        }
        sum += sign * g;
        ++summed;
        // Distance and time are counted from the last finished step. At 0.4 m per sample a step
        // ends after three samples, 1.2 m long, with the mean of three G values. The limits also
        // keep the division by ds below away from zero.
        if (!(ds >= kMinStepLength && dt >= kMinStepTime)) continue;   // carried into the next step
        const double a = sum / summed;
        // Below the threshold the heading is left untouched, so steps on a straight carry exactly
        // equal values. The comparisons with != here and in CloseHeadings depend on that.
        if (std::fabs(a) >= threshold) {
            const double seconds = dt / 1e6;
            // Turn rate is lateral acceleration over speed, so the angle is a * dt * dt / ds. With
            // 0.1 s, 5 m and 10 m/s/s the speed is 50 m/s, the rate 0.2 rad/s and the angle 0.02
            // rad. A curvature of 0.05 makes it 0.021.
            const double delta = seconds * seconds * a / ds;
            heading += static_cast<float>(delta + delta * curvature);
        }
        steps.push_back(RoundToInt(ds * 10000.0));
        // The first heading is not counted, since CloseHeadings leaves it alone; both must count
        // the same changes or the correction will not add up.
        if (!headings.empty() && heading != headings.back()) ++changes;
        headings.push_back(heading);
        sum = 0.0;
        summed = 0;
        previousTime = t;
        previousDistance = s;
    }

    // Before the test for a closed track, because detection sets that flag. A track that already
    // has a map keeps its type.
    if (params.GetDetectTrackType() && track->HasNoMap()) DetectTrackType(params, lap, headings);
    if (track->IsClosed()) {
        // The headings are closed first, since GetClosureCorrection adds up the path along the
        // corrected ones. Without a change of heading there is nowhere to put a correction.
        if (changes > 0) CloseHeadings(headings, changes, track->IsXOver());
        GetClosureCorrection(steps, headings, dx, dy);
    }
    return true;
}

// Sets the track's type and direction. If the parameters name no closed circuit profile the track
// is set open; otherwise the venue text decides the type if it matches one of the three, and the
// final heading decides it if not. The direction comes from the headings in either case.
void CLatGTrackGenerator::DetectTrackType(CTrackGenParams& params, const CLatGLapData& lap, const std::vector<float>& headings)
{
    bool closed = params.IsClosedCircuitProfile();
    bool crossover = false;
    bool clockwise = false;
    if (closed) {
        int venue = -1;   // 0 loop, 1 crossover, 2 open
        const unsigned int venueTexts[] = {IDS_TRACK_VENUE_LOOP, IDS_TRACK_VENUE_CROSSOVER, IDS_TRACK_VENUE_OPEN};
        for (int k = 0; k < 3 && !lap.venueType.empty(); ++k) {
            if (lap.venueType == LoadResourceString(venueTexts[k])) venue = k;
        }
        if (!headings.empty()) {
            const float last = headings.back();
            int detected;
            // The tolerance is 0.2 of a turn, about 1.257 rad. A final heading of 0.5 is a
            // crossover, where the turns cancel out; -6.0 misses a full turn by 0.283 and is a
            // clockwise loop; 3.0 fits neither and is open.
            if (std::fabs(last) < kTurnTolerance) {
                detected = 1;
                clockwise = last > 0.0f;
            } else if (std::fabs(std::fabs(last) - kTwoPi) < kTurnTolerance) {
                detected = 0;
                clockwise = last < 0.0f;
            } else {
                detected = 2;
                clockwise = false;
            }
            const int type = venue >= 0 ? venue : detected;
            closed = type != 2;
            crossover = type == 1;
        }
    }
    CTrack* track = params.GetTrack();
    track->SetClosed(closed);
    track->SetXOver(crossover);
    track->SetClockwise(clockwise);
}

// Spreads the amount by which the last heading misses its target evenly over the places where the
// heading changes, so straights stay straight. With a last heading of 6.0, a target of 6.283 and
// 10 changes, each change adds 0.0283 and the last heading lands on the target.
void CLatGTrackGenerator::CloseHeadings(std::vector<float>& headings, int changes, bool crossover)
{
    if (headings.empty() || changes <= 0) return;
    const float last = headings.back();
    // A loop ends on a full turn to the side it was already turning; a crossover ends on its first
    // direction.
    const float target = crossover ? 0.0f : (last < 0.0f ? -kTwoPi : kTwoPi);
    const float correction = (target - last) / static_cast<float>(changes);
    float running = 0.0f;
    float previous = headings[0];
    for (size_t k = 1; k < headings.size(); ++k) {
        const float uncorrected = headings[k];
        // Compared with the uncorrected neighbour, because headings[k - 1] has already been
        // shifted and would differ even on a straight.
        if (uncorrected != previous) running += correction;
        previous = uncorrected;
        headings[k] += running;
    }
}

// Follows the steps to see how far from the start they end, and returns the opposite of that gap
// divided by the number of headings. A path of 1000 steps that ends 500000 units off in x gives a
// dx of -500.
void CLatGTrackGenerator::GetClosureCorrection(const std::vector<int>& steps, const std::vector<float>& headings, int& dx, int& dy)
{
    dx = dy = 0;
    if (headings.empty()) return;
    float sx = 0.0f, sy = 0.0f;
    for (size_t k = 0; k < steps.size() && k < headings.size(); ++k) {
        sx += std::cos(headings[k]) * static_cast<float>(steps[k]);
        // A positive heading leads towards negative y.
        sy -= std::sin(headings[k]) * static_cast<float>(steps[k]);
    }
    const float n = static_cast<float>(headings.size());
    dx = RoundToInt(-sx / n);
    dy = RoundToInt(-sy / n);
}

bool CLatGTrackGenerator::GenerateTrack(CTrackGenParams& params, const CLatGLapData& lap)
{
    std::vector<int> steps;
    std::vector<float> headings;
    int dx, dy;
    float covered;
    if (!BuildSteps(params, lap, steps, headings, dx, dy, covered)) return false;
    CTrack* track = params.GetTrack();
    // A length the track already has is kept unless the parameters ask for it to be calculated.
    if (params.GetCalculateLength() || track->GetLength() <= 0.0f) track->SetLength(covered);
    track->BuildPoints(dx, dy, steps, headings);
    return true;
}

// ---- sections

void CLatGTrackGenerator::AddGeneratedSection(float position, const tstring& type, bool turn, int turnCount,
                                              CTrackSectionCat& category)
{
    // Turns are numbered from 1, and a straight is named after the turns on either side: the one
    // following turn 3 gets 3 and 4, one before the first turn gets 0 and 1.
    const tstring name = turn ? FormatResourceString(IDS_TRACKGEN_TURN_NAME, turnCount)
                              : FormatResourceString(IDS_TRACKGEN_STRAIGHT_NAME, turnCount, turnCount + 1);
    CTrackMarker* marker = category.AddMarker(std::make_unique<CTrackMarker>(
        FormatResourceString(IDS_TRACK_MARKER_NAME, static_cast<int>(category.GetMarkers().size()) + 1), position));
    // The marker has been added by now even if the name is taken; only the second section is left
    // out.
    if (category.FindSection(name)) return;
    // The marker is the section's end. The start stays null until BuildSections links the
    // sections.
    auto section = std::make_unique<CTrackSection>(name, nullptr, marker);
    section->AddType(type);
    category.AddSection(std::move(section));
}

// Classifies each distance sample of the lap by mean lateral G, gathers equal neighbours into
// runs, drops short ones and makes a section with an end marker from each remaining run. Start
// markers are linked last, when the sections are complete. The category must be new or expendable,
// as a false return can leave it partly filled.
bool CLatGTrackGenerator::BuildSections(CTrackGenParams& params, const CLatGLapData& lap, CTrackSectionCat& category)
{
    IFloatDataArray* lateral = lap.lateralG;
    IFloatDataArray* distance = lap.distance;
    CTrack* track = params.GetTrack();
    if (!lateral || !distance || !track) return false;
    float d0, d1;
    int j0, j1;
    if (!distance->GetValueAtTime(lap.startTime, d0) || !distance->GetValueAtTime(lap.endTime, d1) ||
        !LapIndices(distance, lap, j0, j1))
        return false;
    const float threshold = params.GetCornerThreshold();

    // The first and last index stand for the lap's exact ends, which may lie between samples.
    auto timeOf = [&](int k) {
        if (k == j0) return lap.startTime;
        if (k == j1) return lap.endTime;
        return distance->GetSampleTime(static_cast<uint32_t>(k));
    };
    std::vector<SectionRun> runs;
    for (int j = j0; j < j1; ++j) {
        float at;
        if (j == j0 ? !distance->GetValueAtTime(lap.startTime, at) : !distance->GetValue(static_cast<uint32_t>(j), at)) break;
        double sum = 0.0;
        for (int k = j; k < j + kSectionWindow; ++k) {
            float g;
            // A value that cannot be read counts as zero, because the sum is divided by the full
            // window regardless.
            if (lateral->GetValueAtTime(timeOf(k), g)) sum += g;
        }
        const double mean = sum / kSectionWindow;
        // 0 is a straight, 1 and 2 are corners with positive and negative G. Keeping the signs
        // apart makes a left turn running straight into a right one two sections.
        const int kind = std::fabs(mean) < threshold ? 0 : (mean > 0.0 ? 1 : 2);
        if (runs.empty() || runs.back().kind != kind)
            runs.push_back({at, kind});
        else
            runs.back().end = at;
    }
    if (runs.empty()) return false;
    // Remembered before the runs are merged, since the last run may be dropped there; an open
    // track needs it for its final section.
    const int lastScannedKind = runs.back().kind;

    if (runs.size() >= 2) {
        std::vector<SectionRun> kept{runs.front()};
        for (size_t r = 1; r < runs.size(); ++r) {
            // A run that reaches less than kMinSectionLength beyond the last kept one is absorbed
            // into it. The next run is then compared with the kept kind, so a straight with a
            // short blip in it comes out as one straight.
            if (runs[r].end - kept.back().end < kMinSectionLength || runs[r].kind == kept.back().kind)
                kept.back().end = runs[r].end;
            else
                kept.push_back(runs[r]);
        }
        // The last run goes on across the line into the first.
        if (kept.size() >= 2 && kept.front().kind == kept.back().kind) kept.pop_back();
        runs.swap(kept);
    }

    const tstring straights = GetStraightsTypeName();
    const tstring corners = GetCornersTypeName();
    category.BeginUpdate();
    category.AddSectionType(straights);
    category.AddSectionType(corners);
    int turns = 0;
    for (const SectionRun& run : runs) {
        const bool turn = run.kind != 0;
        // Counted before naming, so a turn bears its own number and the straight after it starts
        // from that number.
        if (turn) ++turns;
        AddGeneratedSection(run.end - d0, turn ? corners : straights, turn, turns, category);
    }
    category.EndUpdate();
    if (category.GetSections().empty()) return false;

    CTrackMarker* start;
    // On a closed track the first section starts where the last one ends;
    // a lap of one kind all round is one section, which would then start
    // where it ends and cover nothing: it starts at the line instead.
    if (track->IsClosed() && category.GetSections().size() > 1) {
        start = category.GetSections().back()->GetEndMarker();
    } else {
        const tstring name = FormatResourceString(IDS_TRACK_MARKER_NAME, 0);
        start = category.AddMarker(std::make_unique<CTrackMarker>(name, 0.0f));
        // Falls back on a marker already bearing that name if the new one was not accepted.
        if (!start) start = category.FindMarker(name);
        if (!track->IsClosed()) {
            const bool turn = lastScannedKind != 0;
            if (turn) ++turns;
            AddGeneratedSection(track->GetLength(), turn ? corners : straights, turn, turns, category);
        }
    }
    const auto sections = category.GetSections();
    // Neighbours share one marker, so a section always starts exactly where the one before it
    // ends.
    for (size_t k = 0; k < sections.size(); ++k) sections[k]->SetStartMarker(k == 0 ? start : sections[k - 1]->GetEndMarker());
    // Positions so far are metres driven in this lap, which need not match the length set for the
    // track, so they are scaled from the one to the other.
    category.ScaleMarkers(d1 - d0, track->GetLength());
    return true;
}

// Builds into a scratch category, so a failure leaves the track's existing sections untouched.
bool CLatGTrackGenerator::GenerateSections(CTrackGenParams& params, const CLatGLapData& lap)
{
    CTrack* track = params.GetTrack();
    if (!track) return false;
    CTrackSectionCat generated(GetDefaultSectionCategoryName());
    generated.SetTrack(track);
    if (!BuildSections(params, lap, generated)) return false;
    // The track is needed only while building; the scratch category is detached before it is
    // copied and destroyed.
    generated.SetTrack(nullptr);
    if (CTrackSectionCat* existing = track->FindSectionCategory(generated.GetName())) {
        // The existing category is refilled rather than replaced, so it remains the same object in
        // the track.
        existing->CopyFrom(generated);
        return true;
    }
    auto made = std::make_unique<CTrackSectionCat>();
    made->CopyFrom(generated);
    CTrackSectionCat* copy = track->AddSectionCategory(std::move(made));
    if (!copy) return false;
    // Only a newly added category becomes the default; refilling an existing one leaves the
    // track's default as it was.
    track->SetDefaultSectionCategory(copy);
    return true;
}
