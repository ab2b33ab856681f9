#pragma once
// The greeting of a first start: a picture, a word on the demo video, and
// View Now (1) or View Later (2, also Escape).

#include <functional>

#include "core/tstring.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlStatic;

class CWelcomeDialog : public CVxlOkCancelDialog {
public:
    CWelcomeDialog();

    CVxlStatic* GetPicture() const { return m_picture; }
    CVxlStatic* GetText() const { return m_text; }

private:
    CVxlStatic* m_picture;   // owned by the content panel
    CVxlStatic* m_text;      // owned by the content panel
};

// The welcome rule of the main frame's start: while the preference
// "ShowWelcome" is set and the demo program exists, the welcome dialog is
// shown once over the main window (View Now starts the demo, waiting for it
// when the recent list is empty) and "ShowWelcome" is stored as 0. The
// answer says whether the New Project command is to run next (the recent
// list was empty).
bool RunWelcomeRule(HWND mainWindow, bool recentListEmpty, const tstring& demoPath,
                    const std::function<void(bool wait)>& startDemo);
