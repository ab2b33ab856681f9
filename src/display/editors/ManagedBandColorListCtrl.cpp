/*
 * Edits the palette of a band axis: AxisToControls copies its settings into the radio buttons and
 * pickers, and ControlsToAxis copies them back. m_updating marks writes made by the code, and the
 * handlers that test it return early, so that such a write is not taken for a user's edit. A
 * user's edit goes to the axis first, then the list is redrawn, and an event tells the owner last.
 * In the manual palette the colours belong to single bands and are set on the band itself.
 */
#include "display/editors/ManagedBandColorListCtrl.h"

#include "display/bands/ManagedBandAxis.h"
#include "display/editors/BandColorListCtrl.h"
#include "display/editors/EditorAction.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/dialogs/ColorDialog.h"

namespace {

// The switch panel's pages, in layout order.
constexpr int kGradientPage = 0;
constexpr int kBlendPage = 1;
constexpr int kManualPage = 2;

void SetColor(CVxlColor* picker, COLORREF color)
{
    picker->m_color = color;
}

COLORREF ColorOf(CVxlColor* picker)
{
    return picker->m_color.GetValue();
}

} // namespace

CManagedBandColorListCtrl::CManagedBandColorListCtrl()
    : CEditorPanel(L"managedbandcolorlistctrl.ui"), m_list(Control<CBandColorListCtrl>("BandList")),
      m_gradient(Control<CVxlRadioButton>("Gradient")), m_blend(Control<CVxlRadioButton>("Blend")),
      m_manual(Control<CVxlRadioButton>("Manual")), m_switch(Control<CVxlSwitchPanel>("SwitchPanel")),
      m_gradientBandChannel(Control<CVxlRadioButton>("GMBandChannelRadioBut")),
      m_gradientAxisChannel(Control<CVxlRadioButton>("GMAxisChannelRadioBut")),
      m_gradientCustom(Control<CVxlRadioButton>("GMCustomRadioBut")),
      m_gradientColor(Control<CVxlColor>("GMCustomColor")),
      m_blendColor1(Control<CVxlColor>("BMColor1")), m_blendColor2(Control<CVxlColor>("BMColor2")),
      m_manualColor(Control<CVxlColor>("MMColor")), m_reverse(Control<CVxlButton>("Reverse"))
{
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
    m_list->Modified.AppendHandler(MakeAction(this, &CManagedBandColorListCtrl::OnListModified));
    m_list->BandActivated.AppendHandler(MakeEventHandler(this, &CManagedBandColorListCtrl::OnBandActivated));
    // The six buttons share one handler, because ControlsToAxis reads the state of them all and
    // need not know which was clicked.
    for (CVxlRadioButton* radio :
         {m_gradient, m_blend, m_manual, m_gradientBandChannel, m_gradientAxisChannel, m_gradientCustom})
        WhenClicked(radio, this, &CManagedBandColorListCtrl::OnRadio);
    for (CVxlColor* picker : {m_gradientColor, m_blendColor1, m_blendColor2, m_manualColor})
        picker->ColorChangedEvent.AppendHandler(MakeAction(this, &CManagedBandColorListCtrl::OnPickerColor));
    WhenClicked(m_reverse, this, &CManagedBandColorListCtrl::OnReverse);
    SetFocusChild(m_list);
}

