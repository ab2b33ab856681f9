/*
 * Edits an axis of even-width bands: its data range through a nested scale control, and its bands
 * by width or by count. User input goes to the axis first, and the controls are then reloaded from
 * it, so they show what the axis made of the input. Two flags keep this from looping: m_updating
 * marks the panel writing to its own controls, and m_inUpdate marks a batch between BeginUpdate
 * and EndUpdate. During a batch the mode and range live in m_cache and reach the scale and the
 * axis together at the end.
 */
#include "display/editors/EvenWidthBandsCtrl.h"

#include <algorithm>

#include "display/bands/ManagedBandAxis.h"
#include "display/editors/EditValues.h"
#include "display/editors/EditorAction.h"
#include "display/editors/ScaleCtrl.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlRadioButton.h"

CEvenWidthBandsCtrl::CEvenWidthBandsCtrl()
    : CEditorPanel(L"evenwidthbandsctrl.ui"), m_scale(Control<CScaleCtrl>("MinMaxCtrl")),
      m_widthRadio(Control<CVxlRadioButton>("BandWidthRadio")), m_widthEdit(Control<CVxlFloatEdit>("BandWidthEdit")),
      m_countRadio(Control<CVxlRadioButton>("NumBandsRadio")), m_countEdit(Control<CVxlIntEdit>("NumBandsEdit")),
      m_centred(Control<CVxlCheckBox>("CentredChk"))
{
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
    m_scale->AutoCalcRequested.AppendHandler(MakeEventHandler(this, &CEvenWidthBandsCtrl::OnAutoCalcRequested));
    m_scale->ModeChanged.AppendHandler(MakeAction(this, &CEvenWidthBandsCtrl::OnScaleModeChanged));
    m_scale->ValuesChanged.AppendHandler(MakeAction(this, &CEvenWidthBandsCtrl::OnScaleValuesChanged));
    WhenClicked(m_widthRadio, this, &CEvenWidthBandsCtrl::OnBandSettingChanged);
    WhenClicked(m_countRadio, this, &CEvenWidthBandsCtrl::OnBandSettingChanged);
    m_widthEdit->KillFocusEvent.AppendHandler(MakeAction(this, &CEvenWidthBandsCtrl::OnBandSettingChanged));
    m_countEdit->KillFocusEvent.AppendHandler(MakeAction(this, &CEvenWidthBandsCtrl::OnBandSettingChanged));
    WhenClicked(m_centred, this, &CEvenWidthBandsCtrl::OnCentredClicked);
}

void CEvenWidthBandsCtrl::SetBandAxis(CEvenWidthBandAxis* axis)
{
    if (axis == m_axis) return;
    m_axis = axis;
    // In a batch the new axis is only stored; EndUpdate gives it the cached range and refreshes on
    // request.
    if (!m_inUpdate) Refresh();
}

void CEvenWidthBandsCtrl::SetPrecision(int decimals)
{
    if (decimals != m_precision) {
        m_precision = decimals;
        // In a batch the width box waits for EndUpdate, which applies m_precision; the scale
        // control is told at once either way.
        if (!m_inUpdate) {
            m_widthEdit->SetDecimalPlaces(decimals);
            Refresh();
        }
    }
    m_scale->SetPrecision(decimals);
}

int CEvenWidthBandsCtrl::GetScaleMode() const
{
    // Reads come from the cache during a batch, so a caller sees the values it has just set
    // although the scale control still holds the old ones.
    return m_inUpdate ? m_cache.mode : m_scale->GetScaleMode();
}

void CEvenWidthBandsCtrl::SetScaleMode(int mode)
{
    if (m_inUpdate)
        m_cache.mode = mode;
    else
        m_scale->SetScaleMode(mode);
}

float CEvenWidthBandsCtrl::GetMinimum() const
{
    return m_inUpdate ? m_cache.minimum : m_scale->GetMinimum();
}

void CEvenWidthBandsCtrl::SetMinimum(float value, bool significantDigits)
{
    if (m_inUpdate) {
        m_cache.minimum = value;
        m_cache.minimumSignificant = significantDigits;
        return;
    }
    m_scale->SetMinimum(value, significantDigits);
    // Outside a batch each limit goes to the axis on its own. To move both limits as one step, use
    // BeginUpdate and EndUpdate.
    if (m_axis) m_axis->SetDataMin(value);
}

float CEvenWidthBandsCtrl::GetMaximum() const
{
    return m_inUpdate ? m_cache.maximum : m_scale->GetMaximum();
}

void CEvenWidthBandsCtrl::SetMaximum(float value, bool significantDigits)
{
    if (m_inUpdate) {
        m_cache.maximum = value;
        m_cache.maximumSignificant = significantDigits;
        return;
    }
    m_scale->SetMaximum(value, significantDigits);
    if (m_axis) m_axis->SetDataMax(value);
}

void CEvenWidthBandsCtrl::BeginUpdate()
{
    // The cache starts from the scale's present values, so anything the caller does not set is
    // written back unchanged. Batches do not nest: a second BeginUpdate would reload the cache and
    // lose what was set since the first.
    m_cache = {m_scale->GetScaleMode(), m_scale->GetMinimum(), m_scale->GetMaximum(), false, false};
    m_inUpdate = true;
}

