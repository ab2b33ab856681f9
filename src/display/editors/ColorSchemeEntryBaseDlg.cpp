/*
 * Holds the common part of dialogs that edit a scheme entry's screen and print colours. All edits
 * go to m_working, a clone of the target, and only ApplyChanges copies it to the target, so
 * cancelling needs no undoing. Handlers follow a fixed order: move the controls into the working
 * copy, then call UpdateEnableState, which compares that copy with the optional reset entry.
 * Controls are found by name and may be absent from a layout, so the small static helpers accept
 * null.
 */
#include "display/editors/ColorSchemeEntryBaseDlg.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"

namespace {

constexpr COLORREF kImageMask = RGB(0, 255, 255);
constexpr int kResetEnabledImage = 0;
constexpr int kResetDisabledImage = 1;

bool HasMode(int mode, int bit)
{
    return (mode & bit) != 0;
}

} // namespace

// The target must not be null, as it is cloned at once, and must live as long as the dialog. The
// reset entry may be null, which leaves the reset buttons hidden and without effect.
CColorSchemeEntryBaseDlg::CColorSchemeEntryBaseDlg(const wchar_t* layoutName, CColorSchemeEntry* target,
                                                   const CColorSchemeEntry* reset)
    : CVxlLayoutDialog(layoutName), m_target(target), m_working(target->Clone()), m_reset(reset),
      m_screenUseRGB(FindChild<CVxlRadioButton>("ScreenUseRGBRB")), m_screenColor(FindChild<CVxlColor>("ScreenColor")),
      m_screenReset(FindChild<CVxlBitmapButton>("ScreenResetButton")),
      m_printDefer(FindChild<CVxlRadioButton>("PrintDeferRB")),
      m_printUseSysColor(FindChild<CVxlRadioButton>("PrintUseSysColorRB")),
      m_printUseRGB(FindChild<CVxlRadioButton>("PrintUseRGBRB")),
      m_printSysColorCombo(FindChild<CVxlComboBox>("PrintSysColorCombo")),
      m_printSysColorSwatch(FindChild<CVxlColorSwatchCtrl>("PrintSysColorSwatch")),
      m_printColor(FindChild<CVxlColor>("PrintColor")), m_printReset(FindChild<CVxlBitmapButton>("PrintResetButton"))
{
    PrepareResetButton(m_screenReset);
    PrepareResetButton(m_printReset);
}

CColorSchemeEntryBaseDlg::~CColorSchemeEntryBaseDlg() = default;

void CColorSchemeEntryBaseDlg::PrepareResetButton(CVxlBitmapButton* button)
{
    if (!button) return;
    button->AddImage(IDB_SCHEME_RESET, kImageMask);
    button->SetImages(kResetEnabledImage, -1, -1, kResetDisabledImage);
    button->m_hideEdge.Assign(true);
    button->SetToolTipText(LoadResourceString(IDS_SCHEME_RESET_TIP).c_str());
}

bool CColorSchemeEntryBaseDlg::OnInitDialog()
{
    const bool result = CVxlLayoutDialog::OnInitDialog();
    // The combos need their rows before the working copy is shown, since showing it may select one
    // of them.
    FillSysColorCombos();
    ShowWorkingCopy(true, true);
    UpdateEnableState();
    // Handlers are attached only from here on, after the first filling, so opening the dialog does
    // not count as an edit.
    WatchScreenMode(m_screenUseRGB);
    if (m_screenColor)
        m_screenColor->ColorChangedEvent.AppendHandler(MakeAction(this, &CColorSchemeEntryBaseDlg::OnScreenColorChanged));
    WhenClicked(m_screenReset, this, &CColorSchemeEntryBaseDlg::OnScreenReset);
    for (CVxlRadioButton* radio : {m_printDefer, m_printUseSysColor, m_printUseRGB})
        WhenClicked(radio, this, &CColorSchemeEntryBaseDlg::OnPrintModeClicked);
    if (m_printSysColorCombo)
        m_printSysColorCombo->SelChangeEvent.AppendHandler(
            MakeAction(this, &CColorSchemeEntryBaseDlg::OnPrintSysColorPicked));
    if (m_printColor)
        m_printColor->ColorChangedEvent.AppendHandler(MakeAction(this, &CColorSchemeEntryBaseDlg::OnPrintColorChanged));
    WhenClicked(m_printReset, this, &CColorSchemeEntryBaseDlg::OnPrintReset);
    return result;
}

