/*
 * Edits how an XY graph is displayed, from layout, legend and axes to bands, variance, cursor and
 * trace style, and adds the graph's two property pages to a dialog. OnInitPage loads the control's
 * settings into the page, UpdateEnableState then enables the inputs that depend on other choices,
 * and ApplyToControl writes the values straight to the control, without a working copy. A layout
 * may leave controls out, so the pointers to them can be null. Clicking a layout button also
 * notifies the other pages, which lets the channels page follow before anything is applied.
 */
#include "analysis/graphpages/XYDisplayPP.h"

#include <initializer_list>

#include "analysis/editors/RangeGroupSelect.h"
#include "analysis/graphpages/XYChannelsPP.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "display/editors/EditorAction.h"
#include "interfaces/chunks/IChunkReader.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/control/XYOutingControl.h"
#include "display/pages/PageButtons.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/dialogs/VxlPagedDialog.h"

using namespace graphpages;

namespace {

constexpr UINT kPropertiesTitle = 6190;     // "%s Properties"
constexpr int kGraphHelpId = 31;
constexpr UINT kCursorStyleNames = 12650;   // six in a row, by style number
constexpr int kCursorStyleCount = 6;
// Only profiles with this capability compare laps in a variance pane.
constexpr DWORD kVarianceCapability = 16;
// A snap mode of 0 stands for neither of these two and ticks neither radio button.
constexpr int kSnapPixelMode = 1;
constexpr int kSnapSampleMode = 2;
constexpr int kTraceLines = 0;
constexpr int kTracePoints = 2;
constexpr int kKeyTopLeft = 1;
constexpr int kKeyAllChannels = 0;
constexpr int kKeyActiveChannel = 2;
constexpr int kVarianceShown = 2;
// Both limits apply to the line width and the point size alike.
constexpr int kSmallestTrace = 1;
constexpr int kLargestTrace = 10;

// Writes a check box's state through a setter; a missing box writes nothing.
template <class Setter>
void ApplyCheck(CVxlCheckableButton* button, Setter set)
{
    if (button) set(button->GetCheck());
}

} // namespace

