/*
 * Lays out a greeting as picture, text and rule stacked in one panel, with the inherited OK and
 * Cancel buttons relabelled, and shows it under a preference that is cleared afterwards so it does
 * not return.
 */
#include "host/dialogs/WelcomeDialog.h"

#include "../res/ProjectStrings.h"
#include "core/prefs/PrefAccess.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

CWelcomeDialog::CWelcomeDialog() : m_picture(new CVxlStatic), m_text(new CVxlStatic)
{
    m_label = IDS_WELCOME_CAPTION;
    auto* content = new CVxlPanel;
    content->m_alignX = 3;
    content->m_alignY = 3;
    content->m_stretchX = 1;
    content->m_stretchY = 1;
    GetRootPanel()->AddChild(content);

    m_picture->m_bitmap = IDB_WELCOME;
    content->AddChild(m_picture);
    m_text->m_y = 1;
    m_text->m_alignX = 3;
    m_text->m_alignY = 2;
    m_text->m_stretchX = 1;
    m_text->m_stretchY = 1;
    m_text->m_label = IDS_WELCOME_TEXT;
    content->AddChild(m_text);
    auto* rule = new CVxlHorizontalRule;
    rule->m_y = 2;
    content->AddChild(rule);

    GetOkButton()->m_label = IDS_WELCOME_VIEW_NOW;
    GetCancelButton()->m_label = IDS_WELCOME_VIEW_LATER;
    GetButtonPanel().GetPanel()->m_alignX = 2;
}

// The answer is recentListEmpty unchanged, whether or not the dialog was shown.
bool RunWelcomeRule(HWND mainWindow, bool recentListEmpty, const tstring& demoPath,
                    const std::function<void(bool wait)>& startDemo)
{
    if (ReadPrefInt(L"ShowWelcome") != 0 && !demoPath.empty()) {
        CWelcomeDialog welcome;
        if (welcome.DoModal(mainWindow) == CVxlBaseDialog::kEndedByOK && startDemo) startDemo(recentListEmpty);
        // Cleared after either button, so View Later ends the greeting too. With an empty demoPath
        // this is not reached, and the preference stays set for a later start.
        StorePrefInt(L"ShowWelcome", 0);
    }
    return recentListEmpty;
}