void CColorSchemeEntryBaseDlg::ShowWorkingCopy(bool screen, bool print)
{
    // The pickers announce colours set from here as changes too.
    const bool was = m_showing;
    m_showing = true;
    if (screen) ScreenToControls();
    if (print) PrintToControls();
    // Puts back the earlier value instead of false, so a nested call does not end the outer one's
    // protection.
    m_showing = was;
}

void CColorSchemeEntryBaseDlg::FillSysColorCombos()
{
    FillSysColorCombo(m_printSysColorCombo);
}

// Each item's data points to its row in the system colour table. Reading and selecting rely on
// those addresses, so the table must stay in place while the combo is in use.
void CColorSchemeEntryBaseDlg::FillSysColorCombo(CVxlComboBox* combo)
{
    if (!combo) return;
    combo->ResetContent();
    for (const SysColorRow& row : GetSysColorTable())
        combo->AddItem(LoadResourceString(static_cast<unsigned>(row.captionId)), const_cast<SysColorRow*>(&row));
}

// Returns -1 for no selection, because 0 is itself a valid system colour index. Callers therefore
// test for >= 0.
int CColorSchemeEntryBaseDlg::SelectedSysColor(CVxlComboBox* combo)
{
    const auto* row = combo ? static_cast<const SysColorRow*>(combo->GetSelectedData()) : nullptr;
    return row ? row->index : -1;
}

void CColorSchemeEntryBaseDlg::SelectSysColor(CVxlComboBox* combo, int index)
{
    if (!combo) return;
    // The item is found by the row's address, not its caption. An index missing from the table
    // leaves the selection unchanged.
    for (const SysColorRow& row : GetSysColorTable()) {
        if (row.index == index) {
            combo->SelectItemData(&row);
            return;
        }
    }
}

void CColorSchemeEntryBaseDlg::ShowSwatch(CVxlComboBox* combo, CVxlColorSwatchCtrl* swatch)
{
    if (!swatch) return;
    const int index = SelectedSysColor(combo);
    // Black stands in when no system colour is selected.
    swatch->m_color = index >= 0 ? ::GetSysColor(index) : RGB(0, 0, 0);
}

void CColorSchemeEntryBaseDlg::SelectFaceWhenEmpty(CVxlComboBox* combo)
{
    if (combo && SelectedSysColor(combo) < 0) SelectSysColor(combo, COLOR_BTNFACE);
}

void CColorSchemeEntryBaseDlg::Show(CVxlWindow* window, bool on)
{
    if (window) window->SetVisible(on);
}

void CColorSchemeEntryBaseDlg::Enable(CVxlWindow* window, bool on)
{
    if (window) window->SetEnabled(on);
}

bool CColorSchemeEntryBaseDlg::Checked(CVxlRadioButton* radio)
{
    return radio && radio->GetCheck();
}

void CColorSchemeEntryBaseDlg::Check(CVxlRadioButton* radio, bool on)
{
    if (radio) radio->SetCheck(on);
}

