#pragma once
// Edits the display settings of one channel's descriptor: display unit,
// decimal places, colour, up-sampling mode and the scale (automatic, or a
// manual minimum and maximum), and shows its name, quantity, source and,
// with a channel, its sample rate and count. A setting that comes from the
// user's override of the logged description has a bold label and a reset
// button ("Clear Override") that removes the override at once. Everything
// else reaches the descriptor only on OK; an unchanged OK creates no
// override. Layout "channeldescdlg.ui".

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannel;
class CChannelColorSelectCtrl;
class CChannelDescriptor;
class CVxlBitmapButton;
class CVxlComboBox;
class CVxlEdit;
class CVxlFloatEdit;
class CVxlIntSpinEdit;
class CVxlRadioButton;
class CVxlStatic;
class IUnit;

class CChannelDescriptorDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // The decimal places the dialog offers (files may hold more; they are
    // shown as this many).
    static constexpr int kMaxDecimalPlaces = 10;

    CChannelDescriptorDialog();

    CChannelDescriptor* GetDescriptor() const { return m_descriptor; }
    void SetDescriptor(CChannelDescriptor* descriptor) { m_descriptor = descriptor; }
    CChannel* GetChannel() const { return m_channel; }
    void SetChannel(CChannel* channel) { m_channel = channel; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    // The unit the scale edits show their values in.
    IUnit* GetCurrentUnit() const { return m_unit; }

private:

    void FindControls();
    void FillUnitCombo();
    void FillUpSampleCombo();
    void AttachHandlers();
    void LoadValues();
    void StoreValues();
    void StoreScale();
    void UpdateEnables();
    void UpdateLabelFonts();
    void UpdateScaleValues();
    void UpdateUnitsLabel(IUnit* unit);
    void ShowScaleValue(float siValue, IUnit* unit, int decimals, CVxlFloatEdit* edit);
    bool ReadEditValue(CVxlFloatEdit* edit, float& value);
    float ReadScaleValue(CVxlFloatEdit* edit, IUnit* unit);
    int ShownDecimals();
    bool IsManual();
    void SetLabelFont(CVxlStatic* label, bool bold);
    IUnit* SelectedUnit();

    int OnUnitChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDecimalsChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnColorChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnUpSampleChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnScaleModeClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnScaleValueChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnUnitReset(INT_PTR, INT_PTR, INT_PTR);
    int OnDecimalsReset(INT_PTR, INT_PTR, INT_PTR);
    int OnColorReset(INT_PTR, INT_PTR, INT_PTR);
    int OnUpSampleReset(INT_PTR, INT_PTR, INT_PTR);

    CChannelDescriptor* m_descriptor = nullptr;   // not owned
    CChannel* m_channel = nullptr;                // not owned
    IUnit* m_unit = nullptr;                      // not owned
    // The layout's controls (owned by the layout).
    CVxlEdit* m_nameEdit = nullptr;
    CVxlEdit* m_quantityEdit = nullptr;
    CVxlStatic* m_unitLabel = nullptr;
    CVxlComboBox* m_unitCombo = nullptr;
    CVxlBitmapButton* m_unitReset = nullptr;
    CVxlStatic* m_decimalsLabel = nullptr;
    CVxlIntSpinEdit* m_decimalsEdit = nullptr;
    CVxlBitmapButton* m_decimalsReset = nullptr;
    CVxlStatic* m_colorLabel = nullptr;
    CChannelColorSelectCtrl* m_colorSelect = nullptr;
    CVxlBitmapButton* m_colorReset = nullptr;
    CVxlStatic* m_upSampleLabel = nullptr;
    CVxlComboBox* m_upSampleCombo = nullptr;
    CVxlBitmapButton* m_upSampleReset = nullptr;
    CVxlRadioButton* m_autoScale = nullptr;
    CVxlRadioButton* m_manualScale = nullptr;
    CVxlStatic* m_minLabel = nullptr;
    CVxlFloatEdit* m_minEdit = nullptr;
    CVxlStatic* m_maxLabel = nullptr;
    CVxlFloatEdit* m_maxEdit = nullptr;
    CVxlStatic* m_unitsLabel = nullptr;
    CVxlEdit* m_sourceTypeEdit = nullptr;
    CVxlEdit* m_sampleRateEdit = nullptr;
    CVxlEdit* m_sampleCountEdit = nullptr;
    bool m_unitOverride = false;
    bool m_decimalsOverride = false;
    bool m_colorOverride = false;
    bool m_upSampleOverride = false;
};