void CEvenWidthBandsCtrl::EndUpdate(bool refresh)
{
    m_widthEdit->SetDecimalPlaces(m_precision);
    // m_inUpdate is still set here, so events the scale raises during these writes are ignored by
    // the handlers below.
    m_scale->BeginUpdate();
    m_scale->SetScaleMode(m_cache.mode);
    m_scale->SetMinimum(m_cache.minimum, m_cache.minimumSignificant);
    m_scale->SetMaximum(m_cache.maximum, m_cache.maximumSignificant);
    m_scale->EndUpdate(false);
    // Both limits are handed over in one call, so the axis is not left with a new minimum beside
    // an old maximum.
    if (m_axis) m_axis->SetDataRange(m_cache.minimum, m_cache.maximum);
    // Cleared before Refresh, because OnAutoCalcRequested turns requests away while it is set.
    m_inUpdate = false;
    if (refresh) Refresh();
}

bool CEvenWidthBandsCtrl::Validate()
{
    return m_scale->Validate(false, true);
}

void CEvenWidthBandsCtrl::OnInitControls()
{
    m_widthEdit->SetDecimalPlaces(m_precision);
    Refresh();
}

void CEvenWidthBandsCtrl::Refresh()
{
    // Before creation there is nothing to show, and OnInitControls refreshes later. The second
    // test stops a refresh from starting inside another.
    if (!IsCreated() || m_updating) return;
    {
        Updating refreshing(m_updating);
        m_scale->Refresh();
        AxisToControls();
        UpdateEnabledStates();
    }
    // Fired after the guard's scope ends, so changes a listener makes to the scale are handled and
    // not mistaken for the panel's own writes.
    FireModified();
}

void CEvenWidthBandsCtrl::AxisToControls()
{
    if (!m_axis) return;
    Updating refreshing(m_updating);
    // Only in manual mode does the axis supply the range shown; in other modes the scale control
    // keeps its own numbers.
    if (m_scale->GetScaleMode() == CScaleCtrl::kManual) {
        m_scale->SetMinimum(m_axis->GetDataMin(), false);
        m_scale->SetMaximum(m_axis->GetDataMax(), false);
    }
    ShowBandSettings();
    m_centred->SetCheck(m_axis->GetCentredBands());
}

void CEvenWidthBandsCtrl::ShowBandSettings()
{
    // Band mode 0 means a set width and mode 1 a set count. Both boxes are filled in either mode,
    // and callers must make sure that m_axis is not null.
    m_widthRadio->SetCheck(m_axis->GetBandMode() == 0);
    m_countRadio->SetCheck(m_axis->GetBandMode() == 1);
    m_countEdit->SetValue(m_axis->GetRegularBandCount());
    m_widthEdit->SetValue(m_axis->GetBandWidth());
}

void CEvenWidthBandsCtrl::OnEnabledChanged()
{
    CEditorPanel::OnEnabledChanged();
    UpdateEnabledStates();
}

void CEvenWidthBandsCtrl::UpdateEnabledStates()
{
    const bool enabled = IsEnabled();
    m_widthRadio->SetEnabled(enabled);
    m_countRadio->SetEnabled(enabled);
    m_centred->SetEnabled(enabled);
    // A box can be typed in only while its radio button is checked, so this has to run after each
    // change of band mode.
    m_widthEdit->SetEnabled(enabled && m_widthRadio->GetCheck());
    m_countEdit->SetEnabled(enabled && m_countRadio->GetCheck());
}

void CEvenWidthBandsCtrl::FireModified()
{
    Modified.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

int CEvenWidthBandsCtrl::OnAutoCalcRequested(INT_PTR a, INT_PTR b, INT_PTR c)
{
    if (m_inUpdate) return 0;
    return AutoCalcRequested.Fire(a, b, c);
}

void CEvenWidthBandsCtrl::OnScaleModeChanged()
{
    if (m_inUpdate || m_updating) return;
    AxisToControls();
    UpdateEnabledStates();
}

void CEvenWidthBandsCtrl::OnScaleValuesChanged()
{
    if (m_inUpdate || m_updating || !m_axis) return;
    // The axis takes the new range before the controls are reloaded; in the other order, manual
    // mode would overwrite the typed limits with the old ones.
    m_axis->SetDataRange(m_scale->GetMinimum(), m_scale->GetMaximum());
    AxisToControls();
    UpdateEnabledStates();
    FireModified();
}

void CEvenWidthBandsCtrl::OnBandSettingChanged()
{
    if (m_inUpdate || !m_axis) return;
    if (m_widthRadio->GetCheck()) {
        m_axis->SetBandMode(0);
    } else {
        m_axis->SetBandMode(1);
        // The cap is written into the box itself, so the SetBandCount call below reads the capped
        // number.
        m_countEdit->SetValue(std::min(m_countEdit->GetValue(), kMaxTypedBandCount));
    }
    m_axis->SetBandCount(m_countEdit->GetValue());
    float width = 0;
    // Text that cannot be read leaves the axis alone. If the axis has width 2.5 and the box is
    // blank, the width stays 2.5 and ShowBandSettings puts it back in the box.
    if (ReadFiniteValue(m_widthEdit, width)) m_axis->SetBandWidth(width);
    {
        Updating showing(m_updating);
        ShowBandSettings();
    }
    UpdateEnabledStates();
    FireModified();
}

void CEvenWidthBandsCtrl::OnCentredClicked()
{
    if (m_inUpdate || !m_axis) return;
    m_axis->SetCentredBands(m_centred->GetCheck());
    {
        Updating showing(m_updating);
        // Only the box the user does not control is reloaded: the width when the count is set, the
        // count when the width is set.
        if (m_axis->GetBandMode() == 1)
            m_widthEdit->SetValue(m_axis->GetBandWidth());
        else
            m_countEdit->SetValue(m_axis->GetRegularBandCount());
    }
    FireModified();
}
