/*
 * Builds a small dialog in code for editing one piece of text. The constructor lays out a
 * two-column grid of prompt, edit box, picture and hint, separated by rules. The text lives in
 * m_text: it is copied into the edit box when the dialog opens and back out when changes are
 * applied, so it has to be set before opening.
 */
#include "tdgraph/dialogs/AnnotationDialog.h"

#include "core/ResourceModules.h"
#include "tdgraph/dialogs/DialogStrings.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

namespace {

constexpr int kHelpId = 47;
constexpr int kEditHeight = 60;
constexpr int kPictureId = 6528;

// A window of the panel's grid, over both columns where asked.
template <class T>
T* Place(CVxlPanel* panel, T* window, int x, int y, bool bothColumns)
{
    // The grid cell is set before the window joins the panel. Returning the window with its own
    // type lets callers go on setting its properties.
    window->m_x.Assign(x);
    window->m_y.Assign(y);
    if (bothColumns) window->m_spanX.Assign(2);
    panel->AddChild(window);
    return window;
}

} // namespace

CXYAnnotationDialog::CXYAnnotationDialog() : m_edit(new CVxlEdit)
{
    m_label.Assign(tdgraph::kIdsAnnotationCaption);
    SetHelpId(kHelpId);
    auto* panel = new CVxlPanel;
    panel->m_alignX.Assign(3);
    panel->m_alignY.Assign(3);
    panel->m_stretchX.Assign(1);
    panel->m_stretchY.Assign(1);
    Place(panel, new CVxlStatic, 0, 0, true)->m_label.Assign(tdgraph::kIdsAnnotationPrompt);
    Place(panel, new CVxlHorizontalRule, 0, 1, true);
    Place(panel, m_edit, 0, 2, true);
    m_edit->m_alignX.Assign(3);
    m_edit->m_defaultCY.Assign(kEditHeight);
    m_edit->m_multiLine.Assign(true);
    // Without horizontal scrolling, long lines wrap inside the multi-line box.
    m_edit->m_autoHScroll.Assign(false);
    Place(panel, new CVxlHorizontalRule, 0, 3, true);
    auto* picture = Place(panel, new CVxlImage, 0, 4, false);
    // The bitmap is loaded from whichever module the lookup finds for it, not from a fixed one.
    picture->LoadFromResource(
        CResourceModules::Instance().FindResourceModule(MAKEINTRESOURCEW(kPictureId), RT_BITMAP), kPictureId);
    Place(panel, new CVxlStatic, 1, 4, false)->m_label.Assign(tdgraph::kIdsAnnotationHint);
    GetRootPanel()->AddChild(panel);
}

bool CXYAnnotationDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    m_edit->SetText(m_text);
    // All of it selected for retyping, without scrolling to its end.
    m_edit->SetSel(0, -1, true);
    FocusControl(m_edit->GetHwnd());
    // False tells the dialog manager that focus has been set here, so it does not move it to the
    // first control.
    return false;
}

void CXYAnnotationDialog::ApplyChanges()
{
    // Until this point m_text still holds the text the dialog was opened with.
    CVxlOkCancelDialog::ApplyChanges();
    m_text = m_edit->GetText();
}