void CManagedBandColorListCtrl::Fire(CEvent& event)
{
    // The first argument is this control's address, which lets a handler shared by several panels
    // tell them apart.
    event.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CManagedBandColorListCtrl::SetBandAxis(CManagedBandAxis* axis)
{
    // Setting the same axis again does nothing, so after a change made to the axis elsewhere the
    // caller uses Refresh.
    if (axis == m_axis) return;
    m_axis = axis;
    // The list gets the axis before Refresh, which redraws the list and asks it for the selected
    // band.
    m_list->SetBandGroup(axis);
    Refresh();
}

void CManagedBandColorListCtrl::SetPrecision(int decimals)
{
    m_list->SetPrecision(decimals);
}

void CManagedBandColorListCtrl::Refresh()
{
    if (!IsCreated()) return;
    {
        // The guard ends before Modified is fired, so that edits a listener makes through this
        // panel are not ignored.
        Updating updating(m_updating);
        AxisToControls();
        UpdateEnabledStates();
    }
    Fire(Modified);
}

void CManagedBandColorListCtrl::AxisToControls()
{
    Updating updating(m_updating);
    m_list->Refresh();
    // Without an axis only the list is refreshed; the buttons and pickers keep their last state.
    if (!m_axis) return;
    const int palette = m_axis->GetPaletteMode();
    // A mode that matches none of the three leaves all of them unchecked, which ControlsToAxis
    // reads as manual.
    m_gradient->SetCheck(palette == CManagedBandAxis::kGradient);
    m_blend->SetCheck(palette == CManagedBandAxis::kBlend);
    m_manual->SetCheck(palette == CManagedBandAxis::kManual);
    const int gradient = m_axis->GetGradientMode();
    m_gradientBandChannel->SetCheck(gradient == CManagedBandAxis::kBandChanColor);
    m_gradientAxisChannel->SetCheck(gradient == CManagedBandAxis::kAxisChanColor);
    m_gradientCustom->SetCheck(gradient == CManagedBandAxis::kColor1);
    // The custom gradient and the first blend colour share Color1, so both pickers are loaded from
    // it.
    SetColor(m_gradientColor, m_axis->GetColor1());
    SetColor(m_blendColor1, m_axis->GetColor1());
    SetColor(m_blendColor2, m_axis->GetColor2());
    ShowSelectedBandColor();
}

void CManagedBandColorListCtrl::ControlsToAxis()
{
    if (m_updating || !m_axis) return;
    // Only the chosen palette's settings are written. With Blend checked the gradient mode stays
    // as it was, and in manual neither Color1 nor Color2 changes.
    if (m_gradient->GetCheck()) {
        m_axis->SetPaletteMode(CManagedBandAxis::kGradient);
        if (m_gradientBandChannel->GetCheck()) {
            m_axis->SetGradientMode(CManagedBandAxis::kBandChanColor);
        } else if (m_gradientAxisChannel->GetCheck()) {
            m_axis->SetGradientMode(CManagedBandAxis::kAxisChanColor);
        } else {
            m_axis->SetGradientMode(CManagedBandAxis::kColor1);
            m_axis->SetColor1(ColorOf(m_gradientColor));
        }
    } else if (m_blend->GetCheck()) {
        m_axis->SetPaletteMode(CManagedBandAxis::kBlend);
        m_axis->SetColor1(ColorOf(m_blendColor1));
        m_axis->SetColor2(ColorOf(m_blendColor2));
    } else {
        m_axis->SetPaletteMode(CManagedBandAxis::kManual);
    }
}

int CManagedBandColorListCtrl::SelectedBand() const
{
    return m_list->BandOfRow(m_list->GetSelectedIndex());
}

void CManagedBandColorListCtrl::ShowSelectedBandColor()
{
    const CColorBand* band = m_axis ? m_axis->GetBand(SelectedBand()) : nullptr;
    // With no axis or no such band the picker keeps its last colour.
    if (!band) return;
    // Without the guard the new picker colour could come back through OnPickerColor as an edit of
    // the band.
    Updating updating(m_updating);
    SetColor(m_manualColor, band->GetColor());
}

void CManagedBandColorListCtrl::OnEnabledChanged()
{
    CEditorPanel::OnEnabledChanged();
    UpdateEnabledStates();
}

void CManagedBandColorListCtrl::UpdateEnabledStates()
{
    const bool enabled = IsEnabled();
    for (CVxlWindow* control : std::initializer_list<CVxlWindow*>{
             m_list, m_gradient, m_blend, m_manual, m_gradientBandChannel, m_gradientAxisChannel, m_gradientCustom,
             m_blendColor1, m_blendColor2, m_manualColor})
        control->SetEnabled(enabled);
    // The page follows the radio buttons, but the custom picker follows the gradient mode stored
    // in the axis.
    if (m_gradient->GetCheck()) {
        m_switch->SetActivePanel(kGradientPage);
        m_gradientColor->SetVisible(m_axis && m_axis->GetGradientMode() == CManagedBandAxis::kColor1);
    } else {
        m_switch->SetActivePanel(m_blend->GetCheck() ? kBlendPage : kManualPage);
    }
}

void CManagedBandColorListCtrl::OnListModified()
{
    if (m_updating) return;
    // The selection may have moved to another band, so the manual picker is loaded again.
    if (m_manual->GetCheck()) ShowSelectedBandColor();
    UpdateEnabledStates();
    Fire(Modified);
}

int CManagedBandColorListCtrl::OnBandActivated(INT_PTR, INT_PTR, INT_PTR index)
{
    // Choosing a colour for a single band is offered only in the manual palette.
    if (!m_axis || !m_manual->GetCheck()) return 0;
    const CColorBand* band = m_axis->GetBand(static_cast<int>(index));
    if (!band) return 0;
    // The dialog works on a copy, so cancelling it leaves the band as it was.
    COLORREF color = band->GetColor();
    if (!ChooseColorFor(GetHwnd(), color)) return 0;
    // Fetched again: the axis may have made new bands meanwhile.
    if (CColorBand* chosen = m_axis->GetBand(static_cast<int>(index))) chosen->SetColor(color);
    // Reloads the picker too, and announces the edit as Modified, not ColorsChanged.
    Refresh();
    return 0;
}

void CManagedBandColorListCtrl::OnRadio()
{
    if (m_updating) return;
    // The axis is written first, because UpdateEnabledStates reads the gradient mode back from it.
    ControlsToAxis();
    UpdateEnabledStates();
    m_list->Refresh();
    Fire(PaletteModeChanged);
}

void CManagedBandColorListCtrl::OnPickerColor()
{
    if (m_updating || !m_axis) return;
    // ControlsToAxis stores no colour in the manual palette, so the selected band takes it here.
    if (m_manual->GetCheck()) {
        if (CColorBand* band = m_axis->GetBand(SelectedBand())) band->SetColor(ColorOf(m_manualColor));
    }
    ControlsToAxis();
    m_list->Refresh();
    Fire(ColorsChanged);
}

void CManagedBandColorListCtrl::OnReverse()
{
    if (!m_axis) return;
    m_axis->SetReverseGradient(!m_axis->GetReverseGradient());
    if (m_blend->GetCheck()) {
        // After the first of the two writes both pickers hold the second colour; the guard keeps
        // that half-done swap from reaching the axis.
        Updating updating(m_updating);
        const COLORREF first = ColorOf(m_blendColor1);
        SetColor(m_blendColor1, ColorOf(m_blendColor2));
        SetColor(m_blendColor2, first);
    } else if (m_manual->GetCheck()) {
        m_axis->ReverseBandColors();
    }
    // Stores the swapped blend colours: pickers showing A and B now give Color1 = B and Color2 =
    // A.
    ControlsToAxis();
    m_list->Refresh();
    Fire(ColorsChanged);
}