CXYDisplayPP::CXYDisplayPP(CXYControl* control, const wchar_t* layout)
    : CGraphDisplayPP(control, layout), m_graph(control),
      m_overlapped(Find<CVxlRadioButton>("OverlappedRadio")), m_tiled(Find<CVxlRadioButton>("TiledRadio")),
      m_keyForAll(Find<CVxlCheckBox>("KeyPosTopLeft")), m_cursorLinked(Find<CVxlCheckBox>("CursorLinked")),
      m_datumLinked(Find<CVxlCheckBox>("DatumLinked")), m_zoomLinked(Find<CVxlCheckBox>("ZoomLinked")),
      m_legend(Find<CVxlCheckBox>("ShowDataLegend")), m_legendValues(Find<CVxlCheckBox>("ShowDataLegendValues")),
      m_legendStats(Find<CVxlCheckBox>("ShowDataLegendStats")), m_statusErrors(Find<CVxlCheckBox>("ShowStatusErrors")),
      m_variance(Find<CVxlCheckBox>("ShowVariance")), m_varianceScale(FindControl("VarianceScale")),
      m_varianceManual(Find<CVxlCheckBox>("VarianceAutoScale")),
      m_varianceMinLabel(Find<CVxlStatic>("VarianceMinScaleLabel")),
      m_varianceMin(Find<CVxlFloatEdit>("VarianceMinScale")),
      m_varianceMaxLabel(Find<CVxlStatic>("VarianceMaxScaleLabel")),
      m_varianceMax(Find<CVxlFloatEdit>("VarianceMaxScale")), m_gridLines(Find<CVxlCheckBox>("ShowGridLines")),
      m_xAxis(Find<CVxlCheckBox>("ShowXAxis")), m_xScrollBar(Find<CVxlCheckBox>("ShowXAxisScrollBar")),
      m_yAxis(Find<CVxlCheckBox>("ShowYAxis")), m_yScrollBar(Find<CVxlCheckBox>("ShowYAxisScrollBar")),
      m_markerBand(Find<CVxlCheckBox>("ShowMarkerBand")), m_band(Find<CVxlCheckBox>("ShowBand")),
      m_bandGroup(Find<CRangeGroupSelectCtrl>("BandGroup")), m_bandMode(Find<CVxlCheckBox>("BandMode")),
      m_cursorStyle(Find<CVxlComboBox>("CursorStyleCombo")), m_snapPixel(Find<CVxlRadioButton>("CursorSnapPixel")),
      m_snapSample(Find<CVxlRadioButton>("CursorSnapSample")), m_lines(Find<CVxlRadioButton>("LinearTrace")),
      m_points(Find<CVxlRadioButton>("PointsTrace")), m_lineWidthLabel(Find<CVxlStatic>("LinearTraceWidthLabel")),
      m_lineWidth(Find<CVxlIntSpinEdit>("LinearTraceWidth")),
      m_pointSizeLabel(Find<CVxlStatic>("PointsTraceSizeLabel")), m_pointSize(Find<CVxlIntSpinEdit>("PointsTraceSize"))
{
    WhenClicked(m_legend, this, &CXYDisplayPP::OnLegendChanged);
    WhenClicked(m_overlapped, this, &CXYDisplayPP::OnLayoutClicked);
    WhenClicked(m_tiled, this, &CXYDisplayPP::OnLayoutClicked);
    WhenClicked(m_band, this, &CXYDisplayPP::OnBandChanged);
    WhenClicked(m_lines, this, &CXYDisplayPP::OnTraceStyleClicked);
    WhenClicked(m_points, this, &CXYDisplayPP::OnTraceStyleClicked);
    // The rest of the constructor concerns the variance group alone, so wiring for other controls
    // has to come before this return.
    if (!m_variance) return;
    IControlSession* session = control->GetWorksheetSession();
    // Without a session the capability cannot be asked for, and the variance group counts as not
    // offered.
    m_varianceOffered = session && session->HasProfileCapability(kVarianceCapability);
    // The group is shown or hidden as a whole. The list names the common base type because the
    // controls are of different classes.
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_variance, m_varianceScale, m_varianceManual,
                                                               m_varianceMinLabel, m_varianceMin, m_varianceMaxLabel,
                                                               m_varianceMax}) {
        if (window) window->SetVisible(m_varianceOffered);
    }
    if (!m_varianceOffered) return;
    WhenClicked(m_variance, this, &CXYDisplayPP::OnVarianceChanged);
    WhenClicked(m_varianceManual, this, &CXYDisplayPP::OnVarianceChanged);
}

