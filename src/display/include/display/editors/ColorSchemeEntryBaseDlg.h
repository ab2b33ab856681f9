#pragma once
// What the two colour-scheme entry dialogs share: they edit a working copy
// of one entry's screen and print settings and write it into the entry on
// OK. The print side is the same in both: as on the screen, a system colour
// or an RGB colour. With a reset entry (the stored scheme's), a reset
// button beside each side shows while that side differs from it.

#include <memory>

#include "display/editors/EditorAction.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CColorSchemeEntry;

class CColorSchemeEntryBaseDlg : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // The target and the reset entry are not owned; the reset entry may be
    // none.
    CColorSchemeEntryBaseDlg(const wchar_t* layoutName, CColorSchemeEntry* target, const CColorSchemeEntry* reset);
    ~CColorSchemeEntryBaseDlg() override;

    bool OnInitDialog() override;
    void ApplyChanges() override;

    const CColorSchemeEntry* GetWorkingCopy() const { return m_working.get(); }

protected:
    virtual void FillSysColorCombos();
    virtual void ScreenToControls() = 0;
    virtual void ControlsToScreen() = 0;
    virtual void PrintToControls();
    virtual void ControlsToPrint();
    virtual void UpdateEnableState();
    virtual void OnScreenModeChanged();
    virtual void OnPrintModeChanged();

    // The system colours in the table's order; the item data is the row.
    static void FillSysColorCombo(CVxlComboBox* combo);
    // The index of the selected system colour; -1 without a selection.
    static int SelectedSysColor(CVxlComboBox* combo);
    static void SelectSysColor(CVxlComboBox* combo, int index);
    // The swatch beside a combo shows its system colour, black without one.
    static void ShowSwatch(CVxlComboBox* combo, CVxlColorSwatchCtrl* swatch);
    // Selects the button-face colour when the combo has no selection yet.
    static void SelectFaceWhenEmpty(CVxlComboBox* combo);
    static void Show(CVxlWindow* window, bool on);
    static void Enable(CVxlWindow* window, bool on);
    static bool Checked(CVxlRadioButton* radio);
    static void Check(CVxlRadioButton* radio, bool on);

    template <class T>
    T* FindChild(const char* name)
    {
        return dynamic_cast<T*>(FindControl(name));
    }
    CColorSchemeEntry* m_target;                    // not owned
    std::unique_ptr<CColorSchemeEntry> m_working;
    const CColorSchemeEntry* m_reset;               // not owned
    CVxlRadioButton* m_screenUseRGB;
    CVxlColor* m_screenColor;
    CVxlBitmapButton* m_screenReset;
    CVxlRadioButton* m_printDefer;
    CVxlRadioButton* m_printUseSysColor;
    CVxlRadioButton* m_printUseRGB;
    CVxlComboBox* m_printSysColorCombo;
    CVxlColorSwatchCtrl* m_printSysColorSwatch;
    CVxlColor* m_printColor;
    CVxlBitmapButton* m_printReset;

private:
    void ShowWorkingCopy(bool screen, bool print);
    void PrepareResetButton(CVxlBitmapButton* button);
    void OnScreenColorChanged();
    void OnScreenReset();
    void OnPrintSysColorPicked();
    void OnPrintColorChanged();
    void OnPrintReset();
    void OnScreenModeClicked() { OnScreenModeChanged(); }
    void OnPrintModeClicked() { OnPrintModeChanged(); }

    bool m_showing = false;

protected:
    // The screen mode buttons of the derived dialog run OnScreenModeChanged.
    void WatchScreenMode(CVxlRadioButton* radio) { WhenClicked(radio, this, &CColorSchemeEntryBaseDlg::OnScreenModeClicked); }
};
