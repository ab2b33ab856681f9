#pragma once
// The "Group Properties" dialog of the histogram's bin-axis row: the bin
// range's scale mode and, in Manual, its limits, which Calculate fills in
// from the data of every listed channel.
#include <utility>

#include <windows.h>

#include "ui/dialogs/VxlOkCancelDialog.h"

class CHistoChannelsPP;
class CScaleCtrl;

class CHistoAxisDialog : public CVxlOkCancelDialog {
public:
    explicit CHistoAxisDialog(CHistoChannelsPP* page);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CScaleCtrl* GetScale() const { return m_scale; }

private:
    void BuildControls();
    void LoadFromPage();
    void SaveToPage();
    void OnAutoCalculate();

    CHistoChannelsPP* m_page;   // not owned
    std::pair<BYTE, BYTE> m_options;
    CScaleCtrl* m_scale = nullptr;   // owned by the dialog's panel
};
