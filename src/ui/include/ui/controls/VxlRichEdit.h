#pragma once
// A text editor over the system's rich edit control ("RichEdit20W"):
// single- or multi-line, read-only or not, aligned; changes, updates, loss
// of focus and selection changes are reported as events. Layouts create it
// as "CVxlRichEdit".
//
// ChangedEvent, UpdateEvent and KillFocusEvent fire with (edit, 0, 0);
// SelChangedEvent with (edit, 0, the SELCHANGE record).

#include "core/tstring.h"
#include "platform/controls/RichEditCtrl.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlRichEdit : public CVxlWindowImpl<CVxlRichEdit, platform::RichEditCtrlT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlRichEdit();

    // Creates the window without text and asks for change, update and
    // selection notifications. No window when the rich edit library is
    // missing.
    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    // The label never becomes the editor's text.
    void OnLabelChanged() override {}

    // Clears the selection and sets the text; nothing without a window.
    virtual void SetText(const tstring& text);
    // The window's whole text, kept; the text last read without a window.
    virtual const tstring& GetText();
    virtual void ReplaceSel(const tstring& text, bool canUndo);
    // The selected characters as the control counts them (a line break is
    // one character there); without a window, the text last read.
    tstring GetSelText();

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_multiLine;
    CBoolProperty m_autoHScroll;
    CBoolProperty m_readOnly;
    // 0 left, 1 right, anything else centred; applied at creation.
    CIntProperty m_justify;

    CEvent ChangedEvent;
    CEvent UpdateEvent;
    CEvent KillFocusEvent;
    CEvent SelChangedEvent;

private:
    void OnMultiLineChanged();
    void OnAutoHScrollChanged();
    bool OnGetDlgCode(const MSG* asked, LRESULT& result);

    tstring m_text;
};
