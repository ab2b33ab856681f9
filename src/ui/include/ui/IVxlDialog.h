#pragma once
// A modal dialog as the windows inside it see it.

class CVxlWindow;
class IVxlPushButton;

class IVxlDialog {
public:
    virtual CVxlWindow* GetWindow() = 0;
    virtual void Delete() = 0;
    // None gives the role back to the dialog's own default.
    virtual void SetDefaultButton(IVxlPushButton* button) = 0;

protected:
    ~IVxlDialog() = default;
};
