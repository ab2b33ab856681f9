// The scatter plot's properties dialog.
#include "scatter/control/PlotControl.h"
#include "scatter/pages/PlotAxisPP.h"
#include "scatter/pages/PlotColorPP.h"
#include "scatter/pages/PlotDisplayPP.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {
constexpr UINT kPropertiesTitle = 6190;
constexpr int kHelpId = 35;
} // namespace

void CPlotControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CTiledGraphCtrl::AddPropertyPages(dialog);
    AddPlotPages(dialog, new CPlotAxisPP(this), new CPlotColorPP(this), new CPlotDisplayPP(this), kHelpId);
}

// Links the pages before adding them: the display page gets the axis page, and the axis page the
// colour page, so they can reach each other once the dialog runs. The order of the AddPage calls
// is the order of the pages.
void CPlotControl::AddPlotPages(CVxlPagedDialog* dialog, CPlotAxisPP* axis, CPlotColorPP* color, CPlotDisplayPP* display,
                                int helpId)
{
    display->SetAxisPage(axis);
    axis->SetColorPage(color);
    dialog->AddPage(axis);
    dialog->AddPage(color);
    dialog->AddPage(display);
    // The plot's type name is inserted into the title, so the shared resource text serves any
    // control that passes through here.
    dialog->SetLabel(FormatResourceString(kPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(helpId);
}
