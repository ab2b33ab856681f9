/*
 * Edits how an FFT plot is laid out: one graph or tiled channels, the number of columns, and the
 * data legend. OnInitPage loads the controls from the plot, clicks on the layout buttons refresh
 * the column count and enable states, and ApplyToControl writes everything back. An automatic
 * column count follows the channels page when one is attached, so channels added there count
 * before they are applied.
 */
#include "histogram/pages/FFTDisplayPP.h"

#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "histogram/fft/FFTControl.h"
#include "histogram/pages/FFTChannelsPP.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {
constexpr wchar_t kLayout[] = L"fftprops_display.ui";
} // namespace

CFFTDisplayPP::CFFTDisplayPP(CFFTControl* control) : CGraphDisplayPP(control, kLayout), m_fft(control)
{
    BindControls();
}

void CFFTDisplayPP::BindControls()
{
    // The control type is deduced from the member passed in, so a member's declaration decides
    // what its name must resolve to.
    auto find = [this]<class T>(T*& control, const char* name) { control = LayoutControl<T>(FindControl(name), this); };
    find(m_tileAll, "TileAll");
    find(m_tileChannels, "TileChannels");
    find(m_autoCols, "AutoCols");
    find(m_manualCols, "ManualCols");
    find(m_tileAllActive, "TileAllActive");
    find(m_showDataLegend, "ShowDataLegend");
    find(m_columnsLabel, "TileColumnsLabel");
    find(m_numColsLabel, "NumColsLBL");
    find(m_numCols, "NumCols");
}

// One channel or none gives 1 column, two or more give 2. The channels page's pending count takes
// precedence over the plot's.
int CFFTDisplayPP::CalcAutoColumnCount() const
{
    const int channels = m_channelsPage ? m_channelsPage->GetItemCount() : m_fft->GetTraceCount();
    return channels > 1 ? 2 : 1;
}

void CFFTDisplayPP::OnInitPage()
{
    CGraphDisplayPP::OnInitPage();
    m_tileAll->SetCheck(m_fft->GetTileMode() == 0);
    m_tileChannels->SetCheck(m_fft->GetTileMode() == 1);
    m_tileAllActive->SetCheck(m_fft->GetTileActiveChannel());
    m_autoCols->SetCheck(m_fft->GetAutoColumns());
    m_manualCols->SetCheck(!m_fft->GetAutoColumns());
    // In automatic mode the edit shows the calculated count, not the stored one.
    m_numCols->SetValue(m_fft->GetAutoColumns() ? CalcAutoColumnCount() : m_fft->GetColumnCount());
    m_showDataLegend->SetCheck(m_fft->GetShowDataLegend());
    UpdateEnables();
    // Hooked after the values are set, so loading them does not count as a click.
    for (CVxlRadioButton* radio : {m_tileAll, m_tileChannels, m_autoCols, m_manualCols})
        WhenClicked(radio, this, &CFFTDisplayPP::OnLayoutClicked);
}

void CFFTDisplayPP::OnLayoutClicked()
{
    if (m_autoCols->GetCheck()) m_numCols->SetValue(CalcAutoColumnCount());
    UpdateEnables();
}

// The column controls matter just for tiled channels, and the number also needs manual columns.
void CFFTDisplayPP::UpdateEnables()
{
    const bool tiled = m_tileChannels->GetCheck();
    m_columnsLabel->SetEnabled(tiled);
    m_autoCols->SetEnabled(tiled);
    m_manualCols->SetEnabled(tiled);
    m_numCols->SetEnabled(tiled && m_manualCols->GetCheck());
    m_numColsLabel->SetEnabled(tiled && m_manualCols->GetCheck());
    m_tileAllActive->SetEnabled(m_tileAll->GetCheck());
}

void CFFTDisplayPP::ApplyToControl()
{
    CGraphDisplayPP::ApplyToControl();
    // Tile mode is 1 for tiled channels and 0 for everything in one graph.
    m_fft->SetTileMode(m_tileChannels->GetCheck() ? 1 : 0);
    m_fft->SetTileActiveChannel(m_tileAllActive->GetCheck());
    m_fft->SetAutoColumns(m_autoCols->GetCheck());
    try {
        m_fft->SetColumnCount(m_numCols->GetValue());
    } catch (const tstring::bad_format_exception&) {
        // A column count that is not a number leaves the count as it was.
    }
    m_fft->SetShowDataLegend(m_showDataLegend->GetCheck());
}
