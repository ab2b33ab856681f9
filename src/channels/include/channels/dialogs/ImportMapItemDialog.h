#pragma once
// "Channel Map Item Properties": one entry of the channel import map - the
// logged name (typed, or picked with the channel select dialog), the
// analysis name, and an optional unit that may be kept to channels logged
// without one. Layout "impmapdlg.ui".

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelProfile;
class CImportMapItem;
class CQtyCombo;
class CUnitCombo;
class CVxlBitmapButton;
class CVxlCheckBox;
class CVxlEdit;
class CVxlStatic;

class CImportMapItemDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // The item is written on OK; neither is owned.
    CImportMapItemDialog(CChannelProfile* profile, CImportMapItem* item);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    void UpdateEnables();

    CVxlEdit* GetLoggedNameEdit() const { return m_loggedName; }
    CVxlEdit* GetAnalysisNameEdit() const { return m_analysisName; }
    CVxlCheckBox* GetUnitOverride() const { return m_unitOverride; }
    CVxlCheckBox* GetUnitlessOnly() const { return m_unitlessOnly; }
    CQtyCombo* GetQuantityCombo() const { return m_quantities; }
    CUnitCombo* GetUnitCombo() const { return m_units; }
    CVxlBitmapButton* GetSelectChannelButton() const { return m_selectChannel; }

private:
    void FindControls();
    void OnSelectChannel();

    int OnSelectChannelClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnUnitOverrideClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR);

    CChannelProfile* m_profile;   // not owned
    CImportMapItem* m_item;       // not owned
    CVxlEdit* m_loggedName = nullptr;   // the layout's controls
    CVxlBitmapButton* m_selectChannel = nullptr;
    CVxlEdit* m_analysisName = nullptr;
    CVxlCheckBox* m_unitOverride = nullptr;
    CVxlStatic* m_quantityLabel = nullptr;
    CQtyCombo* m_quantities = nullptr;
    CVxlStatic* m_unitLabel = nullptr;
    CUnitCombo* m_units = nullptr;
    CVxlCheckBox* m_unitlessOnly = nullptr;
};
