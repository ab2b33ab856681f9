/*
 * Shows the general options in a dialog page and writes them back to the settings object. The
 * constructor finds the controls by name and attaches the click handlers; OnInitPage fills the
 * controls from the settings, and ApplyChanges stores them. Between the two, clicks change only
 * the controls and the page's own two logo paths, so nothing reaches the settings before
 * ApplyChanges. The save-on-exit choice governs the auto-save box, which in turn governs the
 * period field. The logo choices govern the browse buttons and clear paths that are no longer
 * wanted.
 */
#include "host/options/ConsoleGeneralPage.h"

#include <commdlg.h>

#include <memory>

#include "../res/ProjectStrings.h"
#include "core/tpath.h"
#include "host/options/ConsoleSettings.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "interfaces/window/IVxlPagedDialog.h"

// The logo pictures are image controls; where the image control is not
// built in, the page works the same without showing the pictures.
#if __has_include("ui/controls/VxlImage.h")
#include "ui/controls/VxlImage.h"
// ShowPicture tests this name; without it the pictures are left out while the paths are still
// edited and stored.
#define VEXLO_HAS_IMAGE_CONTROL 1
#endif

namespace {

// Null both when the layout has no control of that name and when the control is of another type.
// The helpers below accept null, so the page works with a layout that leaves controls out.
template <class T>
T* Find(CVxlPagedDialogLayoutPage& page, const char* name)
{
    return dynamic_cast<T*>(page.FindControl(name));
}

// A missing button counts as unchecked, so ApplyChanges stores false for a missing check box.
bool IsChecked(CVxlCheckableButton* button)
{
    return button && button->GetCheck();
}

void Check(CVxlCheckableButton* button, bool checked)
{
    if (button) button->SetCheck(checked);
}

void Enable(IVxlWindow* window, bool enabled)
{
    if (window) window->SetEnabled(enabled);
}

// An empty path clears the picture. A null window or one that is not an image control is passed
// over.
void ShowPicture(IVxlWindow* image, const tstring& path)
{
#ifdef VEXLO_HAS_IMAGE_CONTROL
    if (auto* picture = dynamic_cast<CVxlImage*>(image)) {
        if (path.empty())
            picture->Clear();
        else
            picture->LoadFromFile(path.c_str());
    }
#else
    (void)image;
    (void)path;
#endif
}

// For a missing control the handler is simply destroyed with its pointer.
template <class T>
void OnClick(T* control, std::unique_ptr<CEventHandler> handler)
{
    if (control) control->ClickEvent.AppendHandler(std::move(handler));
}

} // namespace

CConsoleGeneralPP::CConsoleGeneralPP(IConsoleSettings& settings)
    : CVxlPagedDialogLayoutPage(L"consoleproppage_general.ui"), m_settings(settings)
{
    m_label = IDS_GENERAL_PAGE;
    BindControls();
}

// Runs from the constructor, after the base class has been given the layout. The three printer
// logo buttons share one handler, which looks at which of them is checked rather than at which was
// clicked.
void CConsoleGeneralPP::BindControls()
{
    m_autoSave = Find<CVxlCheckBox>(*this, "AutoSave");
    m_period = Find<CVxlEdit>(*this, "AutoSavePeriod");
    m_periodLabel = Find<CVxlStatic>(*this, "AutoSavePeriodLabel");
    m_periodUnits = Find<CVxlStatic>(*this, "AutoSaveUnits");
    m_saveOnExit = Find<CVxlCheckBox>(*this, "SaveOnExit");
    m_loadPrevProject = Find<CVxlCheckBox>(*this, "LoadPrevProject");
    m_loadPrevData = Find<CVxlCheckBox>(*this, "LoadPrevData");
    m_useScreenLogo = Find<CVxlCheckBox>(*this, "UseScreenLogoChkBox");
    m_screenLogoImage = FindControl("ScreenLogoIMG");
    m_screenLogoBrowse = Find<CVxlButton>(*this, "ScreenLogoBrowseBTN");
    m_printLogoOff = Find<CVxlRadioButton>(*this, "PrintLogoOffRB");
    m_printLogoUseScreen = Find<CVxlRadioButton>(*this, "PrintLogoUseScreenRB");
    m_printLogoCustom = Find<CVxlRadioButton>(*this, "PrintLogoCustomRB");
    m_printerLogoImage = FindControl("PrinterLogoIMG");
    m_printerLogoBrowse = Find<CVxlButton>(*this, "PrinterLogoBrowseBTN");

    OnClick(m_autoSave, MakeEventHandler(this, &CConsoleGeneralPP::OnAutoSaveClicked));
    OnClick(m_saveOnExit, MakeEventHandler(this, &CConsoleGeneralPP::OnSaveOnExitClicked));
    OnClick(m_screenLogoBrowse, MakeEventHandler(this, &CConsoleGeneralPP::OnScreenLogoBrowse));
    OnClick(m_useScreenLogo, MakeEventHandler(this, &CConsoleGeneralPP::OnUseScreenLogoClicked));
    OnClick(m_printerLogoBrowse, MakeEventHandler(this, &CConsoleGeneralPP::OnPrinterLogoBrowse));
    OnClick(m_printLogoOff, MakeEventHandler(this, &CConsoleGeneralPP::OnPrintLogoChoice));
    OnClick(m_printLogoUseScreen, MakeEventHandler(this, &CConsoleGeneralPP::OnPrintLogoChoice));
    OnClick(m_printLogoCustom, MakeEventHandler(this, &CConsoleGeneralPP::OnPrintLogoChoice));
}

void CConsoleGeneralPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    Check(m_saveOnExit, m_settings.GetSaveOnExit());
    Check(m_autoSave, m_settings.GetAutosave());
    if (m_period) m_period->SetText(tstring().Format(L"%i", static_cast<int>(m_settings.GetAutosavePeriod())));
    // Called by hand to set the enabled states, and only after both boxes are checked or cleared,
    // because it reads them.
    OnSaveOnExitClicked(0, 0, 0);
    Check(m_loadPrevProject, m_settings.GetLoadPrevProject());
    Check(m_loadPrevData, m_settings.GetLoadPrevData());

    m_screenLogoPath = m_settings.GetScreenLogo();
    // There is no separate setting for using a screen logo: a stored path means yes, an empty one
    // means no.
    Check(m_useScreenLogo, !m_screenLogoPath.empty());
    if (!m_screenLogoPath.empty()) ShowPicture(m_screenLogoImage, m_screenLogoPath);

    m_printerLogoPath.clear();
    // Three choices come from two settings. The flag set means the screen logo; the flag clear
    // means off with an empty path and custom with a stored one.
    if (m_settings.GetUseScreenLogoForPrinter()) {
        Check(m_printLogoUseScreen, true);
    } else {
        m_printerLogoPath = m_settings.GetPrinterLogo();
        if (m_printerLogoPath.empty()) {
            Check(m_printLogoOff, true);
        } else {
            Check(m_printLogoCustom, true);
            ShowPicture(m_printerLogoImage, m_printerLogoPath);
        }
    }
    UpdateBrowseButtons();
}

void CConsoleGeneralPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    m_settings.SetSaveOnExit(IsChecked(m_saveOnExit));
    m_settings.SetAutosave(IsChecked(m_autoSave));
    if (m_period) {
        // An empty or unreadable field keeps the stored period.
        try {
            const int seconds = m_period->GetText().ToInt();
            // Zero is stored, but a negative number is ignored: typing -5 leaves the old period in
            // place.
            if (seconds >= 0) m_settings.SetAutosavePeriod(static_cast<unsigned>(seconds));
        } catch (const tstring::bad_format_exception&) {
        }
    }
    m_settings.SetLoadPrevProject(IsChecked(m_loadPrevProject));
    m_settings.SetLoadPrevData(IsChecked(m_loadPrevData));
    // Clearing the box is stored as an empty path, which OnInitPage reads back as unchecked.
    m_settings.SetScreenLogo(IsChecked(m_useScreenLogo) ? m_screenLogoPath : tstring());
    // The reverse of the reading in OnInitPage. The printer path is emptied for the first two
    // choices, so an old custom logo does not return later.
    if (IsChecked(m_printLogoOff)) {
        m_settings.SetUseScreenLogoForPrinter(false);
        m_settings.SetPrinterLogo(tstring());
    } else if (IsChecked(m_printLogoUseScreen)) {
        m_settings.SetUseScreenLogoForPrinter(true);
        m_settings.SetPrinterLogo(tstring());
    } else {
        // Custom with no file chosen stores an empty path, so the page shows Off the next time it
        // is filled.
        m_settings.SetUseScreenLogoForPrinter(false);
        m_settings.SetPrinterLogo(m_printerLogoPath);
    }
}