void CColorSchemeEntryBaseDlg::PrintToControls()
{
    // The mode is a set of bits and several may be on, so they are ranked: use screen, then
    // system, then RGB. With both the use-screen and system bits set, only the first radio button
    // is checked.
    const int mode = m_working->GetPrintMode();
    Check(m_printDefer, HasMode(mode, kColorModeUseScreen));
    Check(m_printUseSysColor, !HasMode(mode, kColorModeUseScreen) && HasMode(mode, kColorModeSystem));
    Check(m_printUseRGB, !HasMode(mode, kColorModeUseScreen) && !HasMode(mode, kColorModeSystem) &&
                             HasMode(mode, kColorModeRGB));
    // In the other modes the combo keeps whatever it had selected.
    if (Checked(m_printUseSysColor)) {
        SelectSysColor(m_printSysColorCombo, m_working->GetPrintValue());
        ShowSwatch(m_printSysColorCombo, m_printSysColorSwatch);
    }
    if (m_printColor) m_printColor->m_color = m_working->GetPrintColor();
}

void CColorSchemeEntryBaseDlg::ControlsToPrint()
{
    if (Checked(m_printDefer)) {
        m_working->SetPrintSameAsScreen();
    } else if (Checked(m_printUseSysColor)) {
        const int index = SelectedSysColor(m_printSysColorCombo);
        // With nothing selected the working copy keeps its former print colour.
        if (index >= 0) m_working->SetPrintSysColor(index);
    } else if (Checked(m_printUseRGB) && m_printColor) {
        m_working->SetPrintRGB(m_printColor->m_color.GetValue());
    }
}

void CColorSchemeEntryBaseDlg::UpdateEnableState()
{
    Enable(m_screenColor, Checked(m_screenUseRGB));
    // Compares against m_working, not the controls, so the controls must have been written to it
    // first. Without a reset entry the result is false and the button disappears.
    const bool screenDiffers = m_reset && m_reset->ScreenColorDiffers(*m_working);
    Enable(m_screenReset, screenDiffers);
    Show(m_screenReset, screenDiffers);
    Enable(m_printSysColorCombo, Checked(m_printUseSysColor));
    Show(m_printSysColorSwatch, Checked(m_printUseSysColor));
    Enable(m_printColor, Checked(m_printUseRGB));
    const bool printDiffers = m_reset && m_reset->PrintColorDiffers(*m_working);
    Enable(m_printReset, printDiffers);
    Show(m_printReset, printDiffers);
}

void CColorSchemeEntryBaseDlg::OnScreenModeChanged()
{
    ControlsToScreen();
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::OnPrintModeChanged()
{
    // Gives the combo a selection before ControlsToPrint runs; otherwise the switch to a system
    // colour would not reach the working copy.
    if (Checked(m_printUseSysColor)) SelectFaceWhenEmpty(m_printSysColorCombo);
    ShowSwatch(m_printSysColorCombo, m_printSysColorSwatch);
    ControlsToPrint();
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::OnScreenColorChanged()
{
    // The change came from ShowWorkingCopy, so the working copy already holds it and must not be
    // written from half-filled controls.
    if (m_showing) return;
    ControlsToScreen();
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::OnScreenReset()
{
    if (!m_reset) return;
    ControlsToScreen();
    m_working->CopyScreenColorFrom(*m_reset);
    // Only the screen half is shown again, so the print controls are left alone.
    ShowWorkingCopy(true, false);
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::OnPrintSysColorPicked()
{
    ShowSwatch(m_printSysColorCombo, m_printSysColorSwatch);
    ControlsToPrint();
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::OnPrintColorChanged()
{
    if (m_showing) return;
    ControlsToPrint();
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::OnPrintReset()
{
    if (!m_reset) return;
    ControlsToPrint();
    m_working->CopyPrintColorFrom(*m_reset);
    // The counterpart of the screen reset: just the print controls are filled from the working
    // copy.
    ShowWorkingCopy(false, true);
    UpdateEnableState();
}

void CColorSchemeEntryBaseDlg::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // Both halves are read once more before the copy, so the target receives what the controls
    // show at this moment.
    ControlsToScreen();
    ControlsToPrint();
    m_target->CopyFrom(*m_working);
}
