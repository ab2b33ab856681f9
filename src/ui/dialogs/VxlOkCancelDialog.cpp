/*
 * Provides a dialog with OK and Cancel buttons tied to the base's OnOK and OnCancel; OK is the
 * default when no other button is named. m_buttons must be initialised before m_ok and m_cancel,
 * whose initialisers call AddButton on it.
 */
#include "ui/dialogs/VxlOkCancelDialog.h"

#include "../res/DialogStrings.h"

namespace {

constexpr int kOkLabel = IDS_BUTTON_OK;
constexpr int kCancelLabel = IDS_BUTTON_CANCEL;
constexpr int kHelpColumn = 3;

} // namespace

CVxlOkCancelDialog::CVxlOkCancelDialog()
    : m_buttons(this, kHelpColumn),
      m_ok(m_buttons.AddButton(IDOK, kOkLabel, 0)),
      m_cancel(m_buttons.AddButton(IDCANCEL, kCancelLabel, 1))
{
    m_ok->ClickEvent.AppendHandler(MakeEventHandler(this, &CVxlOkCancelDialog::OnOkClicked));
    m_cancel->ClickEvent.AppendHandler(MakeEventHandler(this, &CVxlOkCancelDialog::OnCancelClicked));
}

// The buttons go with the root panel, which the base deletes.
CVxlOkCancelDialog::~CVxlOkCancelDialog() = default;

void CVxlOkCancelDialog::SetDefaultButton(IVxlPushButton* button)
{
    SetDefaultButtonOr(button, m_ok);
}

bool CVxlOkCancelDialog::OnInitDialog()
{
    // The row must be in the root panel before the base creates the controls.
    m_buttons.AddTo(GetRootPanel());
    CVxlBaseDialog::OnInitDialog();
    SetDefaultButton(nullptr);
    return false;
}

int CVxlOkCancelDialog::OnOkClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // Takes the focus from the control being edited, so that it sees its focus loss before OnOK
    // validates.
    m_ok->SetFocus();
    return OnOK() ? 1 : 0;
}

int CVxlOkCancelDialog::OnCancelClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnCancel();
    return 0;
}
