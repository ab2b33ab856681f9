#pragma once
// The "Display" pages of the reports: the title, whether deltas are shown,
// and for each summary generator the page offers, a row of a check box, a
// colour picker and a button that puts the default colour back.
#include <memory>
#include <vector>

#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CReportControl;
class CReportSumGenSingleColor;
class CVxlBitmapButton;
class CVxlCheckBox;
class CVxlColor;
class CVxlEdit;
class CVxlStatic;

namespace reports {
// Sent by the data pages to the others with the state of "All Data".
constexpr INT_PTR kNotifyAllData = 3;
constexpr COLORREF kDefaultMinimumColor = RGB(185, 218, 255);
constexpr COLORREF kDefaultMaximumColor = RGB(255, 170, 170);
constexpr COLORREF kDefaultRollingMinColor = RGB(255, 0, 0);
constexpr COLORREF kDefaultTotalsColor = RGB(255, 255, 200);
} // namespace reports

// One summary generator's row: the picker is enabled with the check box; the
// reset button shows while the colour differs from the default and is
// enabled while the row is checked too.
class CSummaryColorRow {
public:
    CSummaryColorRow(CVxlCheckBox* check, CVxlColor* color, CVxlBitmapButton* reset, COLORREF defaultColor,
                     CReportSumGenSingleColor* generator);

    void Load();
    void Apply();
    void Update();
    void Reset();

    CVxlCheckBox* GetCheck() const { return m_check; }
    CVxlColor* GetColor() const { return m_color; }
    CVxlBitmapButton* GetResetButton() const { return m_reset; }

private:
    CVxlCheckBox* m_check;                   // owned by the page
    CVxlColor* m_color;                      // owned by the page
    CVxlBitmapButton* m_reset;               // owned by the page
    COLORREF m_default;
    CReportSumGenSingleColor* m_generator;   // not owned; null leaves the row alone
};

class CTabReportDisplayPP : public CVxlPagedDialogLayoutPage {
public:
    CTabReportDisplayPP(CReportControl* control, const wchar_t* layout);
    ~CTabReportDisplayPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;
    void OnDialogNotify(INT_PTR code, INT_PTR value) override;

protected:
    // A row of a summary generator; its controls may be missing.
    void AddColorRow(CVxlCheckBox* check, CVxlColor* color, CVxlBitmapButton* reset, COLORREF defaultColor,
                     CReportSumGenSingleColor* generator);
    static void PrepareResetButton(CVxlBitmapButton* button);

    CReportControl* m_control;   // not owned

private:
    void OnShowCaptionClicked();
    void UpdateRows();

    CVxlCheckBox* m_showCaption;
    CVxlStatic* m_captionLabel;
    CVxlEdit* m_caption;
    CVxlCheckBox* m_deltas;
    std::vector<std::unique_ptr<CSummaryColorRow>> m_rows;
};

// A time report's: a group of rows built here for the eclectic,
// rolling-minimum and totals generators it has.
class CTimeRptDisplayPP : public CTabReportDisplayPP {
public:
    explicit CTimeRptDisplayPP(CReportControl* control);
};

// A channel report's: the minimum and maximum rows of its layout.
class CChanRptDisplayPP : public CTabReportDisplayPP {
public:
    explicit CChanRptDisplayPP(CReportControl* control);
};
