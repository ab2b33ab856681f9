// The histogram's properties dialog.
#include "histogram/histo/HistoControl.h"
#include "histogram/pages/HistoChannelsPP.h"
#include "histogram/pages/HistoColorPP.h"
#include "histogram/pages/HistoDisplayPP.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {
constexpr UINT kPropertiesTitle = 6190;
constexpr int kHelpId = 33;
} // namespace

void CHistoControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    // The order of construction follows what the pages need: display takes channels, and colour
    // takes both. Channels also needs the colour page, which does not exist yet, so it receives it
    // afterwards. The tabs are then added in a different order.
    auto* channels = new CHistoChannelsPP(this);
    auto* display = new CHistoDisplayPP(this, channels);
    auto* color = new CHistoColorPP(this, display, channels);
    channels->SetColorPage(color);
    dialog->AddPage(channels);
    dialog->AddPage(color);
    dialog->AddPage(display);
    dialog->SetLabel(FormatResourceString(kPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kHelpId);
}
