#pragma once
// Draws a track from one lap of logged lateral acceleration and distance:
// the acceleration turns the heading, the distance walks along it; corners
// and straights become the sections of the "Default" category.

#include <vector>

#include "core/tstring.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"

class CChannel;
class CRange;
class CTrack;
class CTrackSectionCat;

// The settings of one run: what the session's profile says (channels,
// inversion, whether its laps are closed circuits) and the track's own
// generation parameters.
class CTrackGenParams {
public:
    explicit CTrackGenParams(CTrack* track) : m_track(track) {}

    CTrack* GetTrack() const { return m_track; }
    const tstring& GetDistanceChannelName() const { return m_distanceChannel; }
    void SetDistanceChannelName(const tstring& name) { m_distanceChannel = name; }
    const tstring& GetLateralGChannelName() const { return m_lateralGChannel; }
    void SetLateralGChannelName(const tstring& name) { m_lateralGChannel = name; }
    bool IsLateralGInverted() const { return m_inverted; }
    void SetLateralGInverted(bool inverted) { m_inverted = inverted; }
    // The profile measures laps of closed circuits (track type detection
    // may call a lap closed).
    bool IsClosedCircuitProfile() const { return m_closedCircuits; }
    void SetClosedCircuitProfile(bool closed) { m_closedCircuits = closed; }
    bool GetDetectTrackType() const { return m_detectType; }
    void SetDetectTrackType(bool detect) { m_detectType = detect; }

    // The corner threshold the settings give for a lap of that peak lateral
    // acceleration: their share of it, or their absolute threshold.
    float ProposedThreshold(float peak) const;
    // The corner threshold proposed for the lap's peak, as the section
    // generation dialog proposes it.
    void SetThresholdFromPeak(CRange* range);

    bool GetCalculateLength() const;
    void SetCalculateLength(bool calculate);
    bool GetUsePercentThreshold() const;
    void SetUsePercentThreshold(bool usePercent);
    float GetCornerThreshold() const;
    void SetCornerThreshold(float threshold);
    float GetCornerPCThreshold() const;
    void SetCornerPCThreshold(float share);

private:
    CTrack* m_track;   // not owned
    tstring m_distanceChannel = L"Corr Dist (Unstretched)";
    tstring m_lateralGChannel = L"G Force Lat";
    bool m_inverted = false;
    bool m_closedCircuits = false;
    bool m_detectType = false;
};

// Whether the range is a lap: a range of a group that range rules fill with
// whole lengths of the track. Ranges of any other group (the user's own, an
// outing, a section) are not.
bool IsLap(CRange* range);

// The largest lateral acceleration either way over the range, in m/s/s
// (through the channel's unit when it has one); 19.6 without a channel or
// data.
float GetPeakLateralG(CChannel* channel, CRange* range);

// One lap's data in SI units (m/s/s and m) and its ends in microseconds,
// with the data source's venue type text when it has one.
struct CLatGLapData {
    IFloatDataArray* lateralG = nullptr;   // not owned
    IFloatDataArray* distance = nullptr;   // not owned
    double startTime = 0.0;
    double endTime = 0.0;
    tstring venueType;
};

// A run of distance samples of one kind while scanning for sections.
struct SectionRun {
    float end;
    int kind;   // 0 straight, 1 turn with positive, 2 with negative acceleration
};

// The lap's two channels fetched from a range and converted to SI. Failures
// are logged and written to the error text, one message a line.
class CLatGLapChannels {
public:
    // what: the string id of the generated thing ("Track" or "Sections").
    bool Fetch(const CTrackGenParams& params, CRange* range, unsigned int what, tstring* error);
    const CLatGLapData& GetData() const { return m_data; }

private:
    platform::ComPtr<IFloatDataArray> FetchSI(CRange* range, const tstring& name, const char* siSymbol, tstring* error);

    platform::ComPtr<IFloatDataArray> m_lateralG;
    platform::ComPtr<IFloatDataArray> m_distance;
    CLatGLapData m_data;
};

class CLatGTrackGenerator {
public:
    // Over a lap (a range of a range group); false without a message for any
    // other range. The error text is emptied first.
    bool GenerateTrack(CTrackGenParams& params, CRange* range, tstring* error);
    bool GenerateSections(CTrackGenParams& params, CRange* range, tstring* error);
    // The map of the lap; false (track unchanged) when the lap gives no steps.
    bool GenerateTrack(CTrackGenParams& params, const CLatGLapData& lap);
    // The "Default" category of corners and straights, replacing its content
    // when the track has it already.
    bool GenerateSections(CTrackGenParams& params, const CLatGLapData& lap);

    // Steps (1e-4 m) and headings (rad) over the lap, the per-step closure
    // correction and the distance covered; detects the track type first when
    // the parameters ask for it.
    bool BuildSteps(CTrackGenParams& params, const CLatGLapData& lap, std::vector<int>& steps,
                    std::vector<float>& headings, int& dx, int& dy, float& covered);
    bool BuildSections(CTrackGenParams& params, const CLatGLapData& lap, CTrackSectionCat& category);
    // 2 % of the largest acceleration of the lap either way.
    static bool GetTurnThreshold(const CLatGLapData& lap, float& threshold);
    // Largest valid |sample| between the times; false without one.
    static bool GetPeakValue(IFloatDataArray* array, double from, double to, float& peak);

    // Spreads the miss of the last heading from its target (a full turn
    // either way, or none for a crossover) over the heading changes, so that
    // the straights keep their direction.
    static void CloseHeadings(std::vector<float>& headings, int changes, bool crossover);

private:
    void DetectTrackType(CTrackGenParams& params, const CLatGLapData& lap, const std::vector<float>& headings);
    static void GetClosureCorrection(const std::vector<int>& steps, const std::vector<float>& headings, int& dx, int& dy);
    static void AddGeneratedSection(float position, const tstring& type, bool turn, int turnCount,
                                    CTrackSectionCat& category);
};