void CXYDisplayPP::OnInitPage()
{
    CGraphDisplayPP::OnInitPage();
    const bool overlapped = m_graph->GetSettings().GetOverlapMode();
    Check(m_overlapped, overlapped);
    Check(m_tiled, !overlapped);
    // The box is ticked only when position and mode both match. ApplyToControl writes the position
    // either way and lets the tick choose the mode.
    Check(m_keyForAll, m_graph->GetSettings().GetKeyPos() == kKeyTopLeft && m_graph->GetSettings().GetKeyMode() == kKeyAllChannels);
    Check(m_cursorLinked, m_graph->GetLinkCursor());
    Check(m_datumLinked, m_graph->GetLinkDatum());
    Check(m_zoomLinked, m_graph->GetLinkZoom());
    Check(m_legend, m_graph->GetShowDataLegend());
    Check(m_legendValues, m_graph->GetSettings().GetShowKeyValues());
    Check(m_legendStats, m_graph->GetSettings().GetShowKeyStats());
    Check(m_statusErrors, m_graph->GetStrips().GetShowBitChannels());
    Check(m_variance, m_varianceOffered && m_graph->GetStrips().GetVarianceMode() != 0);
    // In spite of the name it is looked up by, a tick in this box means a manual scale, so the
    // setting is negated here and again in ApplyToControl.
    Check(m_varianceManual, !m_graph->GetStrips().GetVarianceAutoScale());
    float low = 0.0f, high = 0.0f;
    m_graph->GetStrips().GetVarianceRange(low, high);
    if (m_varianceMin) m_varianceMin->SetValue(low);
    if (m_varianceMax) m_varianceMax->SetValue(high);
    Check(m_gridLines, m_graph->GetSettings().GetShowGridLines());
    Check(m_xAxis, m_graph->GetSettings().GetShowXAxis());
    Check(m_xScrollBar, m_graph->GetSettings().GetShowXAxisScrollBar());
    Check(m_yAxis, m_graph->GetSettings().GetShowYAxis());
    Check(m_yScrollBar, m_graph->GetSettings().GetShowYAxisScrollBar());
    Check(m_markerBand, m_graph->GetStrips().GetShowMarkers());
    Check(m_band, m_graph->GetStrips().GetShowBands());
    Check(m_bandMode, m_graph->GetStrips().GetBandMode() == 1);
    if (m_bandGroup) {
        // The range groups come from the main range's layer. Without a main range or a layer the
        // selector gets a null source, and UpdateEnableState keeps it disabled.
        CRange* main = m_graph->GetMainRange();
        CDataLayer* layer = main ? main->GetDataLayer() : nullptr;
        m_bandGroup->SetSource(layer ? layer->GetRangeBlock() : nullptr);
        wchar_t scope[256] = {};
        // The size is given in characters and not in bytes: std::size yields 256 here, while
        // sizeof would count the bytes of the wide characters.
        int size = static_cast<int>(std::size(scope));
        if (IChunkReader* mode = m_graph->GetCurrentMode(); mode && mode->ReadStringW("BandScope", scope, &size, false))
            m_bandGroup->SetBasePath(scope);
        m_bandGroup->SetSelection(m_graph->GetStrips().GetBandGroup());
    }
    LoadCursor();
    LoadTrace();
    // This comes last because it reads the boxes filled above.
    UpdateEnableState();
}

void CXYDisplayPP::LoadCursor()
{
    CXYCursor* cursor = m_graph->GetCursor();
    if (m_cursorStyle) {
        // Emptied first, so that loading the page again does not list the styles twice.
        m_cursorStyle->ResetContent();
        // The style number is both the offset to its name and the item's data. Style 2 is named by
        // string 12652, and ApplyCursor reads the 2 back from the item without relying on its
        // position in the list.
        for (INT_PTR style = 0; style < kCursorStyleCount; ++style)
            m_cursorStyle->AddItem(LoadResourceString(static_cast<UINT>(kCursorStyleNames + style)),
                                   reinterpret_cast<void*>(style));
        if (cursor) m_cursorStyle->SelectItemData(reinterpret_cast<void*>(static_cast<INT_PTR>(cursor->GetStyle())));
    }
    // Without a cursor the mode is taken as 0, so neither snap button is ticked.
    const int snap = cursor ? cursor->GetSnapMode() : 0;
    Check(m_snapPixel, snap == kSnapPixelMode);
    Check(m_snapSample, snap == kSnapSampleMode);
}

void CXYDisplayPP::LoadTrace()
{
    const int style = m_graph->GetSettings().GetTraceStyle();
    Check(m_lines, style == kTraceLines);
    Check(m_points, style == kTracePoints);
    for (auto [edit, value] : {std::pair{m_lineWidth, m_graph->GetSettings().GetTraceLineWidth()},
                               std::pair{m_pointSize, m_graph->GetSettings().GetTracePointSize()}}) {
        if (!edit) continue;
        // The limits are set before the value, so that the value meets the range it belongs to.
        edit->SetRange(kSmallestTrace, kLargestTrace);
        edit->SetValue(value);
    }
}

void CXYDisplayPP::OnLegendChanged()
{
    UpdateEnableState();
}

