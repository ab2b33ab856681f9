#pragma once
// A thin sunken line across its layout cell that separates groups of
// controls. Layouts create it as "CVxlHorizontalRule".

#include "ui/controls/VxlStatic.h"

class CVxlHorizontalRule : public CVxlStatic {
public:
    CVxlHorizontalRule();

    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override;
    // DefaultCX x DefaultCY: the layout stretches it across the cell.
    void CalcDefaultSize() override { CVxlWindow::CalcDefaultSize(); }
};
