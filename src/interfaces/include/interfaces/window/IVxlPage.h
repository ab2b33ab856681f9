#pragma once
// A page of a paged dialog as the dialog sees it; each page validates,
// applies, cancels and resets its own part of the dialog's changes. The
// host adds its own page to a plug-in's options dialog.

#include "interfaces/window/WindowInterfaces.h"

class IVxlPagedDialog;

class IVxlPage {
public:
    virtual IVxlWindow* GetWindow() = 0;
    virtual void Delete() = 0;
    virtual IVxlPagedDialog* GetDialog() = 0;
    virtual void SetDialog(IVxlPagedDialog* dialog) = 0;
    // Asked for the active page only.
    virtual bool PreTranslateMessage(MSG* message) = 0;
    virtual void OnInitPage() = 0;
    virtual bool ValidateChanges() = 0;
    virtual void ApplyChanges() = 0;
    virtual void CancelChanges() = 0;
    virtual void ResetChanges() = 0;
    // Brings this page to the front of its dialog.
    virtual void Activate() = 0;
    // A change another page told the dialog about.
    virtual void OnDialogNotify(INT_PTR a, INT_PTR b) = 0;

protected:
    ~IVxlPage() = default;
};
