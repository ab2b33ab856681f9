#pragma once
// The host's "General" page of the options dialog: save on exit, auto-save
// and its period, what is reopened at start, and the screen and printing
// logos. It reads and writes every setting through the settings it is
// given, and only when the dialog is confirmed.

#include "core/tstring.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CVxlButton;
class CVxlCheckBox;
class CVxlEdit;
class CVxlRadioButton;
class CVxlStatic;
class IConsoleSettings;
class IVxlPagedDialog;

class CConsoleGeneralPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CConsoleGeneralPP(IConsoleSettings& settings);

    void OnInitPage() override;
    void ApplyChanges() override;

    CVxlCheckBox* GetSaveOnExitBox() const { return m_saveOnExit; }
    CVxlCheckBox* GetAutoSaveBox() const { return m_autoSave; }
    CVxlEdit* GetPeriodEdit() const { return m_period; }
    CVxlStatic* GetPeriodLabel() const { return m_periodLabel; }
    CVxlStatic* GetPeriodUnits() const { return m_periodUnits; }
    CVxlCheckBox* GetLoadPrevProjectBox() const { return m_loadPrevProject; }
    CVxlCheckBox* GetLoadPrevDataBox() const { return m_loadPrevData; }
    CVxlCheckBox* GetUseScreenLogoBox() const { return m_useScreenLogo; }
    CVxlButton* GetScreenLogoBrowse() const { return m_screenLogoBrowse; }
    CVxlRadioButton* GetPrintLogoOff() const { return m_printLogoOff; }
    CVxlRadioButton* GetPrintLogoUseScreen() const { return m_printLogoUseScreen; }
    CVxlRadioButton* GetPrintLogoCustom() const { return m_printLogoCustom; }
    CVxlButton* GetPrinterLogoBrowse() const { return m_printerLogoBrowse; }
    const tstring& GetScreenLogoPath() const { return m_screenLogoPath; }
    const tstring& GetPrinterLogoPath() const { return m_printerLogoPath; }

protected:
    // Asks for a logo file, starting in the folder of the current one: true
    // with the chosen path, false when the user cancelled.
    virtual bool AskForLogoFile(tstring& path);

private:
    void BindControls();
    int OnSaveOnExitClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnAutoSaveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnUseScreenLogoClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnPrintLogoChoice(INT_PTR, INT_PTR, INT_PTR);
    int OnScreenLogoBrowse(INT_PTR, INT_PTR, INT_PTR);
    int OnPrinterLogoBrowse(INT_PTR, INT_PTR, INT_PTR);
    void UpdateBrowseButtons();
    void BrowseLogo(tstring& path, IVxlWindow* image);

    IConsoleSettings& m_settings;   // not owned
    CVxlCheckBox* m_autoSave = nullptr;   // the controls belong to the page's layout
    CVxlEdit* m_period = nullptr;
    CVxlStatic* m_periodLabel = nullptr;
    CVxlStatic* m_periodUnits = nullptr;
    CVxlCheckBox* m_saveOnExit = nullptr;
    CVxlCheckBox* m_loadPrevProject = nullptr;
    CVxlCheckBox* m_loadPrevData = nullptr;
    CVxlCheckBox* m_useScreenLogo = nullptr;
    IVxlWindow* m_screenLogoImage = nullptr;
    CVxlButton* m_screenLogoBrowse = nullptr;
    CVxlRadioButton* m_printLogoOff = nullptr;
    CVxlRadioButton* m_printLogoUseScreen = nullptr;
    CVxlRadioButton* m_printLogoCustom = nullptr;
    IVxlWindow* m_printerLogoImage = nullptr;
    CVxlButton* m_printerLogoBrowse = nullptr;
    tstring m_screenLogoPath;
    tstring m_printerLogoPath;
};

// Adds a new General page over the settings to the options dialog, which
// owns it from then on (the IConsole::AddPreferencePages step).
void AddGeneralOptionsPage(IVxlPagedDialog* dialog, IConsoleSettings& settings);
