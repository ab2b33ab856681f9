/*
 * Lays out a small OK/Cancel dialog, with an icon and a prompt above a rule and one edit field,
 * and carries a name through it. OnInitDialog puts m_name into the field and ApplyChanges takes
 * the edited text back, so a caller sets the name before running the dialog and reads it
 * afterwards.
 */
#include "analysis/session/RenameDialog.h"

#include "ui/controls/VxlHorizontalRule.h"
#include "ui/window/VxlPanel.h"

namespace {

constexpr int kEditWidth = 280;

} // namespace

CRenameDialog::CRenameDialog() : m_icon(new CVxlStatic), m_prompt(new CVxlStatic), m_edit(new CVxlEdit)
{
    auto* panel = new CVxlPanel;
    panel->m_alignX.Assign(3);
    panel->m_alignY.Assign(3);
    panel->m_stretchX.Assign(1);
    panel->m_stretchY.Assign(1);
    m_icon->m_x.Assign(0);
    m_icon->m_y.Assign(0);
    m_icon->m_defaultCX.Assign(0);
    m_icon->m_defaultCY.Assign(0);
    m_prompt->m_x.Assign(1);
    m_prompt->m_y.Assign(0);
    auto* rule = new CVxlHorizontalRule;
    rule->m_x.Assign(0);
    rule->m_y.Assign(1);
    rule->m_spanX.Assign(2);
    m_edit->m_x.Assign(0);
    m_edit->m_y.Assign(2);
    m_edit->m_spanX.Assign(2);
    m_edit->m_alignX.Assign(3);
    m_edit->m_stretchX.Assign(1);
    // Wide enough for a proposed name and some: the whole name shows when
    // the dialog opens, and a longer one scrolls as it is typed.
    m_edit->m_defaultCX.Assign(kEditWidth);
    m_edit->m_autoHScroll.Assign(true);
    panel->AddChild(m_icon);
    panel->AddChild(m_prompt);
    panel->AddChild(rule);
    panel->AddChild(m_edit);
    GetRootPanel()->AddChild(panel);
}

bool CRenameDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    m_edit->SetText(m_name);
    // Selects the whole text, so that typing replaces the offered name at once.
    m_edit->SetSel(0, -1, true);
    m_edit->SetFocus();
    // By the Windows convention, false keeps the focus where it was just set instead of giving it
    // to the default control.
    return false;
}

void CRenameDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    m_name = m_edit->GetText();
}
