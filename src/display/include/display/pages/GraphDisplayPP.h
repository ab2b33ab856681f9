#pragma once
// The "Display" page every graph's properties dialog starts from: the title
// text, whether the title bar shows, and (when the page's layout has the
// check box) whether overlays are allowed. The graphs' own display pages
// derive from it with layouts of their own holding the same controls.
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CCustomControl;
class CVxlCheckBox;
class CVxlEdit;
class CVxlStatic;

class CGraphDisplayPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CGraphDisplayPP(CCustomControl* control, const wchar_t* layout = L"graphprops_display.ui");

    void OnInitPage() override;
    void ApplyChanges() override { ApplyToControl(); }
    virtual void ApplyToControl();

protected:
    CCustomControl* GetControl() const { return m_control; }

private:
    void FindControls();
    void OnShowCaptionClicked();

    CCustomControl* m_control;   // not owned
    CVxlStatic* m_captionLabel = nullptr;
    CVxlEdit* m_caption = nullptr;
    CVxlCheckBox* m_showCaption = nullptr;
    CVxlCheckBox* m_allowOverlays = nullptr;   // null when the layout has none
};
