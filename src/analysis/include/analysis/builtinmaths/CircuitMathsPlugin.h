/*
 * Computes a corrected speed, integrates a speed into a distance and, where the subclass allows,
 * fits the laps of that distance to the track length. One base class holds the settings and the
 * steps of the calculation; its two subclasses differ in the type name, help id and stretch
 * permission they pass up. The settings change through setters or arrive as text through
 * SetParams, and the outcome for the laps goes into a record that is a channel blob.
 */
#pragma once
// The corrected speed and distance of circuit and rally sessions: the
// fastest of two wheel speeds or the first speed channel found, corrected
// while a wheel locks under braking by integrating the long G; its integral,
// and on circuits the integral stretched lap by lap to the track length.

#include <vector>

#include "analysis/builtinmaths/BuiltinMathsPlugin.h"
#include "data/Channel.h"

class CDelvarTrackProfile;
class CRange;
class CMathEvalContext;

// What the last calculation of "Corr Dist" did to each lap.
class CCircuitStretchInfo : public CChannel::IBlob {
public:
    enum Status { kStretched = 0, kStretchingOff = 1, kUntrusted = 2, kOverLimit = 3 };
    struct Lap {
        tstring name;
        float measuredLength = 0.0f;   // m, before stretching
        bool stretched = false;
        // Set this together with the flag above: a default Lap reads kStretched here while
        // stretched is still false.
        int status = kStretched;
    };

    explicit CCircuitStretchInfo(float trackLength) : m_trackLength(trackLength) {}
    // The object deletes itself, so it must come from new, and no pointer to it may be used
    // afterwards. The private destructor keeps other code from deleting it or placing it on the
    // stack.
    void Release() override { delete this; }

    void AddLap(const Lap& lap) { m_laps.push_back(lap); }
    const std::vector<Lap>& GetLaps() const { return m_laps; }
    float GetTrackLength() const { return m_trackLength; }
    void SetTrackLength(float length) { m_trackLength = length; }

private:
    virtual ~CCircuitStretchInfo() = default;

    std::vector<Lap> m_laps;
    float m_trackLength;
};

class CCircuitMathsPluginBase : public CBuiltinMathsPlugin {
public:
    ~CCircuitMathsPluginBase() override;

    bool Calculate(const CMathEvalContext& context) override;
    void GetChannelNames(std::vector<CQualifiedName>& names) override;
    void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels) override;
    tstring GetParams() override;
    // The fields are told apart by position, so a new one belongs at the end; inserted earlier, it
    // would shift the meaning of settings text already saved.
    void SetParams(const tstring& params) override;

    CDelvarTrackProfile* GetProfile() const { return m_profile; }
    bool GetSpeedEnabled() const { return m_speedEnabled; }
    void SetSpeedEnabled(bool on) { m_speedEnabled = on; }
    bool GetDistanceEnabled() const { return m_distanceEnabled; }
    void SetDistanceEnabled(bool on) { m_distanceEnabled = on; }
    bool GetUseFastest() const { return m_useFastest; }
    void SetUseFastest(bool on) { m_useFastest = on; }
    bool GetUseList() const { return m_useList; }
    void SetUseList(bool on) { m_useList = on; }
    const CQualifiedName& GetSpeedChannel1() const { return m_speedChannel1; }
    void SetSpeedChannel1(const CQualifiedName& name) { m_speedChannel1 = name; }
    const CQualifiedName& GetSpeedChannel2() const { return m_speedChannel2; }
    void SetSpeedChannel2(const CQualifiedName& name) { m_speedChannel2 = name; }
    const std::vector<CQualifiedName>& GetSpeedChannelList() const { return m_speedChannelList; }
    void SetSpeedChannelList(const std::vector<CQualifiedName>& names) { m_speedChannelList = names; }
    void ResetSpeedChannelList();
    bool GetLongGCorrection() const { return m_longGCorrection; }
    void SetLongGCorrection(bool on) { m_longGCorrection = on; }
    const CQualifiedName& GetLongGChannel() const { return m_longGChannel; }
    void SetLongGChannel(const CQualifiedName& name) { m_longGChannel = name; }
    float GetBrakeGThreshold() const { return m_brakeGThreshold; }
    // Keep the sign: the default is negative because braking is a negative long G, so a plain
    // magnitude would not do.
    void SetBrakeGThreshold(float value) { m_brakeGThreshold = value; }
    float GetSpeedCorrectionThreshold() const { return m_speedCorrectionThreshold; }
    // In m/s, whichever speed unit the dialog displays: the default 0.5 is 1.8 km/h.
    void SetSpeedCorrectionThreshold(float value) { m_speedCorrectionThreshold = value; }
    double GetGSensorLag() const { return m_gSensorLag; }
    // Takes microseconds, so a lag of 50 ms is passed as 50000.
    void SetGSensorLag(double microseconds) { m_gSensorLag = microseconds; }
    const CQualifiedName& GetDistanceSpeedChannel() const { return m_distanceSpeedChannel; }
    void SetDistanceSpeedChannel(const CQualifiedName& name) { m_distanceSpeedChannel = name; }
    // Fixed at construction, hence no setter. The stretch setting starts true for rally maths as
    // well, so it means something only together with this permission.
    bool GetCanStretch() const { return m_canStretch; }
    bool GetStretchLaps() const { return m_stretchLaps; }
    void SetStretchLaps(bool on) { m_stretchLaps = on; }
    float GetMaxStretchPercent() const { return m_maxStretchPercent; }
    void SetMaxStretchPercent(float percent) { m_maxStretchPercent = percent; }

