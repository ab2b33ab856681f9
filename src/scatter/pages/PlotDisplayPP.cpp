/*
 * Edits how a scatter plot is laid out and drawn: tiling, columns, grid and legend, trend line,
 * data symbols and cursor. OnInitPage copies the control's state into the dialog controls, and
 * ApplyToControl writes it back through the plot and its settings. In between, clicks change just
 * the dialog, and UpdateEnableState derives from the checked buttons which groups are usable. The
 * colour legend also depends on m_colorChannel, which starts from the settings and then follows
 * notices from the colour page.
 */
#include "scatter/pages/PlotDisplayPP.h"

#include <algorithm>

#include "display/editors/EditorAction.h"
#include "scatter/control/PlotControl.h"
#include "display/pages/PageButtons.h"
#include "scatter/pages/PlotAxisPP.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

using namespace graphpages;
using namespace scatter;

namespace {

constexpr wchar_t kLayout[] = L"plotprops_display.ui";
constexpr UINT kCursorStyleNames = 12752;   // four in a row
constexpr int kCursorStyleCount = 4;
constexpr int kLowestOrder = 2;
constexpr int kHighestOrder = 6;

} // namespace

// A caller may pass its own layout; null selects the default one. Since a layout need not hold
// each named control, code that calls a control directly tests its pointer first.
CPlotDisplayPP::CPlotDisplayPP(CPlotControl* control, const wchar_t* layout)
    : CGraphDisplayPP(control, layout ? layout : kLayout), m_plot(control),
      m_tileAll(Find<CVxlRadioButton>("TileAll")), m_tileAverage(Find<CVxlRadioButton>("TileAverage")),
      m_tileChannels(Find<CVxlRadioButton>("TileChannels")), m_tileAllActive(Find<CVxlCheckBox>("TileAllActive")),
      m_columnsLabel(Find<CVxlStatic>("TileColumnsLabel")), m_numColumnsLabel(Find<CVxlStatic>("NumColsLBL")),
      m_autoColumns(Find<CVxlRadioButton>("AutoCols")), m_manualColumns(Find<CVxlRadioButton>("ManualCols")),
      m_numColumns(Find<CVxlIntEdit>("NumCols")), m_gridLines(Find<CVxlCheckBox>("ShowGridLines")),
      m_colorLegend(Find<CVxlCheckBox>("ShowColorLegend")), m_binSamples(Find<CVxlCheckBox>("ShowColorBinSamples")),
      m_pointsOnly(Find<CVxlRadioButton>("PointsOnly")), m_lineOnly(Find<CVxlRadioButton>("LineOnly")),
      m_lineAndPoints(Find<CVxlRadioButton>("LineAndPoints")), m_regressionLabel(Find<CVxlStatic>("RegressionLBL")),
      m_linear(Find<CVxlRadioButton>("LinearReg")), m_polynomial(Find<CVxlRadioButton>("PolyReg")),
      m_orderLabel(Find<CVxlStatic>("PolyOrderLBL")), m_order(Find<CVxlIntEdit>("PolyOrderEdit")),
      m_showEquation(Find<CVxlCheckBox>("ShowRegEqn")), m_styleLabel(Find<CVxlStatic>("StyleLBL")),
      m_sizeLabel(Find<CVxlStatic>("SizeLBL")), m_point(Find<CVxlRadioButton>("DSPoint")),
      m_square(Find<CVxlRadioButton>("DSSquare")), m_circle(Find<CVxlRadioButton>("DSCircle")),
      m_small(Find<CVxlRadioButton>("DSSmall")), m_medium(Find<CVxlRadioButton>("DSMedium")),
      m_large(Find<CVxlRadioButton>("DSLarge")), m_drawLines(Find<CVxlCheckBox>("DrawLines")),
      m_cursorStyle(Find<CVxlComboBox>("CursorStyleCombo"))
{
    // Tiling and column buttons have their own handler because they can change the number of
    // columns shown. The buttons in the second loop affect enabling alone.
    for (CVxlRadioButton* tiling : {m_tileAll, m_tileAverage, m_tileChannels, m_autoColumns, m_manualColumns})
        WhenClicked(tiling, this, &CPlotDisplayPP::OnTilingClicked);
    for (CVxlCheckableButton* button :
         std::initializer_list<CVxlCheckableButton*>{m_pointsOnly, m_lineOnly, m_lineAndPoints, m_linear, m_polynomial,
                                                     m_point, m_square, m_circle, m_colorLegend})
        WhenClicked(button, this, &CPlotDisplayPP::UpdateEnableState);
}

