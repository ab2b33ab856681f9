#pragma once
// "Clutch Slip Calculation": the engine speed, drive shaft speed and gear
// channels of the clutch-slip maths, each required; an Apply button when
// the edit context asks for one.

#include <memory>

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelEditText;
class CClutchSlipMathsPlugin;
class CQuantityChannelFilter;
class CVxlButton;
class IEditMathContext;

class CClutchSlipPropPage : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    static constexpr UINT kApplyButtonId = 0x3E9;

    CClutchSlipPropPage(CClutchSlipMathsPlugin* plugin, IEditMathContext* context);
    ~CClutchSlipPropPage() override;

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CChannelEditText* GetEngineEdit() const { return m_engine; }
    CChannelEditText* GetDriveShaftEdit() const { return m_driveShaft; }
    CChannelEditText* GetGearEdit() const { return m_gear; }
    CVxlButton* GetApplyButton() const { return m_apply; }

private:
    int OnApplyClicked(INT_PTR, INT_PTR, INT_PTR);

    CClutchSlipMathsPlugin* m_plugin;     // not owned
    IEditMathContext* m_context;          // not owned; may be none
    std::unique_ptr<CQuantityChannelFilter> m_speedFilter;
    std::unique_ptr<CQuantityChannelFilter> m_gearFilter;
    CChannelEditText* m_engine = nullptr;       // the windows belong to the layout
    CChannelEditText* m_driveShaft = nullptr;
    CChannelEditText* m_gear = nullptr;
    CVxlButton* m_apply = nullptr;              // only with an Apply context
};
