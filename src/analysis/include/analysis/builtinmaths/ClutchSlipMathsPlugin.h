#pragma once
// Clutch slip: the speed the gearbox input shaft turns at (drive shaft speed
// times the ratio of the engaged gear, from the log's vehicle details) and
// how far the engine speed differs from it, as a percentage.

#include "mathlang/items/MathPlugin.h"

class CMathEvalContext;

class CClutchSlipMathsPlugin : public CDefaultMathsPlugin {
public:
    static constexpr const char* kProgId = "Vexlo.ClutchSlipMaths.1.0";
    static constexpr int kGearCount = 10;

    CClutchSlipMathsPlugin();
    ~CClutchSlipMathsPlugin() override;

    // The settings dialog; true (and the change told) on OK.
    bool Edit(HWND parent, IEditMathContext* context) override;
    bool Calculate(const CMathEvalContext& context) override;
    void GetOutputNames(std::vector<CQualifiedName>& names) override;
    tstring GetDisplayText() override;
    tstring GetPluginName() override;
    bool IsEditable() override { return true; }
    tstring GetParams() override;
    void SetParams(const tstring& params) override;
    void Register() override;
    void Unregister() override;

    const CQualifiedName& GetEngineChannel() const { return m_engine; }
    void SetEngineChannel(const CQualifiedName& name) { m_engine = name; }
    const CQualifiedName& GetDriveShaftChannel() const { return m_driveShaft; }
    void SetDriveShaftChannel(const CQualifiedName& name) { m_driveShaft = name; }
    const CQualifiedName& GetGearChannel() const { return m_gear; }
    void SetGearChannel(const CQualifiedName& name) { m_gear = name; }

    // The gear ratio index of a gear reading: gear - 1, ties to even.
    static int GearIndex(float gear);

private:
    void ComputeInputShaftSpeed(const CMathEvalContext& context);
    void ComputeClutchSlip(const CMathEvalContext& context);

    CQualifiedName m_engine{"Engine RPM"};
    CQualifiedName m_driveShaft{"Drive Shaft Speed"};
    CQualifiedName m_gear{"Gear"};
};
