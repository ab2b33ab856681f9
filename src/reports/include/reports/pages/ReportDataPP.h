#pragma once
// The data part of the reports' first pages: all data or the selected
// ranges, the range group reported on and whether untrusted ranges count.
// The time report's page is this part alone; the channel report's page adds
// its channels below it.
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CReportControl;
class CReportGenerator;
class CVxlCheckBox;
class CVxlRadioButton;
class IVxlWindow;
class IRangeGroupSelector;

class CReportDataPart {
public:
    CReportDataPart(CVxlPagedDialogLayoutPage* page, CReportControl* control);

    void Initialise();
    void Apply();
    // "Include untrusted ranges" goes with all data; the other pages hear
    // of the choice.
    void UpdateDataRule();

    IRangeGroupSelector* GetSelector() const { return m_selector; }

private:
    bool ProfileHas(unsigned flag) const;
    CReportGenerator* Generator() const;
    void InitialiseSelection();

    CVxlPagedDialogLayoutPage* m_page;   // not owned: the part's page
    CReportControl* m_control;           // not owned
    CVxlRadioButton* m_allData;
    CVxlRadioButton* m_selectedData;
    CVxlCheckBox* m_filterRanges;
    IVxlWindow* m_selectorWindow;       // null when the layouts lack the selector
    IRangeGroupSelector* m_selector;
};

class CTimeRptDataPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CTimeRptDataPP(CReportControl* control);

    void OnInitPage() override;
    void ApplyChanges() override;

private:
    CReportDataPart m_data;
};
