#pragma once
// What the session window needs of an analysis session: its workbooks in
// list order, their worksheets, which are active, and where commands go
// that the window does not handle. The analysis session implements it over
// its workbook list.
#include "core/tstring.h"

class CWorksheet;
class IActionHandler;
class IControlSession;
class ISubject;

class ISessionWorkbooks {
public:
    virtual int GetWorkbookCount() = 0;
    virtual tstring GetWorkbookName(int workbook) = 0;
    // -1 when there is no active workbook.
    virtual int GetActiveWorkbook() = 0;
    virtual void SetActiveWorkbook(int workbook) = 0;
    virtual int GetWorksheetCount(int workbook) = 0;
    virtual CWorksheet* GetWorksheet(int workbook, int worksheet) = 0;
    // The active worksheet of the active workbook, or null.
    virtual CWorksheet* GetActiveWorksheet() = 0;
    // In the active workbook.
    virtual void SetActiveWorksheet(int worksheet) = 0;
    // The workbook list as a subject (type 107): 0xC000 the list or a name
    // changed, 0x70000 worksheets changed, 0x80000 the active worksheet.
    virtual ISubject* GetWorkbooksSubject() = 0;
    // The profile's handler: commands the window does not handle.
    virtual IActionHandler* GetProfileActionHandler() = 0;
    // The session's colour schemes for the range key; none without a key.
    virtual IControlSession* GetControlSession() { return nullptr; }

protected:
    ~ISessionWorkbooks() = default;
};
