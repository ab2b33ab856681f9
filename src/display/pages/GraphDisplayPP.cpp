/*
 * Carries a control's caption, title-bar and overlay settings into a dialog page and back. The
 * constructor finds the page's fields by name, OnInitPage fills them from the control and
 * ApplyToControl writes them back. Filling and applying skip a field that the layout lacks, so its
 * setting stays as it was.
 */
#include "display/pages/GraphDisplayPP.h"

#include "display/editors/EditorAction.h"
#include "display/window/CustomControl.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"

namespace {
constexpr UINT kDisplayTab = 6143;
} // namespace

CGraphDisplayPP::CGraphDisplayPP(CCustomControl* control, const wchar_t* layout)
    : CVxlPagedDialogLayoutPage(layout), m_control(control)
{
    m_label.Assign(kDisplayTab);
    FindControls();
}

void CGraphDisplayPP::FindControls()
{
    m_captionLabel = dynamic_cast<CVxlStatic*>(FindControl("CaptionLabel"));
    m_caption = dynamic_cast<CVxlEdit*>(FindControl("Caption"));
    m_showCaption = dynamic_cast<CVxlCheckBox*>(FindControl("ShowCaption"));
    m_allowOverlays = dynamic_cast<CVxlCheckBox*>(FindControl("AllowOverlays"));
    WhenClicked(m_showCaption, this, &CGraphDisplayPP::OnShowCaptionClicked);
}

void CGraphDisplayPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    if (m_caption) m_caption->SetText(m_control->GetCaption());
    if (m_showCaption) m_showCaption->SetCheck(m_control->GetDisplayTitleBar());
    // Called directly so that the label and edit box match the check state just set, without
    // waiting for a click.
    OnShowCaptionClicked();
    if (m_allowOverlays) {
        m_allowOverlays->SetEnabled(m_control->QueryFlagA() != 0);
        m_allowOverlays->SetCheck(m_control->GetEnableOverlays() != 0);
    }
}

void CGraphDisplayPP::ApplyToControl()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    if (m_caption) m_control->SetCaption(m_caption->GetText());
    if (m_showCaption) m_control->SetDisplayTitleBar(m_showCaption->GetCheck());
    if (m_allowOverlays) m_control->SetEnableOverlays(m_allowOverlays->GetCheck() ? 1 : 0);
}

void CGraphDisplayPP::OnShowCaptionClicked()
{
    // A layout without the check box counts as not shown, which leaves the caption fields
    // disabled.
    const bool shown = m_showCaption && m_showCaption->GetCheck();
    if (m_captionLabel) m_captionLabel->SetEnabled(shown);
    if (m_caption) m_caption->SetEnabled(shown);
}
