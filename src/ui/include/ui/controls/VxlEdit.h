#pragma once
// A text entry field. Its text exists before and after its window; typed
// characters are checked one by one (IsValidChar) and a refused one is
// explained in an error balloon; a pasted or set text that fails the check
// is put back to the last valid text. Layouts create it as "CVxlEdit".
//
// Events fire with (CVxlEdit*, a, b); see each event.

#include <memory>

#include "core/tstring.h"
#include "platform/controls/Edit.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlEdit : public CVxlWindowImpl<CVxlEdit, platform::EditT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlEdit();

    // Creates the window from the stored text and properties; fires
    // EnableEvent or DisableEvent. The handle, also when it existed.
    HWND Create() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    // The label never sets an edit's text.
    void OnLabelChanged() override {}

    // The whole text when no window or no selection exists.
    virtual tstring GetSelectedText(tstring& text);
    // The window's text, kept as the stored text; the stored text without a
    // window.
    virtual tstring GetText();
    virtual void SetText(const tstring& text);
    // Checks the whole text when the user confirms; false with the reason in
    // message (the text is then selected).
    virtual bool ValidateText(tstring& message);
    // False with the reason in message for a character the edit refuses.
    virtual bool IsValidChar(wchar_t ch, tstring& message);

    void Clear();

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_multiLine;
    CIntProperty m_maxChars;
    CBoolProperty m_autoHScroll;
    CBoolProperty m_autoVScroll;
    CBoolProperty m_readOnly;
    // 0 left, 1 right, anything else centred; applied at creation.
    CIntProperty m_justify;
    CBoolProperty m_numeric;
    // Enter and Escape fire ReturnEvent instead of reaching the dialog.
    CBoolProperty m_wantReturn;

    // Enter or Escape typed while WantReturn: (edit, 0, 0).
    CEvent ReturnEvent;
    // After every change of the text was checked (also when it was undone):
    // (edit, kUserChange or kProgramChange, 0). A text set through SetText
    // is the program's; typing, pasting, cutting and undoing are the user's.
    CEvent ChangeEvent;
    static constexpr INT_PTR kUserChange = 0;
    static constexpr INT_PTR kProgramChange = 1;
    // An accepted character: (edit, WM_CHAR wParam, lParam); a non-zero
    // result consumes it.
    CEvent CharEvent;
    CEvent UpdateEvent;
    CEvent SetFocusEvent;
    CEvent KillFocusEvent;
    // (edit, wParam, lParam); 0 consumes the double click.
    CEvent DblClkEvent;
    CEvent EnableEvent;
    CEvent DisableEvent;

protected:
    // The character check of the whole text after a change: a refused text
    // is replaced by the last valid one and the balloon says why.
    void CheckChangedText();
    // The change check; the float spin edit replaces it.
    virtual void OnTextChanged();
    // Who made the change being handled.
    INT_PTR ChangeOrigin() const { return m_settingText ? kProgramChange : kUserChange; }
    void ShowErrorBalloon(const tstring& message);
    // Selects the whole text for retyping after a failed validation.
    void SelectAllText();
    // True for a disabled or read-only edit, whose text is not checked.
    bool IsLocked() { return !m_enabled.GetValue() || m_readOnly.GetValue(); }

    tstring m_text;
    tstring m_lastValidText;
    bool m_checkingChange = false;
    bool m_settingText = false;

private:
    void ShowWholeTextFromItsStart();
    bool OnChar(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnGetDlgCode(const MSG* asked, LRESULT& result);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    bool OnCommandNotification(UINT code);
    void OnMultiLineChanged();
    void OnMaxCharsChanged();
    void OnAutoHScrollChanged();
    void OnAutoVScrollChanged();
    void OnReadOnlyChanged();
    void OnNumericChanged();
    void FireEnabledEvent(bool enabled, WPARAM wParam, LPARAM lParam);
};

// The handler for an edit's ChangeEvent that hears only the user's changes:
// a page whose handler writes its own controls is not called back by the
// texts it writes.
std::unique_ptr<CEventHandler> ForUserChanges(std::unique_ptr<CEventHandler> handler);
