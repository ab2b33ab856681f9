/*
 * Computes a corrected speed for a drag run and integrates a speed channel into the run's
 * distance, which can then be aligned with the nominal splits. The plug-in holds the settings,
 * reached by setters or as text through SetParams, and takes the splits from its profile's range
 * group. What was measured for the splits is kept in a channel blob, apart from the distance
 * values themselves.
 */
#pragma once
// The corrected speed and distance of drag runs: the first speed channel
// found, corrected during the launch while the measuring wheel is lifted;
// its integral, optionally aligned with the nominal split distances.

#include <vector>

#include "analysis/builtinmaths/BuiltinMathsPlugin.h"
#include "data/Channel.h"

class CDelvarDragProfile;
class CMathEvalContext;
class CRange;

// What the last calculation of "Corr Dist" measured for each split.
class CDragStretchInfo : public CChannel::IBlob {
public:
    struct Split {
        float startDistance = 0.0f;   // m, nominal
        float endDistance = 0.0f;     // m, nominal
        // Compare it with endDistance minus startDistance: a split from 100 m to 200 m that
        // measured 98 m came out 2 m short.
        float measuredLength = 0.0f;  // m, before alignment
    };

    explicit CDragStretchInfo(bool aligned) : m_aligned(aligned) {}
    // Ends the object's life; the private destructor makes this the way for outside code to free
    // it, so create it with new.
    void Release() override { delete this; }

    void AddSplit(const Split& split) { m_splits.push_back(split); }
    const std::vector<Split>& GetSplits() const { return m_splits; }
    bool GetAligned() const { return m_aligned; }
    // Changes the flag alone; the measured lengths stay as they were before alignment.
    void SetAligned(bool aligned) { m_aligned = aligned; }

private:
    virtual ~CDragStretchInfo() = default;

    std::vector<Split> m_splits;
    bool m_aligned;
};

class CDragMathsPlugin : public CBuiltinMathsPlugin {
public:
    static constexpr const char* kProgId = "Vexlo.DragMaths.1.3";

    explicit CDragMathsPlugin(CDelvarDragProfile* profile);
    ~CDragMathsPlugin() override;

    bool Calculate(const CMathEvalContext& context) override;
    tstring GetParams() override;
    void SetParams(const tstring& params) override;

    CDelvarDragProfile* GetProfile() const { return m_profile; }
    const std::vector<CQualifiedName>& GetSpeedChannelList() const { return m_speedChannelList; }
    // Order matters, as the first usable channel wins: if the first has no data and the second
    // does, the third is not tried. The whole list is replaced.
    void SetSpeedChannelList(const std::vector<CQualifiedName>& names) { m_speedChannelList = names; }
    const CQualifiedName& GetDistanceSpeedChannel() const { return m_distanceSpeedChannel; }
    void SetDistanceSpeedChannel(const CQualifiedName& name) { m_distanceSpeedChannel = name; }
    bool GetLongGCorrection() const { return m_longGCorrection; }
    void SetLongGCorrection(bool on) { m_longGCorrection = on; }
    bool GetStraightLineWithoutG() const { return m_straightLineWithoutG; }
    void SetStraightLineWithoutG(bool on) { m_straightLineWithoutG = on; }
    const CQualifiedName& GetLongGChannel() const { return m_longGChannel; }
    void SetLongGChannel(const CQualifiedName& name) { m_longGChannel = name; }
    float GetWheelAccelThreshold() const { return m_wheelAccelThreshold; }
    void SetWheelAccelThreshold(float value) { m_wheelAccelThreshold = value; }
    double GetGSensorLag() const { return m_gSensorLag; }
    void SetGSensorLag(double microseconds) { m_gSensorLag = microseconds; }
    double GetTimeLimit() const { return m_timeLimit; }
    // Microseconds, like the sensor lag: the default 1500000 is 1.5 s.
    void SetTimeLimit(double microseconds) { m_timeLimit = microseconds; }
    bool GetAlignSplits() const { return m_alignSplits; }
    void SetAlignSplits(bool on) { m_alignSplits = on; }

private:
    bool RunSettingsDialog(HWND parent, IEditMathContext* context) override;
    bool ComputeDragSpeed(const CMathEvalContext& context, CQualifiedName& chosen);
    void ApplyWheelLiftCorrection(const CMathEvalContext& context);
    bool ComputeDragDistance(const CMathEvalContext& context);
    // Works on the distance already integrated, so it has to come after ComputeDragDistance.
    void AlignDistanceWithSplits(const CMathEvalContext& context);
    // The splits of the run, in order; empty without the profile's group.
    std::vector<CRange*> FindSplits(const CMathEvalContext& context) const;

    CDelvarDragProfile* m_profile;   // not owned; may be none
    std::vector<CQualifiedName> m_speedChannelList;
    CQualifiedName m_distanceSpeedChannel{"Corr Speed"};
    bool m_longGCorrection = true;
    // Stored apart from m_longGCorrection, so switching that off leaves this choice intact.
    bool m_straightLineWithoutG = true;
    CQualifiedName m_longGChannel{"G Force Long"};
    float m_wheelAccelThreshold = 9.8f;
    double m_gSensorLag = 0.0;
    double m_timeLimit = 1500000.0;
    // Off at first, unlike lap stretching in the circuit maths, so the distance stays the plain
    // integral until the user asks for alignment.
    bool m_alignSplits = false;
};
