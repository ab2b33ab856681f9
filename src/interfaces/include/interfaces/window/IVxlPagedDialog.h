#pragma once
// A dialog of pages as the pages see it.

#include <windows.h>

#include "interfaces/window/IVxlDialog.h"
#include "interfaces/window/IVxlPage.h"

class IVxlPagedDialog : public IVxlDialog {
public:
    // A page that belongs to a dialog already is ignored.
    virtual void AddPage(IVxlPage* page) = 0;
    virtual void RemovePage(IVxlPage* page) = 0;
    virtual IVxlPage* GetPage(int index) = 0;
    virtual int GetPageCount() = 0;
    // -1 when the page is not in the dialog.
    virtual int GetPageIndex(IVxlPage* page) = 0;
    virtual IVxlPage* GetActivePage() = 0;
    virtual void SetActivePage(IVxlPage* page) = 0;
    // OnDialogNotify (a, b) on every page but the sender, in order.
    virtual void NotifyPages(IVxlPage* sender, INT_PTR a, INT_PTR b) = 0;

protected:
    ~IVxlPagedDialog() = default;
};
