/*
 * Edits the histogram's display options: tiling, style, stacking, colours and legends. The
 * constructor copies the settings into member fields, clicks move control states into those
 * fields, and Refresh() pushes the fields back after the rules between options have been applied.
 * ApplyToControl writes the result to the histogram. The column choices have no fields and live in
 * their controls until then. Some controls are optional, because the page can be built on another
 * layout, so code that touches them has to allow for null.
 */
#include "histogram/pages/HistoDisplayPP.h"

#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/pages/HistoChannelsPP.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr wchar_t kLayout[] = L"histoprops_display.ui";

// A control absent from the layout counts as unchecked.
bool Checked(CVxlCheckableButton* button)
{
    return button && button->GetCheck();
}

void Check(CVxlCheckableButton* button, bool checked)
{
    if (button) button->SetCheck(checked);
}

void Enable(IVxlWindow* window, bool enabled)
{
    if (window) window->SetEnabled(enabled);
}

// Text that does not parse as a number gives the fallback instead of letting the exception escape.
// The edit itself must not be null.
int ColumnsOf(CVxlIntEdit* edit, int fallback)
{
    try {
        return edit->GetValue();
    } catch (const tstring::bad_format_exception&) {
        return fallback;
    }
}

} // namespace

// A null layout selects this page's own file. Another layout must still offer the controls that
// FindControls lists as required.
CHistoDisplayPP::CHistoDisplayPP(CHistoControl* control, CHistoChannelsPP* channels, const wchar_t* layout)
    : CGraphDisplayPP(control, layout ? layout : kLayout), m_histo(control), m_channelsPage(channels),
      m_style(control->GetSettings().GetStyle()), m_tileMode(control->GetTileMode()),
      m_useColors(control->GetSettings().GetUseColors()), m_invert(control->GetSettings().GetInvertColors()),
      m_stack(control->GetSettings().GetStackLines()),
      m_showDataLegend(control->GetShowDataLegend()), m_showColorLegend(control->GetShowColorLegend())
{
    FindControls();
}

void CHistoDisplayPP::FindControls()
{
    // The two helpers differ in what they do with a control of the wrong type: optional uses
    // dynamic_cast and leaves the pointer null, and the members bound with it are tested before
    // use.
    auto required = [this]<class T>(T*& control, const char* name) { control = LayoutControl<T>(FindControl(name), this); };
    auto optional = [this]<class T>(T*& control, const char* name) { control = dynamic_cast<T*>(FindControl(name)); };
    required(m_tileNone, "TileNone");
    required(m_tileChannels, "TileChannels");
    required(m_columnsLabel, "TileColumnsLabel");
    required(m_autoCols, "AutoCols");
    required(m_manualCols, "ManualCols");
    required(m_numCols, "NumCols");
    required(m_basicBar, "BasicBar");
    required(m_basicLine, "BasicLine");
    required(m_showDataLegendCheck, "ShowDataLegendCB");
    optional(m_numColsLabel, "NumColsLBL");
    optional(m_basicText, "BasicText");
    optional(m_colorByChannel, "ColorByChannel");
    optional(m_stacked, "Stacked");
    optional(m_inverted, "Inverted");
    optional(m_showColorLegendCheck, "ShowColorLegendCB");
    optional(m_binSamples, "ShowColorBinSamples");
}

void CHistoDisplayPP::OnInitPage()
{
    CGraphDisplayPP::OnInitPage();
    // The column radios and count are loaded once here, not in SettingsToControls, since a refresh
    // would otherwise overwrite what the user picked. They have to be set before Refresh(), which
    // reads them.
    Check(m_autoCols, m_histo->GetAutoColumns());
    Check(m_manualCols, !m_histo->GetAutoColumns());
    m_numCols->SetValue(m_histo->GetColumnCount());
    Check(m_binSamples, m_histo->GetSettings().GetShowColorBinSamples());
    Refresh();
    // Clicks are hooked up after the first Refresh(), so filling the controls is not taken for
    // user input.
    for (CVxlCheckableButton* button : std::initializer_list<CVxlCheckableButton*>{
             m_tileNone, m_tileChannels, m_autoCols, m_manualCols, m_basicText, m_basicBar, m_basicLine, m_stacked,
             m_inverted, m_showDataLegendCheck, m_showColorLegendCheck})
        WhenClicked(button, this, &CHistoDisplayPP::OnOptionClicked);
    // The colour switch has its own handler because ControlsToSettings does not read this box.
    WhenClicked(m_colorByChannel, this, &CHistoDisplayPP::OnUseColorsClicked);
}

void CHistoDisplayPP::Refresh()
{
    // While this is set, OnOptionClicked ignores clicks raised by the code's own SetCheck calls,
    // which would otherwise read half-filled controls back into the fields.
    m_updating = true;
    SettingsToControls();
    UpdateEnableState();
    m_updating = false;
}

