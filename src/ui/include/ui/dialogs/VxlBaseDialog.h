#pragma once
// The base of every modal dialog: a framework window made from one of two
// dialog templates (fixed or resizable), whose controls are framework
// windows in one root panel laid out by its grid. It runs its own modal
// loop, keeps a minimum size, routes keys to its actions, ends with a result
// code, and a resizable dialog with a component name keeps its placement in
// the registry.

#include <windows.h>

#include "platform/RegKey.h"
#include "platform/window/DialogImpl.h"
#include "interfaces/window/IVxlDialog.h"
#include "ui/window/VxlPanel.h"
#include "ui/window/VxlWindow.h"

class IVxlPushButton;

class CVxlBaseDialog : public platform::DialogImpl<CVxlWindow>, public IVxlDialog {
public:
    static constexpr UINT kFixedTemplate = 7001;
    static constexpr UINT kResizableTemplate = 7002;
    static constexpr int kSizeGripId = 2055;

    // DoModal's results.
    static constexpr int kEndedByQuit = 0;
    static constexpr int kEndedByOK = 1;
    static constexpr int kEndedByCancel = 2;

    CVxlBaseDialog();
    // Deletes the root panel with every window in it.
    ~CVxlBaseDialog() override;

    // IVxlWindow and IVxlDialog
    void Delete() override { delete this; }
    IVxlDialog* GetDialog() override { return this; }
    CVxlWindow* GetWindow() override { return this; }
    void SetDefaultButton(IVxlPushButton* button) override;
    void OnIconChanged() override;

    virtual bool OnInitDialog();
    virtual void StorePlacement();
    virtual void CheckPlacement();
    virtual bool OnOK();
    virtual void OnCancel();
    // Ends the modal run with that result (not 0), like OK and Cancel do
    // with theirs.
    void CloseDialog(int code);
    virtual bool ValidateChanges() { return true; }
    virtual void ApplyChanges() {}
    virtual void ShowHelp(int helpId);
    virtual void CreateControls();
    virtual void DestroyControls();
    // Key-down messages of the dialog's windows go to its action handler.
    virtual bool PreTranslateMessage(MSG* message);
    virtual void LoadPlacement(platform::RegKey& key);
    virtual void SavePlacement(platform::RegKey& key);

    // Runs the dialog over the owner (or the application's main window):
    // 1 after OK, 2 after Cancel, 0 when the thread's message loop ended
    // first (the quit message is posted again for the outer loop).
    int DoModal(HWND owner = nullptr);
    // Runs the dialog over the owner's window (none without an owner).
    int DoModalFor(IVxlWindow* owner) { return DoModal(owner ? owner->GetHwnd() : nullptr); }

    // Moves the focus to the control the way the dialog manager does
    // (WM_NEXTDLGCTL): the default-button look and Enter follow it.
    void FocusControl(HWND control);
    // Makes the focused push button the default, or gives the default back
    // to the dialog's own default button when the focus is elsewhere.
    void FollowFocus();

    CVxlPanel* GetRootPanel() const { return m_rootPanel; }
    int GetEndCode() const { return m_endCode; }
    UINT GetTemplateId() const { return m_templateId; }
    const WINDOWPLACEMENT& GetPlacement() const { return m_placement; }
    // The window resized to its content (not below DefaultCX x DefaultCY)
    // and centred over its owner.
    void SizeToContent();
    // The smallest window size: the content's preferred size with frame and
    // caption.
    SIZE GetMinTrackSize();

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_allowResize;

protected:
    void RestorePlacement();
    void Layout();
    void OnAllowResizeChanged();
    bool OnCommand(WPARAM wParam, LPARAM lParam);
    IVxlPushButton* GetDefaultButton() const { return m_defaultButton; }
    // SetDefaultButton with a fallback for none: the fallback is told it
    // is not the default when the dialog has no direct child with the
    // button's id, then the button is told it is.
    void SetDefaultButtonOr(IVxlPushButton* button, IVxlPushButton* fallback);

private:
    void OnNextDialogControl(WPARAM target, bool isHandle);
    HWND GetDefaultButtonWindow();

    UINT m_templateId = kFixedTemplate;
    CVxlPanel* m_rootPanel;                    // owned
    IVxlPushButton* m_defaultButton = nullptr; // not owned
    int m_endCode = 0;
    HWND m_followedFocus = nullptr;   // the focus FollowFocus last saw
    WINDOWPLACEMENT m_placement{};
};
