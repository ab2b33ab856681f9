#pragma once
// A workbook's worksheet list as the display worksheets see it: name checks
// against the list, the session, and the profile's hooks.

#include "display/worksheet/WorksheetOwner.h"

class CWorksheets;
class IWorksheetProfileHooks;

class CWorkbookSheetOwner final : public IWorksheetOwner {
public:
    explicit CWorkbookSheetOwner(CWorksheets* sheets) : m_sheets(sheets) {}

    bool IsWorksheetNameFree(const tstring& name, const CWorksheet* asking) override;
    tstring MakeUniqueWorksheetName(const tstring& name) override;
    IControlSession* GetSession() override;
    IActionHandler* GetParentActionHandler() override;
    bool KeepsTimeDistanceMode() override;
    void OnWorksheetActivated(CWorksheet* worksheet) override;
    void OnActiveControlChanging(CWorksheet* worksheet, IControl* control) override;
    void OnShowCursorValuesChanged(CWorksheet* worksheet, bool show) override;
    void FillAddMenu(CWorksheet* worksheet, CVxlPopupMenu* menu) override;
    void OnComponentsLeftOut(CWorksheet* worksheet, const std::vector<tstring>& components) override;

private:
    IWorksheetProfileHooks* Hooks() const;

    CWorksheets* m_sheets;   // owner
};