void CXYDisplayPP::OnLayoutClicked()
{
    UpdateEnableState();
    // The channels page shows "Hi"/"Lo" or "Size" for the new layout at once.
    if (IVxlPagedDialog* dialog = GetDialog()) dialog->NotifyPages(this, kLayoutChangedNotice, Checked(m_overlapped));
}

void CXYDisplayPP::OnVarianceChanged()
{
    UpdateEnableState();
}

void CXYDisplayPP::OnBandChanged()
{
    UpdateEnableState();
}

void CXYDisplayPP::OnTraceStyleClicked()
{
    UpdateEnableState();
}

// Derives the enabled states from the current ticks alone, so it can be called again after a click
// without regard to what was clicked before.
void CXYDisplayPP::UpdateEnableState()
{
    Enable(m_legendValues, Checked(m_legend));
    Enable(m_keyForAll, Checked(m_overlapped));
    if (m_variance && m_varianceOffered) {
        const bool shown = Checked(m_variance);
        Enable(m_varianceManual, shown);
        // The limits can be edited only while the variance is shown and its scale is manual; a
        // tick for manual alone is not enough.
        const bool manual = shown && Checked(m_varianceManual);
        for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_varianceMinLabel, m_varianceMin,
                                                                   m_varianceMaxLabel, m_varianceMax})
            Enable(window, manual);
    }
    if (m_band) {
        // The selector also needs a source to choose from, so it stays disabled without one even
        // when bands are shown.
        Enable(m_bandGroup, Checked(m_band) && m_bandGroup && m_bandGroup->GetSource());
        Enable(m_bandMode, Checked(m_band));
    }
    // Whatever is not the line style enables the point size, including the case where neither
    // radio button is ticked.
    const bool lines = Checked(m_lines);
    Enable(m_lineWidthLabel, lines);
    Enable(m_lineWidth, lines);
    Enable(m_pointSizeLabel, !lines);
    Enable(m_pointSize, !lines);
}

// Writes the page's state to the control, the base class's part first. Cursor and trace style have
// methods of their own, because they follow rules beyond copying a tick.
void CXYDisplayPP::ApplyToControl()
{
    CGraphDisplayPP::ApplyToControl();
    // The overlapped button alone decides; the tiled one is its counterpart and is not read.
    if (m_overlapped) m_graph->GetSettings().SetOverlapMode(Checked(m_overlapped));
    if (m_keyForAll) {
        m_graph->GetSettings().SetKeyPos(kKeyTopLeft);
        m_graph->GetSettings().SetKeyMode(Checked(m_keyForAll) ? kKeyAllChannels : kKeyActiveChannel);
    }
    ApplyCheck(m_cursorLinked, [this](bool on) { m_graph->SetLinkCursor(on); });
    ApplyCheck(m_datumLinked, [this](bool on) { m_graph->SetLinkDatum(on); });
    ApplyCheck(m_zoomLinked, [this](bool on) { m_graph->SetLinkZoom(on); });
    ApplyCheck(m_legend, [this](bool on) { m_graph->SetShowDataLegend(on); });
    ApplyCheck(m_legendValues, [this](bool on) { m_graph->GetSettings().SetShowKeyValues(on); });
    ApplyCheck(m_legendStats, [this](bool on) { m_graph->GetSettings().SetShowKeyStats(on); });
    ApplyCheck(m_statusErrors, [this](bool on) { m_graph->GetStrips().SetShowBitChannels(on); });
    // When the group is hidden its boxes must not write, so a profile without the capability keeps
    // its stored variance settings.
    if (m_variance && m_varianceOffered) {
        m_graph->GetStrips().SetVarianceMode(Checked(m_variance) ? kVarianceShown : 0);
        m_graph->GetStrips().SetVarianceAutoScale(!Checked(m_varianceManual));
        float low = 0.0f, high = 0.0f;
        // The current range is fetched first, to give a missing or unreadable box a value to fall
        // back on.
        m_graph->GetStrips().GetVarianceRange(low, high);
        // An unreadable box keeps its value.
        try {
            if (m_varianceMin) low = m_varianceMin->GetValue();
            if (m_varianceMax) high = m_varianceMax->GetValue();
        } catch (const tstring::bad_format_exception&) {
        }
        m_graph->GetStrips().SetVarianceRange(low, high);
    }
    ApplyCheck(m_gridLines, [this](bool on) { m_graph->GetSettings().SetShowGridLines(on); });
    ApplyCheck(m_xAxis, [this](bool on) { m_graph->GetSettings().SetShowXAxis(on); });
    ApplyCheck(m_xScrollBar, [this](bool on) { m_graph->GetSettings().SetShowXAxisScrollBar(on); });
    ApplyCheck(m_yAxis, [this](bool on) { m_graph->GetSettings().SetShowYAxis(on); });
    ApplyCheck(m_yScrollBar, [this](bool on) { m_graph->GetSettings().SetShowYAxisScrollBar(on); });
    ApplyCheck(m_markerBand, [this](bool on) { m_graph->GetStrips().SetShowMarkers(on); });
    ApplyCheck(m_band, [this](bool on) { m_graph->GetStrips().SetShowBands(on); });
    if (m_bandGroup) m_graph->GetStrips().SetBandGroup(m_bandGroup->GetSelection());
    // Stored as 1 or 0, matching the comparison with 1 in OnInitPage.
    ApplyCheck(m_bandMode, [this](bool on) { m_graph->GetStrips().SetBandMode(on ? 1 : 0); });
    ApplyCursor();
    ApplyTrace();
}

