#pragma once
// The time report's "Colour Bands" page: the consistency marks, each a
// percentage of the row's fastest time and a colour, and the dialog that
// edits one band. The page edits a sorted working copy that the dialog's OK
// hands to the generator.
#include <vector>

#include "reports/SummaryGenerators.h"
#include "reports/pages/PageControls.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CReportControl;
class CVxlButton;
class CVxlCheckBox;
class CVxlColor;
class CVxlFloatSpinEdit;
class CVxlListView;
class CVxlStatic;

class CTimeRptColorBandDlg : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    using Band = CReportSumGenRowNearMin::Band;

    explicit CTimeRptColorBandDlg(Band& band);

    bool OnInitDialog() override;
    // A value outside 0 to 100 is refused with a message.
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CVxlFloatSpinEdit* GetValueEdit() const { return m_value; }
    CVxlColor* GetColorEdit() const { return m_color; }

private:
    Band& m_band;   // not owned: written on OK
    CVxlFloatSpinEdit* m_value;
    CVxlColor* m_color;
};

class CTimeRptColorBandsPP : public CVxlPagedDialogLayoutPage {
public:
    using Band = CReportSumGenRowNearMin::Band;

    explicit CTimeRptColorBandsPP(CReportControl* control);
    ~CTimeRptColorBandsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;

    const std::vector<Band>& GetBands() const { return m_bands; }
    CVxlListView* GetList() const { return m_list; }
    int GetSelectedIndex() const;

    void AddBand();
    void RemoveSelected();
    void EditSelected();

protected:
    // The band editor on the band; true on OK.
    virtual bool EditBand(Band& band);

private:
    CReportSumGenRowNearMin* Generator() const;
    void Refresh();
    void UpdateEnabling();
    void SortBands();
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnDrawCell(INT_PTR, INT_PTR, INT_PTR record);

    CReportControl* m_control;   // not owned
    std::vector<Band> m_bands;
    CVxlCheckBox* m_enabled;
    CVxlStatic* m_bandsLabel;
    CVxlListView* m_list;
    CPageListRows m_rows;
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_edit;
};
