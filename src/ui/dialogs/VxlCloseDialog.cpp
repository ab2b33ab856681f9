/*
 * Provides a dialog whose single standard button, Close, acts as OK and is the default when no
 * other button is named. The button panel adds Help beside it when a help id is set.
 */
#include "ui/dialogs/VxlCloseDialog.h"

#include "../res/DialogStrings.h"

namespace {

constexpr int kCloseLabel = IDS_BUTTON_CLOSE;
constexpr int kHelpColumn = 2;

} // namespace

CVxlCloseDialog::CVxlCloseDialog() : m_buttons(this, kHelpColumn), m_close(m_buttons.AddButton(IDOK, kCloseLabel, 0))
{
    m_close->ClickEvent.AppendHandler(MakeEventHandler(this, &CVxlCloseDialog::OnCloseClicked));
}

// The buttons go with the root panel, which the base deletes.
CVxlCloseDialog::~CVxlCloseDialog() = default;

void CVxlCloseDialog::SetDefaultButton(IVxlPushButton* button)
{
    SetDefaultButtonOr(button, m_close);
}

bool CVxlCloseDialog::OnInitDialog()
{
    // Must come before the base call, which creates the controls of the root panel.
    m_buttons.AddTo(GetRootPanel());
    CVxlBaseDialog::OnInitDialog();
    SetDefaultButton(nullptr);
    return false;
}

int CVxlCloseDialog::OnCloseClicked(INT_PTR, INT_PTR, INT_PTR)
{
    return OnOK() ? 1 : 0;
}