// Gives the cursor and the datum the same style and snap mode. Without a cursor the datum is left
// alone too.
void CXYDisplayPP::ApplyCursor()
{
    CXYCursor* cursor = m_graph->GetCursor();
    CXYCursor* datum = m_graph->GetDatum();
    if (!cursor) return;
    tstring chosen;
    // The text itself is not used; fetching it tells whether an item is selected at all. The style
    // number comes from the item's data.
    if (m_cursorStyle && m_cursorStyle->GetSelectedText(chosen)) {
        const int style = static_cast<int>(reinterpret_cast<INT_PTR>(m_cursorStyle->GetSelectedData()));
        cursor->SetStyle(style);
        if (datum) datum->SetStyle(style);
    }
    // With neither button ticked the result is 0, and the early return below leaves the snap modes
    // as they were.
    const int snap = Checked(m_snapPixel) ? kSnapPixelMode : Checked(m_snapSample) ? kSnapSampleMode : 0;
    if (snap == 0) return;
    cursor->SetSnapMode(snap);
    if (datum) datum->SetSnapMode(snap);
}

void CXYDisplayPP::ApplyTrace()
{
    // Neither radio checked (style 1) leaves the style as it was.
    if (Checked(m_lines)) m_graph->GetSettings().SetTraceStyle(kTraceLines);
    if (Checked(m_points)) m_graph->GetSettings().SetTraceStyle(kTracePoints);
    // Both sizes are written whichever style is chosen, so a value entered for the other style is
    // kept as well.
    if (m_lineWidth) m_graph->GetSettings().SetTraceLineWidth(m_lineWidth->GetValue());
    if (m_pointSize) m_graph->GetSettings().SetTracePointSize(m_pointSize->GetValue());
}

// Adds the channels page and then the display page, both working on the same control. The control
// must not be null, since its type name is read for the title.
void AddXYGraphPages(CXYControl* control, CVxlPagedDialog* dialog)
{
    // The dynamic type decides which layout the display page loads; the channels page is the same
    // for both kinds.
    const bool outing = dynamic_cast<CXYOutingControl*>(control) != nullptr;
    dialog->AddPage(new CXYChannelsPP(control));
    dialog->AddPage(new CXYDisplayPP(control, outing ? L"xyprops_outing_display.ui" : L"xyprops_display.ui"));
    // The type's display name fills the "%s" of the title, so a type displayed as "Histogram"
    // would give "Histogram Properties".
    dialog->SetLabel(FormatResourceString(kPropertiesTitle, control->GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kGraphHelpId);
}
