#pragma once
// What the main frame hands to the project dialogs, the options page and
// the auto-save timer, which live apart from it. Each hook has a plain
// default; the program sets the real ones before the frame's window is
// created.

#include <windows.h>

#include <functional>

#include "core/tstring.h"
#include "host/wizard/NewProject.h"

class CConsoleMainFrame;
class IVxlPagedDialog;

// End codes of the save question.
inline constexpr int kSaveQuestionSave = 1;
inline constexpr int kSaveQuestionDiscard = 7;
inline constexpr int kSaveQuestionCancel = 2;

struct CMainFrameHooks {
    // The new-project wizard over the frame: true on Finish with the choice
    // filled. Default: the wizard.
    std::function<bool(HWND owner, CNewProjectChoice& choice)> runNewProjectWizard;
    // The save question: kSaveQuestionSave, kSaveQuestionDiscard or (with
    // the Cancel button, or when closed otherwise) kSaveQuestionCancel.
    // Default: the "Save Worksheets" question.
    std::function<int(HWND owner, bool withCancel)> askSaveOrDiscard;
    // Saving failed while the project closes: kSaveQuestionSave (save
    // again), kSaveQuestionDiscard or kSaveQuestionCancel (keep it open).
    // Default: the "Save Project" question with Save Again, Discard and
    // Cancel.
    std::function<int(HWND owner, const tstring& error)> askAfterFailedSave;
    // The welcome rule of the start-up message. Default: nothing.
    std::function<void(CConsoleMainFrame& frame)> showWelcome;
    // Adds the host's General page to an options dialog. Default: nothing.
    std::function<void(CConsoleMainFrame& frame, IVxlPagedDialog* sheet)> addPreferencePages;
    // Starts, restarts or stops the auto-save timer after a project change
    // or a settings change. Default: nothing.
    std::function<void(CConsoleMainFrame& frame)> updateAutosaveTimer;
    // A WM_TIMER of the frame: true when the timer was the hook's.
    std::function<bool(CConsoleMainFrame& frame, UINT_PTR timerId)> onTimer;

    CMainFrameHooks();
};
