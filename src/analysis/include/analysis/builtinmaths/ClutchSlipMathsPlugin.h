#pragma once
// Clutch slip: the speed the gearbox input shaft turns at (drive shaft speed
// times the ratio of the engaged gear, from the log's vehicle details) and
// how far the engine speed differs from it, as a percentage.

#include "analysis/builtinmaths/BuiltinMathsPlugin.h"

class CMathEvalContext;

class CClutchSlipMathsPlugin : public CBuiltinMathsPlugin {
public:
    static constexpr const char* kProgId = "Vexlo.ClutchSlipMaths.1.0";
    static constexpr int kGearCount = 10;

    CClutchSlipMathsPlugin();
    ~CClutchSlipMathsPlugin() override;

    bool Calculate(const CMathEvalContext& context) override;
    tstring GetParams() override;
    void SetParams(const tstring& params) override;

    const CQualifiedName& GetEngineChannel() const { return m_engine; }
    void SetEngineChannel(const CQualifiedName& name) { m_engine = name; }
    const CQualifiedName& GetDriveShaftChannel() const { return m_driveShaft; }
    void SetDriveShaftChannel(const CQualifiedName& name) { m_driveShaft = name; }
    const CQualifiedName& GetGearChannel() const { return m_gear; }
    void SetGearChannel(const CQualifiedName& name) { m_gear = name; }

    // The gear ratio index of a gear reading: gear - 1, ties to even.
    static int GearIndex(float gear);

private:
    bool RunSettingsDialog(HWND parent, IEditMathContext* context) override;
    void ComputeInputShaftSpeed(const CMathEvalContext& context);
    void ComputeClutchSlip(const CMathEvalContext& context);

    CQualifiedName m_engine{"Engine RPM"};
    CQualifiedName m_driveShaft{"Drive Shaft Speed"};
    CQualifiedName m_gear{"Gear"};
};
