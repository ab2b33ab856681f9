/*
 * Asks for a single border value in a modal dialog. The caller sets the value first, OnInitDialog
 * shows it with the given number of decimals, and the caller reads it back after OK.
 */
#include "display/editors/BandBorderDialog.h"

#include "EditorResources.h"
#include "display/editors/EditValues.h"
#include "display/editors/LayoutControl.h"
#include "ui/controls/VxlFloatEdit.h"

namespace {

constexpr int kDialogWidth = 240;

} // namespace

CBandBorderDialog::CBandBorderDialog(int precision)
    : CVxlLayoutDialog(L"bandborderdlg.ui"), m_edit(LayoutControl<CVxlFloatEdit>(FindControl("Edit"), GetContentPanel())),
      m_precision(precision)
{
    m_label.Assign(IDS_BAND_VALUE_CAPTION);
    m_defaultCX.Assign(kDialogWidth);
}

bool CBandBorderDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    m_edit->SetDecimalPlaces(m_precision);
    m_edit->SetValue(m_value);
    m_edit->SetSel(0, -1, true);
    return false;
}

bool CBandBorderDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    // The number read here is thrown away: m_value changes only in ApplyChanges, so a rejected
    // entry leaves it alone.
    float value = 0;
    if (ReadFiniteValue(m_edit, value)) return true;
    ::MessageBoxW(m_hWnd, LoadResourceString(IDS_BAND_VALUE_INVALID).c_str(), GetLabel(), MB_OK | MB_ICONWARNING);
    m_edit->SetFocus();
    // Selects the whole text, so that typing replaces the rejected entry.
    m_edit->SetSel(0, -1, true);
    return false;
}

void CBandBorderDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    ReadFiniteValue(m_edit, m_value);
}