// Gives one column for zero or one channel and two for more, so five channels still give 2. The
// axis page's entries are counted when that page is linked, otherwise the control's traces.
int CPlotDisplayPP::GetAutoColumnCount()
{
    const int channels = m_axisPage ? m_axisPage->GetEntryCount() : m_plot->GetTraceCount();
    return channels > 1 ? 2 : 1;
}

void CPlotDisplayPP::OnInitPage()
{
    const CPlotSettings& settings = m_plot->GetSettings();
    CGraphDisplayPP::OnInitPage();
    const int mode = m_plot->GetTileMode();
    Check(m_tileAll, mode == kTileOverlapped);
    Check(m_tileChannels, mode == kTileTiled);
    Check(m_tileAverage, mode == kTileAverage);
    Check(m_tileAllActive, m_plot->GetTileActiveChannel());
    Check(m_autoColumns, m_plot->GetAutoColumns());
    Check(m_manualColumns, !m_plot->GetAutoColumns());
    // With automatic columns the box shows the computed count rather than the stored one, so the
    // number matches the layout the user gets.
    if (m_numColumns) m_numColumns->SetValue(m_plot->GetAutoColumns() ? GetAutoColumnCount() : m_plot->GetColumnCount());
    // Start value only; later changes arrive through OnDialogNotify while the dialog is open.
    m_colorChannel = settings.GetShowGradient();
    Check(m_gridLines, settings.GetShowGridLines());
    Check(m_colorLegend, m_plot->GetShowColorLegend());
    Check(m_binSamples, settings.GetShowColorBinSamples());
    const int lines = settings.GetLinePointMode();
    Check(m_lineOnly, lines == kTrendLineOnly);
    Check(m_pointsOnly, lines == kPointsOnly);
    Check(m_lineAndPoints, lines == kPointsAndTrendLine);
    int type = 0, order = 0;
    m_plot->GetRegression(type, order);
    Check(m_linear, type == kRegressionLinear);
    Check(m_polynomial, type == kRegressionPolynomial);
    if (m_order) {
        // The range is set before the value. If the present regression is not polynomial, the box
        // starts at the lowest order, 2, ready for a switch to polynomial.
        m_order->SetRange(kLowestOrder, kHighestOrder);
        m_order->SetValue(type == kRegressionPolynomial ? order : kLowestOrder);
    }
    Check(m_showEquation, settings.GetShowRegEquation());
    const int style = settings.GetStyle(), size = settings.GetSize();
    Check(m_point, style == kStylePixel);
    Check(m_square, style == kStyleSquare);
    Check(m_circle, style == kStyleCircle);
    Check(m_small, size == 0);
    Check(m_medium, size == 1);
    Check(m_large, size == 2);
    Check(m_drawLines, settings.GetShowLines());
    if (m_cursorStyle) {
        m_cursorStyle->ResetContent();
        // The index travels as item data in the pointer itself, with no memory behind it. Item 3
        // loads string 12755 and carries 3, which ApplyToControl reads back as the cursor style.
        for (INT_PTR i = 0; i < kCursorStyleCount; ++i)
            m_cursorStyle->AddItem(LoadResourceString(static_cast<UINT>(kCursorStyleNames + i)), reinterpret_cast<void*>(i));
        m_cursorStyle->SelectItemData(reinterpret_cast<void*>(static_cast<INT_PTR>(m_plot->GetCursorStyle())));
    }
    // Runs after the buttons are set, because the enabling is worked out from their checked state.
    UpdateEnableState();
}

void CPlotDisplayPP::OnTilingClicked()
{
    // Choosing automatic columns replaces a typed number with the computed one at once. Under
    // manual columns the user's number is kept.
    if (Checked(m_autoColumns) && m_numColumns) m_numColumns->SetValue(GetAutoColumnCount());
    UpdateEnableState();
}

// Handles the colour page's notice itself and passes other codes to the base class. The value is
// nonzero when the colour channel is switched on.
void CPlotDisplayPP::OnDialogNotify(INT_PTR code, INT_PTR value)
{
    if (code != kColorChannelEnabledNotice) {
        CGraphDisplayPP::OnDialogNotify(code, value);
        return;
    }
    m_colorChannel = value != 0;
    UpdateEnableState();
}

