#pragma once
// What the analysis profile may do when worksheets change: a profile that
// derives from this interface is asked by every workbook's worksheet list;
// without it worksheets work on their own (mode 0, an empty "&Add" menu,
// no commands above the workbook).

class CVxlPopupMenu;
class CWorksheet;
class IActionHandler;
class IControl;

class IWorksheetProfileHooks {
public:
    // The profile keeps the time/distance mode of worksheets.
    virtual bool KeepsTimeDistanceMode() = 0;
    // The profile takes the worksheet's data-source name and mode, and the
    // worksheet as its current one.
    virtual void OnWorksheetActivated(CWorksheet* worksheet) = 0;
    virtual void OnActiveControlChanging(CWorksheet* worksheet, IControl* control) = 0;
    virtual void OnShowCursorValuesChanged(CWorksheet* worksheet, bool show) = 0;
    virtual void FillAddMenu(CWorksheet* worksheet, CVxlPopupMenu* menu) = 0;
    // Where commands go that worksheets and the session window leave.
    virtual IActionHandler* GetProfileActionHandler() = 0;

protected:
    ~IWorksheetProfileHooks() = default;
};