// The auto-save box must be enabled or disabled first, because OnAutoSaveClicked asks whether it
// is enabled.
int CConsoleGeneralPP::OnSaveOnExitClicked(INT_PTR, INT_PTR, INT_PTR)
{
    Enable(m_autoSave, IsChecked(m_saveOnExit));
    return OnAutoSaveClicked(0, 0, 0);
}

int CConsoleGeneralPP::OnAutoSaveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // A disabled box keeps its check mark, so the check alone is not enough. With save on exit off
    // and auto-save still checked, the period is greyed, yet ApplyChanges stores auto-save as on.
    const bool on = m_autoSave && m_autoSave->IsEnabled() && IsChecked(m_autoSave);
    Enable(m_period, on);
    Enable(m_periodLabel, on);
    Enable(m_periodUnits, on);
    return 0;
}

// Clearing the box forgets the path at once; checking it again starts with no logo until one is
// browsed for.
int CConsoleGeneralPP::OnUseScreenLogoClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (!IsChecked(m_useScreenLogo)) {
        m_screenLogoPath.clear();
        ShowPicture(m_screenLogoImage, m_screenLogoPath);
    }
    UpdateBrowseButtons();
    return 0;
}

// Choosing off or the screen logo forgets the custom path and picture; choosing custom only
// enables its browse button.
int CConsoleGeneralPP::OnPrintLogoChoice(INT_PTR, INT_PTR, INT_PTR)
{
    if (IsChecked(m_printLogoOff) || IsChecked(m_printLogoUseScreen)) {
        m_printerLogoPath.clear();
        ShowPicture(m_printerLogoImage, m_printerLogoPath);
    }
    UpdateBrowseButtons();
    return 0;
}

int CConsoleGeneralPP::OnScreenLogoBrowse(INT_PTR, INT_PTR, INT_PTR)
{
    BrowseLogo(m_screenLogoPath, m_screenLogoImage);
    return 0;
}

int CConsoleGeneralPP::OnPrinterLogoBrowse(INT_PTR, INT_PTR, INT_PTR)
{
    BrowseLogo(m_printerLogoPath, m_printerLogoImage);
    return 0;
}

void CConsoleGeneralPP::UpdateBrowseButtons()
{
    Enable(m_screenLogoBrowse, IsChecked(m_useScreenLogo));
    Enable(m_printerLogoBrowse, IsChecked(m_printLogoCustom));
}

// Serves both logos through the path passed by reference. The dialog works on a copy, so a
// cancelled choice leaves the path and the picture as they were.
void CConsoleGeneralPP::BrowseLogo(tstring& path, IVxlWindow* image)
{
    tstring chosen = path;
    if (!AskForLogoFile(chosen)) return;
    path = chosen;
    ShowPicture(image, path);
}

// The path works both ways: on entry its folder is where the dialog starts, and on success it
// receives the chosen file. When false is returned it is unchanged.
bool CConsoleGeneralPP::AskForLogoFile(tstring& path)
{
    // The filter is a list of null-ended pairs closed by one more null, which the literal's own
    // terminator supplies.
    static const wchar_t kFilter[] = L"Team Logo (*.bmp,*.jpg,*.gif,*.png)\0*.bmp;*.jpg;*.gif;*.png\0";
    // Must start empty, as the dialog takes its content as the first file name shown.
    wchar_t file[MAX_PATH] = {};
    // Kept in a local because the dialog structure holds only a pointer to its text, which must
    // last until the call returns.
    const tstring folder = path.empty() ? tstring() : tpath(path).GetFolder().GetString();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!::GetOpenFileNameW(&dialog)) return false;
    path = file;
    return true;
}

// Without a dialog no page is created.
void AddGeneralOptionsPage(IVxlPagedDialog* dialog, IConsoleSettings& settings)
{
    if (dialog) dialog->AddPage(new CConsoleGeneralPP(settings));
}