// Derives the whole enabled state afresh from the current buttons, so it can be called after any
// click and in any order.
void CPlotDisplayPP::UpdateEnableState()
{
    const bool tiled = Checked(m_tileChannels);
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_columnsLabel, m_autoColumns, m_manualColumns})
        Enable(window, tiled);
    // The column number needs both tiling by channel and manual columns; under automatic columns
    // it is shown but cannot be edited.
    Enable(m_numColumns, tiled && Checked(m_manualColumns));
    Enable(m_numColumnsLabel, tiled && Checked(m_manualColumns));
    Enable(m_tileAllActive, Checked(m_tileAll));
    // In a layout without the line-only button, the regression group stays disabled.
    const bool trendLine = m_lineOnly && (Checked(m_lineOnly) || Checked(m_lineAndPoints));
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_regressionLabel, m_linear, m_polynomial, m_showEquation})
        Enable(window, trendLine);
    Enable(m_orderLabel, trendLine && Checked(m_polynomial));
    Enable(m_order, trendLine && Checked(m_polynomial));
    // The reverse default applies here: where the layout has no points-only button, points are
    // taken as drawn and the symbol group stays enabled.
    const bool points = !m_pointsOnly || Checked(m_pointsOnly) || Checked(m_lineAndPoints);
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_styleLabel, m_point, m_square, m_circle, m_drawLines})
        Enable(window, points);
    // Size applies to squares and circles. The point style is drawn as a pixel, so picking it
    // turns the size choice off.
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_sizeLabel, m_small, m_medium, m_large})
        Enable(window, points && !Checked(m_point));
    Enable(m_colorLegend, m_colorChannel);
    // Bin samples belong to the legend, so they need both a colour channel and a ticked legend
    // box.
    Enable(m_binSamples, m_colorChannel && Checked(m_colorLegend));
}

void CPlotDisplayPP::ApplyToControl()
{
    CGraphDisplayPP::ApplyToControl();
    CPlotSettings& settings = m_plot->GetSettings();
    // Overlapped is the fallback when neither of the other two tilings is checked.
    m_plot->SetPlotTileMode(Checked(m_tileChannels) ? kTileTiled : Checked(m_tileAverage) ? kTileAverage : kTileOverlapped);
    m_plot->SetTileActiveChannel(Checked(m_tileAllActive));
    m_plot->SetAutoColumns(Checked(m_autoColumns));
    if (m_numColumns) m_plot->SetColumnCount(m_numColumns->GetValue());
    settings.SetShowGridLines(Checked(m_gridLines));
    m_plot->SetShowColorLegend(Checked(m_colorLegend));
    settings.SetShowColorBinSamples(Checked(m_binSamples));
    // If none of the three buttons is checked, the stored line and point mode is left unchanged.
    // The regression, style and size groups below work the same way.
    if (Checked(m_lineOnly))
        settings.SetLinePointMode(kTrendLineOnly);
    else if (Checked(m_pointsOnly))
        settings.SetLinePointMode(kPointsOnly);
    else if (Checked(m_lineAndPoints))
        settings.SetLinePointMode(kPointsAndTrendLine);
    tstring cursorStyle;
    // The text is not used; fetching it tests that something is selected. Without a selection the
    // item data is not read and the cursor style stays as it is.
    if (m_cursorStyle && m_cursorStyle->GetSelectedText(cursorStyle))
        m_plot->SetCursorStyle(static_cast<int>(reinterpret_cast<INT_PTR>(m_cursorStyle->GetSelectedData())));
    // A straight line has no order to choose, so 0 is passed. A polynomial order is held to 2
    // through 6: 9 becomes 6, and a missing edit box gives 2.
    if (Checked(m_linear))
        m_plot->SetRegression(kRegressionLinear, 0);
    else if (Checked(m_polynomial))
        m_plot->SetRegression(kRegressionPolynomial,
                              std::clamp(m_order ? m_order->GetValue() : kLowestOrder, kLowestOrder, kHighestOrder));
    // The null test keeps the stored choice when the layout has no such box, instead of saving it
    // as off.
    if (m_showEquation) settings.SetShowRegEquation(m_showEquation->GetCheck());
    if (Checked(m_point) || Checked(m_square) || Checked(m_circle))
        settings.SetStyle(Checked(m_point) ? kStylePixel : Checked(m_square) ? kStyleSquare : kStyleCircle);
    if (Checked(m_small) || Checked(m_medium) || Checked(m_large))
        settings.SetSize(Checked(m_small) ? 0 : Checked(m_medium) ? 1 : 2);
    if (m_drawLines) settings.SetShowLines(m_drawLines->GetCheck());
}
