#pragma once
// Damper velocities: for up to six suspension positions, the time
// derivative of the position times the axle's motion ratio over a filter
// time. The positions are found by their usual names or chosen by hand.

#include <array>

#include "analysis/builtinmaths/BuiltinMathsPlugin.h"

class CChannelBlock;
class CChannelProfile;
class CMathEvalContext;

class CSuspensionMathsPlugin : public CBuiltinMathsPlugin {
public:
    static constexpr const char* kProgId = "Vexlo.SuspensionMaths.1.3";
    static constexpr int kCornerCount = 6;   // FL, FR, RL, RR, Front, Rear

    struct Corner {
        CQualifiedName position;
        CQualifiedName output;
        bool enabled = false;
    };
    using Corners = std::array<Corner, kCornerCount>;

    CSuspensionMathsPlugin();
    ~CSuspensionMathsPlugin() override;

    bool Calculate(const CMathEvalContext& context) override;
    void GetOutputNames(std::vector<CQualifiedName>& names) override;
    void GetChannelNames(std::vector<CQualifiedName>& names) override;
    void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels) override;
    tstring GetParams() override;
    void SetParams(const tstring& params) override;

    bool GetAutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    bool IsCornerEnabled(int corner) const { return m_corners.at(corner).enabled; }
    void SetCornerEnabled(int corner, bool on) { m_corners.at(corner).enabled = on; }
    const CQualifiedName& GetPositionChannel(int corner) const { return m_corners.at(corner).position; }
    void SetPositionChannel(int corner, const CQualifiedName& name) { m_corners.at(corner).position = name; }
    double GetFilterTime() const { return m_filterTime; }
    void SetFilterTime(double microseconds) { m_filterTime = microseconds; }
    void GetMotionRatios(float& front, float& rear) const
    {
        front = m_ratioFront;
        rear = m_ratioRear;
    }
    void SetMotionRatios(float front, float rear)
    {
        m_ratioFront = front;
        m_ratioRear = rear;
    }
    const Corners& GetCorners() const { return m_corners; }
    // Picks the positions the channel profile finds ("Damper Pos" names
    // first, then "Susp Pos"); corners found by neither are disabled.
    void AutoSelect(Corners& corners, CChannelProfile* profile) const;
    // The same, looking in one channel block only.
    static void AutoSelect(Corners& corners, CChannelBlock* block);

private:
    bool RunSettingsDialog(HWND parent, IEditMathContext* context) override;
    float RatioOf(int corner) const { return corner == 0 || corner == 1 || corner == 4 ? m_ratioFront : m_ratioRear; }
    void ComputeVelocity(const CMathEvalContext& context, int corner);
    void ShowInPositionUnit(const CMathEvalContext& context, int corner);

    bool m_autoSelect = true;
    Corners m_corners;
    double m_filterTime = 80000.0;
    float m_ratioFront = 1.0f;
    float m_ratioRear = 1.0f;
};