protected:
    CCircuitMathsPluginBase(const char* progId, CDelvarTrackProfile* profile, bool canStretch, int helpId);

private:
    bool RunSettingsDialog(HWND parent, IEditMathContext* context) override;
    // Which channel supplies the speed depends on the data, so its name comes back in chosen;
    // FollowSpeedDisplayUnit needs the channel actually used.
    bool ComputeCorrectedSpeed(const CMathEvalContext& context, CQualifiedName& chosen);
    // Integrating means adding acceleration times time to the speed: braking at 1 g for 0.1 s
    // takes off about 0.98 m/s.
    void ApplyLongGCorrection(const CMathEvalContext& context);
    bool ComputeUnstretchedDistance(const CMathEvalContext& context);
    void ComputeStretchedDistance(const CMathEvalContext& context);
    // The laps' range group and the track length (0 when unknown); false
    // without a group holding laps.
    bool FindLaps(const CMathEvalContext& context, std::vector<CRange*>& laps, float& trackLength);
    // Changes the distance array in place and fills the record, though it is const towards the
    // settings. With a 4000 m track and the default limit of 5 percent, a lap measured at 3960 m
    // is about 1 percent out and within it, while one of 3600 m is over it.
    void StretchLaps(IFloatDataArray* distance, const std::vector<CRange*>& laps, float trackLength,
                     CCircuitStretchInfo& record) const;

    CDelvarTrackProfile* m_profile;   // not owned; may be none
    bool m_speedEnabled = true;
    bool m_distanceEnabled = true;
    bool m_useFastest = true;
    bool m_useList = true;
    CQualifiedName m_speedChannel1{"Wheel Speed FL"};
    CQualifiedName m_speedChannel2{"Wheel Speed FR"};
    std::vector<CQualifiedName> m_speedChannelList;
    bool m_longGCorrection = false;
    CQualifiedName m_longGChannel{"G Force Long"};
    float m_brakeGThreshold = -1.0f;
    float m_speedCorrectionThreshold = 0.5f;
    double m_gSensorLag = 0.0;
    CQualifiedName m_distanceSpeedChannel{"Corr Speed"};
    bool m_canStretch;
    int m_helpId;
    bool m_stretchLaps = true;
    float m_maxStretchPercent = 5.0f;
};

class CCircuitMathsPlugin : public CCircuitMathsPluginBase {
public:
    // Maths files name the plug-in by this text, so changing it would leave existing files without
    // a match.
    static constexpr const char* kProgId = "Vexlo.CircuitMaths.1.3";
    explicit CCircuitMathsPlugin(CDelvarTrackProfile* profile) : CCircuitMathsPluginBase(kProgId, profile, true, 18) {}
};

class CRallyMathsPlugin : public CCircuitMathsPluginBase {
public:
    static constexpr const char* kProgId = "Vexlo.RallyMaths.1.0";
    explicit CRallyMathsPlugin(CDelvarTrackProfile* profile) : CCircuitMathsPluginBase(kProgId, profile, false, 26) {}
};
