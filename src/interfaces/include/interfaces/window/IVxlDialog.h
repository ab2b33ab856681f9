#pragma once
// A dialog as the windows inside it see it (IVxlWindow::GetDialog).

#include "interfaces/window/IVxlPushButton.h"
#include "interfaces/window/WindowInterfaces.h"

class IVxlDialog {
public:
    virtual IVxlWindow* GetWindow() = 0;
    virtual void Delete() = 0;
    // Makes the button (or none) the dialog's default button.
    virtual void SetDefaultButton(IVxlPushButton* button) = 0;

protected:
    ~IVxlDialog() = default;
};
