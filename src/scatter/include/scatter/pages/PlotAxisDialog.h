#pragma once
// The "Group Properties" dialog of the channels page's heading row: the
// common scale of the plot's Y channels (mode, and in Manual its limits,
// which the calculate button fills in from the data of all the channels).
#include "ui/dialogs/VxlOkCancelDialog.h"

class CPlotAxisPP;
class CScaleCtrl;

class CPlotAxisDialog : public CVxlOkCancelDialog {
public:
    explicit CPlotAxisDialog(CPlotAxisPP* page);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CScaleCtrl* GetScale() const { return m_scale; }

private:
    void OnAutoCalc();

    CPlotAxisPP* m_page;   // not owned
    CScaleCtrl* m_scale;   // owned by the dialog's panel
};
