#pragma once
// The question asked before the current project is closed: save its
// changes or discard them, and, when leaving the program, Cancel.

#include <windows.h>

#include "core/tstring.h"
#include "ui/dialogs/VxlBaseDialog.h"

class CVxlButton;
class CVxlStatic;

class CSaveDiscardDialog : public CVxlBaseDialog {
public:
    static constexpr int kSave = 1;
    static constexpr int kDiscard = 7;
    static constexpr int kCancel = 2;

    explicit CSaveDiscardDialog(bool withCancel);

    void SetMessage(const wchar_t* text);
    // The first button's label (before the dialog runs).
    void SetSaveLabel(int labelId);
    CVxlButton* GetSaveButton() const { return m_save; }
    CVxlButton* GetDiscardButton() const { return m_discard; }
    CVxlButton* GetCancelButton() const { return m_cancel; }   // none without Cancel
    CVxlStatic* GetMessageControl() const { return m_message; }

private:
    int OnSave(INT_PTR, INT_PTR, INT_PTR);
    int OnDiscard(INT_PTR, INT_PTR, INT_PTR);
    int OnCancelClicked(INT_PTR, INT_PTR, INT_PTR);

    CVxlStatic* m_icon;        // owned by the root panel
    CVxlStatic* m_message;     // owned by the root panel
    CVxlButton* m_save;        // owned by the button row
    CVxlButton* m_discard;     // owned by the button row
    CVxlButton* m_cancel = nullptr;
};

// What closing the current project comes to.
enum class ProjectCloseChoice { Save, Discard, KeepOpen };

// The save rule of closing a project: with save on exit the project is
// saved without a question; otherwise the question "Save Worksheets" is
// asked over the owner. Only the Discard button discards: Escape, the close
// box and Cancel keep the project open, with or without a Cancel button.
ProjectCloseChoice AskHowToCloseProject(HWND owner, bool saveOnExit, bool withCancel);

// Asked when saving the project failed while closing it (a read-only
// folder, a full disk): Save Again tries once more, Discard closes the
// project without its changes, Cancel (Escape, the close box) keeps it
// open. The error names what failed.
ProjectCloseChoice AskAfterFailedSave(HWND owner, const tstring& error);