void CHistoDisplayPP::SettingsToControls()
{
    Check(m_tileNone, m_tileMode == 0);
    Check(m_tileChannels, m_tileMode == 1);
    // In automatic mode the count box shows the computed number, replacing whatever was typed
    // there.
    if (Checked(m_autoCols)) m_numCols->SetValue(GetAutoColumnCount());
    Check(m_basicText, m_style == CHistoControl::kText);
    Check(m_basicBar, m_style == CHistoControl::kBar);
    Check(m_basicLine, m_style == CHistoControl::kLine);
    Check(m_colorByChannel, m_useColors);
    Check(m_stacked, m_stack);
    Check(m_inverted, m_invert);
    Check(m_showDataLegendCheck, m_showDataLegend);
    Check(m_showColorLegendCheck, m_showColorLegend);
    UpdateEnableState();
    UpdateLayout();
}

int CHistoDisplayPP::GetAutoColumnCount()
{
    // More than one trace gives two columns; one, none or a missing channels page gives one.
    return m_channelsPage && m_channelsPage->GetTraceCount() > 1 ? 2 : 1;
}

void CHistoDisplayPP::ControlsToSettings()
{
    m_tileMode = Checked(m_tileChannels) ? 1 : 0;
    // Text is tested first, then line; bar is what remains, also when no style button is checked.
    m_style = Checked(m_basicText)   ? CHistoControl::kText
              : Checked(m_basicLine) ? CHistoControl::kLine
                                     : CHistoControl::kBar;
    // An option without a control keeps the value read from the histogram, so applying the page
    // does not reset it.
    if (m_stacked) m_stack = m_stacked->GetCheck();
    if (m_inverted) m_invert = m_inverted->GetCheck();
    m_showDataLegend = m_showDataLegendCheck->GetCheck();
    if (m_showColorLegendCheck) m_showColorLegend = m_showColorLegendCheck->GetCheck();
}

void CHistoDisplayPP::UpdateEnableState()
{
    const bool graph = m_style != CHistoControl::kText;
    // Bars stack their colour bands always, the table never.
    if (m_useColors && m_style == CHistoControl::kBar) m_stack = true;
    // These rules change the field itself, so the value carries over: going from coloured bars to
    // lines leaves stacking on, and from the table to lines leaves it off.
    if (m_useColors && m_style == CHistoControl::kText) m_stack = false;
    // For lines the box is the user's own choice and is not overwritten.
    if (m_useColors && m_style != CHistoControl::kLine) Check(m_stacked, m_stack);
    Enable(m_stacked, m_useColors && m_style == CHistoControl::kLine);
    // Inverting needs colours and stacking. If the layout has no stacking box, colours alone are
    // enough.
    Enable(m_inverted, m_useColors && (!m_stacked || m_stacked->GetCheck()));
    Enable(m_tileNone, graph);
    Enable(m_tileChannels, graph);
    // The column controls need both a graph style and channel tiling, and the count box also needs
    // the manual radio. A text table with tiling checked therefore has them all disabled.
    const bool tiled = graph && Checked(m_tileChannels);
    Enable(m_columnsLabel, tiled);
    Enable(m_autoCols, tiled);
    Enable(m_manualCols, tiled);
    Enable(m_numCols, tiled && Checked(m_manualCols));
    Enable(m_numColsLabel, tiled && Checked(m_manualCols));
    Enable(m_showColorLegendCheck, m_useColors);
    // Follows the colour legend box where there is one; without it, colours alone decide.
    Enable(m_binSamples, m_useColors && (!m_showColorLegendCheck || m_showColorLegendCheck->GetCheck()));
}

void CHistoDisplayPP::OnOptionClicked()
{
    if (m_updating) return;
    // The order matters: the click is read into the fields first, then Refresh() applies the rules
    // and shows the outcome. The other way round, the refresh would put the old values back over
    // the click.
    ControlsToSettings();
    Refresh();
}

void CHistoDisplayPP::OnUseColorsClicked()
{
    // Only the flag and the enabled states change here. The histogram is not told until the page
    // is applied.
    m_useColors = Checked(m_colorByChannel);
    UpdateEnableState();
}

void CHistoDisplayPP::OnShowWindow()
{
    // The colour page may have switched the colour channel.
    Check(m_colorByChannel, m_useColors);
    UpdateEnableState();
}

bool CHistoDisplayPP::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId)
{
    // A nonzero wParam means showing, the moment to pick up a switch made on another page.
    if (message == WM_SHOWWINDOW && wParam) OnShowWindow();
    return CGraphDisplayPP::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CHistoDisplayPP::ApplyToControl()
{
    CGraphDisplayPP::ApplyToControl();
    // Reads the controls once more, so that the fields match the screen before they are written.
    ControlsToSettings();
    m_histo->SetTileMode(m_tileMode);
    m_histo->SetAutoColumns(Checked(m_autoCols));
    // If the count is not a readable number, the histogram keeps the one it has.
    m_histo->SetColumnCount(ColumnsOf(m_numCols, m_histo->GetColumnCount()));
    CHistoSettings& settings = m_histo->GetSettings();
    settings.SetStyle(m_style);
    settings.SetStackLines(m_stack);
    settings.SetInvertColors(m_invert);
    settings.SetUseColors(m_useColors);
    m_histo->SetShowDataLegend(m_showDataLegend);
    m_histo->SetShowColorLegend(m_showColorLegend);
    if (m_binSamples) settings.SetShowColorBinSamples(m_binSamples->GetCheck());
    // Comes after all the setters, so the histogram updates from a complete set of options.
    m_histo->OnAxisChanged();
}
