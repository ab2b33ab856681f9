/*
 * Edits the display properties of one channel: unit, decimals, colour, up-sampling and scale
 * limits. Values are loaded from the descriptor into the controls and written back by
 * ApplyChanges, while a reset button removes its override from the descriptor at once. Four flags
 * track which properties are overridden and drive the bold labels and the visibility of the reset
 * buttons. Limits are kept in SI but edited in the chosen unit, and m_unit remembers which unit
 * the numbers on screen are in. Controls are looked up by name and may be null, so the methods
 * test them before use.
 */
#include "channels/dialogs/ChannelDescriptorDialog.h"

#include <algorithm>
#include <memory>

#include "../res/ChannelStrings.h"
#include "channels/ChannelColors.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "channels/text/FloatText.h"
#include "channels/text/IntText.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/BoldLabel.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/units/ComboUnitBuilder.h"

namespace {

constexpr int kHelpId = 11;
constexpr COLORREF kTransparent = RGB(0, 255, 255);
// Modes are numbered 0 to 3. ChannelColumns.cpp has the same count to bound its mode column, so
// the two must change together.
constexpr int kInterpolationModes = 4;

// The layout's colour row: the channel colour picker of the channel and
// maths dialogs.
class CColorRowFactory final : public IComponentFactory {
public:
    // The factory deletes itself, so it has to be created with new, as the dialog's constructor
    // does.
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        return className == "CChannelColorSelectCtrl" ? new CChannelColorSelectCtrl : nullptr;
    }
};

// A missing control is skipped and its handler is destroyed with the unique_ptr. T must match both
// the control and the class that declares the event, so callers name it explicitly when the event
// belongs to a base class.
template <class T>
void Connect(T* control, CEvent T::*event, std::unique_ptr<CEventHandler> handler)
{
    if (control) (control->*event).AppendHandler(std::move(handler));
}

// Visibility and enabled state change together, so a hidden control does not stay enabled.
void Show(CVxlWindow* window, bool on)
{
    if (!window) return;
    window->SetVisible(on);
    window->SetEnabled(on);
}

void Enable(CVxlWindow* window, bool on)
{
    if (window) window->SetEnabled(on);
}

} // namespace

// The base class receives the layout first, which lets FindControls look up the controls here,
// before OnInitDialog needs them.
CChannelDescriptorDialog::CChannelDescriptorDialog() : CVxlLayoutDialog(L"channeldescdlg.ui", new CColorRowFactory)
{
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_CHANNEL_PROPERTIES_CAPTION).c_str());
    FindControls();
}

// Fills the control members from the layout. A control that is missing or of another type leaves
// its member null, and the feature behind it is then skipped elsewhere.
void CChannelDescriptorDialog::FindControls()
{
    // The target type is taken from the member itself, so its declaration alone decides which
    // control class is accepted.
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_nameEdit, "NameEdit");
    find(m_quantityEdit, "QuantityEdit");
    find(m_unitLabel, "UnitLabel");
    find(m_unitCombo, "UnitCombo");
    find(m_unitReset, "UnitResetButton");
    find(m_decimalsLabel, "DPSLabel");
    find(m_decimalsEdit, "DPSEdit");
    find(m_decimalsReset, "DPSResetButton");
    find(m_colorLabel, "ColorLabel");
    find(m_colorSelect, "ColorSelectCtrl");
    find(m_colorReset, "ColorResetButton");
    find(m_upSampleLabel, "UpSampleLabel");
    find(m_upSampleCombo, "UpSampleCombo");
    find(m_upSampleReset, "UpSampleResetButton");
    find(m_autoScale, "AutoScaleRadio");
    find(m_manualScale, "ManualScaleRadio");
    find(m_minLabel, "MinScaleLabel");
    find(m_minEdit, "MinScaleEdit");
    find(m_maxLabel, "MaxScaleLabel");
    find(m_maxEdit, "MaxScaleEdit");
    find(m_unitsLabel, "MaxScaleUnitsLabel");
    find(m_sourceTypeEdit, "SourceTypeEdit");
    find(m_sampleRateEdit, "SampleRateEdit");
    find(m_sampleCountEdit, "SampleCountEdit");
    // The name and quantity are shown for information only, so they are also taken out of the tab
    // order.
    for (CVxlEdit* edit : {m_nameEdit, m_quantityEdit}) {
        if (!edit) continue;
        edit->m_readOnly.Assign(true);
        edit->m_tabStop.Assign(false);
    }
    for (CVxlBitmapButton* reset : {m_unitReset, m_decimalsReset, m_colorReset, m_upSampleReset}) {
        if (!reset) continue;
        reset->AddImage(IDB_CLEAR_OVERRIDE, kTransparent);
        reset->SetImages(0, -1, -1, 1);
        reset->SetToolTipText(LoadResourceString(IDS_CLEAR_OVERRIDE).c_str());
        reset->m_hideEdge.Assign(true);
    }
}

// The order matters. The combos need their items before LoadValues can select one by its data, and
// the last two updates read the flags, radio state and edit texts that LoadValues sets.
bool CChannelDescriptorDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    FillUnitCombo();
    FillUpSampleCombo();
    AttachHandlers();
    LoadValues();
    UpdateEnables();
    UpdateLabelFonts();
    if (m_unitCombo && m_unitCombo->GetHwnd()) FocusControl(m_unitCombo->GetHwnd());
    return true;
}

// Each item carries its IUnit pointer as data, which SelectedUnit casts back. Without a quantity
// the combo gets no items here and there is no unit to choose.
void CChannelDescriptorDialog::FillUnitCombo()
{
    IQuantity* quantity = m_descriptor ? m_descriptor->GetQuantity() : nullptr;
    if (!quantity || !m_unitCombo) return;
    CComboUnitBuilder builder(m_unitCombo);
    quantity->EnumUnits(&builder);
}

// The mode number itself is stored in the item's data pointer, so mode 0 is a null pointer and
// cannot be told from "no data" by its value.
void CChannelDescriptorDialog::FillUpSampleCombo()
{
    if (!m_upSampleCombo) return;
    for (int mode = 0; mode < kInterpolationModes; ++mode)
        m_upSampleCombo->AddItem(LoadResourceString(IDS_INTERPOLATION_CLOSEST + mode), reinterpret_cast<void*>(static_cast<INT_PTR>(mode)));
}

// This runs before LoadValues, so the handlers are already in place while the controls receive
// their first values.
void CChannelDescriptorDialog::AttachHandlers()
{
    using Self = CChannelDescriptorDialog;
    Connect(m_unitCombo, &CVxlComboBox::SelChangeEvent, MakeEventHandler(this, &Self::OnUnitChanged));
    Connect<CVxlEdit>(m_decimalsEdit, &CVxlEdit::ChangeEvent, MakeEventHandler(this, &Self::OnDecimalsChanged));
    // Selection changes come from the picker's inner drop-down, not from the picker itself.
    Connect<CVxlComboBox>(m_colorSelect ? m_colorSelect->GetDropDown() : nullptr, &CVxlComboBox::SelChangeEvent,
                          MakeEventHandler(this, &Self::OnColorChanged));
    Connect(m_upSampleCombo, &CVxlComboBox::SelChangeEvent, MakeEventHandler(this, &Self::OnUpSampleChanged));
    Connect<CVxlCheckableButton>(m_autoScale, &CVxlCheckableButton::ClickEvent, MakeEventHandler(this, &Self::OnScaleModeClicked));
    Connect<CVxlCheckableButton>(m_manualScale, &CVxlCheckableButton::ClickEvent, MakeEventHandler(this, &Self::OnScaleModeClicked));
    Connect<CVxlEdit>(m_minEdit, &CVxlEdit::ChangeEvent, MakeEventHandler(this, &Self::OnScaleValueChanged));
    Connect<CVxlEdit>(m_maxEdit, &CVxlEdit::ChangeEvent, MakeEventHandler(this, &Self::OnScaleValueChanged));
    Connect(m_unitReset, &CVxlBitmapButton::ClickEvent, MakeEventHandler(this, &Self::OnUnitReset));
    Connect(m_decimalsReset, &CVxlBitmapButton::ClickEvent, MakeEventHandler(this, &Self::OnDecimalsReset));
    Connect(m_colorReset, &CVxlBitmapButton::ClickEvent, MakeEventHandler(this, &Self::OnColorReset));
    Connect(m_upSampleReset, &CVxlBitmapButton::ClickEvent, MakeEventHandler(this, &Self::OnUpSampleReset));
}

// Copies the descriptor into the controls. Each override flag is assigned after its control is
// filled, so a change event raised by the filling cannot leave the flag wrongly set. Without a
// descriptor nothing is loaded.
void CChannelDescriptorDialog::LoadValues()
{
    if (!m_descriptor) return;
    const int decimals = m_descriptor->GetDisplayDPS();
    if (m_nameEdit) m_nameEdit->SetText(m_descriptor->GetTitle(false));
    IQuantity* quantity = m_descriptor->GetQuantity();
    if (m_quantityEdit) m_quantityEdit->SetText(quantity ? quantity->GetName() : tstring());
    // Must be set before the limits are shown: it records the unit their numbers are in, and
    // UpdateScaleValues later converts from it.
    m_unit = m_descriptor->GetUnit();
    if (m_unitCombo) m_unitCombo->SelectItemData(m_unit);
    m_unitOverride = m_descriptor->HasOverride(kPropDisplayUnit);
    if (m_decimalsEdit) {
        // The range goes in first, and the value is clamped so that it lies within the range.
        m_decimalsEdit->SetRange(0, kMaxDecimalPlaces);
        m_decimalsEdit->SetValue(CFloatText::ClampDecimals(decimals));
    }
    m_decimalsOverride = m_descriptor->HasOverride(kPropDisplayDPS);
    if (m_colorSelect) {
        m_colorSelect->SetColorScheme(GetChannelColorScheme(m_descriptor->GetProfile()));
        m_colorSelect->SetSelection(m_descriptor->GetDisplayColorIndex());
    }
    m_colorOverride = m_descriptor->HasOverride(kPropDisplayColorIndex);
    UpdateUnitsLabel(m_unit);
    // One overridden limit is enough for manual mode. Limits that exist without an override are
    // still shown below, but the mode is then automatic and the edits are disabled.
    const bool manual = m_descriptor->HasOverride(kPropDisplayMin) || m_descriptor->HasOverride(kPropDisplayMax);
    float value = 0.0f;
    if (m_descriptor->GetFloatProperty(kPropDisplayMin, value)) ShowScaleValue(value, m_unit, decimals, m_minEdit);
    if (m_descriptor->GetFloatProperty(kPropDisplayMax, value)) ShowScaleValue(value, m_unit, decimals, m_maxEdit);
    if (m_autoScale) m_autoScale->SetCheck(!manual);
    if (m_manualScale) m_manualScale->SetCheck(manual);
    if (m_upSampleCombo)
        m_upSampleCombo->SelectItemData(reinterpret_cast<void*>(static_cast<INT_PTR>(m_descriptor->GetInterpolationMode())));
    m_upSampleOverride = m_descriptor->HasOverride(kPropInterpolationMode);

    // Climbs to the highest ancestor reachable through named parents. For an unnamed root holding
    // "Logger", which holds "Wheel", a channel in "Wheel" gets "Logger", because the climb stops
    // below the unnamed root.
    CChannelDescriptorBlock* block = m_descriptor->GetDescriptorBlock();
    while (block && block->GetParent() && !block->GetParent()->GetName().empty()) block = block->GetParent();
    if (block && m_sourceTypeEdit) m_sourceTypeEdit->SetText(block->GetName());

    // The rate and sample count come from the channel, not the descriptor, so they are left alone
    // when only a descriptor is given.
    if (!m_channel) return;
    if (m_sampleRateEdit) m_sampleRateEdit->SetText(CFloatText(static_cast<float>(m_channel->GetRate())).Format(3));
    IDataArray* array = nullptr;
    if (m_channel->GetStatus() == 0 && m_channel->GetDataArray(nullptr, &array) == 0 && array) {
        if (m_sampleCountEdit) m_sampleCountEdit->SetText(CIntText(static_cast<int>(array->GetCount())).Format());
        // The array reference obtained above must be released once the count has been read.
        array->Release();
    }
}

// Takes the value in SI and shows it in the given unit: 0.05 m appears as 50 in millimetres. With
// no unit, the SI number is shown as it is.
void CChannelDescriptorDialog::ShowScaleValue(float siValue, IUnit* unit, int decimals, CVxlFloatEdit* edit)
{
    if (!edit) return;
    edit->SetDecimalPlaces(CFloatText::ClampDecimals(decimals));
    edit->SetValue(unit ? unit->FromSI(siValue) : siValue);
}

// There are three outcomes: no unit gives the "no units" text, a unit with an empty display text
// gives a blank label, and otherwise the text appears in brackets.
void CChannelDescriptorDialog::UpdateUnitsLabel(IUnit* unit)
{
    if (!m_unitsLabel) return;
    tstring text;
    if (!unit) text = LoadResourceString(IDS_NO_UNITS);
    else if (!unit->GetDisplay().empty()) text = FormatResourceString(IDS_UNITS_IN_BRACKETS, unit->GetDisplay().c_str());
    m_unitsLabel->SetLabel(text.c_str());
}

int CChannelDescriptorDialog::ShownDecimals()
{
    return m_decimalsEdit ? CFloatText::ClampDecimals(m_decimalsEdit->GetValue()) : 0;
}

// Without a manual radio button the scale counts as automatic.
bool CChannelDescriptorDialog::IsManual()
{
    return m_manualScale && m_manualScale->GetCheck();
}

// Null means that no unit is selected or that there is no combo; callers then treat numbers as SI
// or leave the unit alone.
IUnit* CChannelDescriptorDialog::SelectedUnit()
{
    return m_unitCombo ? static_cast<IUnit*>(m_unitCombo->GetSelectedData()) : nullptr;
}

// Returns false for a missing control, an empty text or one that does not parse. Half-typed
// numbers are normal while the user edits, so the format exception is absorbed here.
bool CChannelDescriptorDialog::ReadEditValue(CVxlFloatEdit* edit, float& value)
{
    if (!edit || edit->GetText().empty()) return false;
    try {
        value = edit->GetValue();
        return true;
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
}

// Returns the limit in SI. In automatic mode, or when the text cannot be read, the descriptor's
// own limit is used, which needs no conversion. The descriptor must not be null; UpdateScaleValues
// checks that before calling.
float CChannelDescriptorDialog::ReadScaleValue(CVxlFloatEdit* edit, IUnit* unit)
{
    float value = 0.0f;
    if (!IsManual() || !ReadEditValue(edit, value))
        return edit == m_minEdit ? m_descriptor->GetDisplayMin() : m_descriptor->GetDisplayMax();
    return unit ? unit->ToSI(value) : value;
}

// Rewrites the limits after the unit or the number of decimals has changed. The text is read in
// the old unit and shown in the new one: 50 in millimetres becomes 0.05 in SI and then 5 in
// centimetres. When only the decimals changed, both units are the same and the numbers are merely
// formatted again.
void CChannelDescriptorDialog::UpdateScaleValues()
{
    IUnit* old = m_unit;
    IUnit* now = SelectedUnit();
    if (!old || !now || !m_descriptor) return;
    const int decimals = ShownDecimals();
    UpdateUnitsLabel(now);
    for (CVxlFloatEdit* edit : {m_minEdit, m_maxEdit}) {
        // An empty edit stays empty instead of being filled with the descriptor's limit.
        if (edit && !edit->GetText().empty()) ShowScaleValue(ReadScaleValue(edit, old), now, decimals, edit);
    }
    // Comes last, since the loop above still needs the old unit to interpret the texts.
    m_unit = now;
}

// The reset buttons follow the override flags, whereas the limit controls stay visible in both
// modes and are only disabled in automatic mode.
void CChannelDescriptorDialog::UpdateEnables()
{
    Show(m_unitReset, m_unitOverride);
    Show(m_decimalsReset, m_decimalsOverride);
    Show(m_colorReset, m_colorOverride);
    Show(m_upSampleReset, m_upSampleOverride);
    const bool manual = IsManual();
    for (CVxlWindow* window : std::initializer_list<CVxlWindow*>{m_minLabel, m_minEdit, m_maxLabel, m_maxEdit, m_unitsLabel})
        Enable(window, manual);
}

void CChannelDescriptorDialog::SetLabelFont(CVxlStatic* label, bool bold)
{
    SetLabelBold(label, bold);
}

// Most labels follow the override flags. The limit labels depend on whether their edit holds text,
// so they can be bold in automatic mode too.
void CChannelDescriptorDialog::UpdateLabelFonts()
{
    SetLabelFont(m_unitLabel, m_unitOverride);
    SetLabelFont(m_unitsLabel, m_unitOverride);
    SetLabelFont(m_decimalsLabel, m_decimalsOverride);
    SetLabelFont(m_colorLabel, m_colorOverride);
    SetLabelFont(m_upSampleLabel, m_upSampleOverride);
    SetLabelFont(m_minLabel, m_minEdit && !m_minEdit->GetText().empty());
    SetLabelFont(m_maxLabel, m_maxEdit && !m_maxEdit->GetText().empty());
}

// Automatic mode has nothing to check, because StoreScale then ignores the edits. In manual mode
// both limits must be readable and in ascending order; returning false refuses the changes.
bool CChannelDescriptorDialog::ValidateChanges()
{
    if (!IsManual()) return true;
    // Shows the warning, moves the focus to the edit at fault and supplies the false that the
    // checks return.
    auto refuse = [this](UINT message, CVxlFloatEdit* edit) {
        ::MessageBoxW(m_hWnd, LoadResourceString(message).c_str(), GetLabel(), MB_ICONWARNING);
        if (edit && edit->GetHwnd()) FocusControl(edit->GetHwnd());
        return false;
    };
    float minimum = 0.0f, maximum = 0.0f;
    if (!ReadEditValue(m_minEdit, minimum)) return refuse(IDS_SCALE_MIN_MISSING, m_minEdit);
    if (!ReadEditValue(m_maxEdit, maximum)) return refuse(IDS_SCALE_MAX_MISSING, m_maxEdit);
    // Equal limits are refused as well: 5 and 5 span no range. Written as a negation, the test
    // also refuses a NaN. Both numbers are in the same shown unit, so they need no conversion.
    if (!(maximum > minimum)) return refuse(IDS_SCALE_ORDER, m_minEdit);
    return true;
}

void CChannelDescriptorDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    StoreValues();
}

// Hands the current state of the controls to the descriptor without consulting the override flags.
// A control that is missing or has no selection leaves its property as it was.
void CChannelDescriptorDialog::StoreValues()
{
    if (!m_descriptor) return;
    if (m_decimalsEdit) m_descriptor->SetDisplayDPS(std::max(0, m_decimalsEdit->GetValue()));
    if (m_colorSelect) m_descriptor->SetDisplayColorIndex(m_colorSelect->GetSelection());
    // Mode 0 is a null entry datum: the selection tells whether one is chosen.
    if (m_upSampleCombo && m_upSampleCombo->GetHwnd() && m_upSampleCombo->GetCurSel() >= 0)
        m_descriptor->SetInterpolationMode(static_cast<int>(reinterpret_cast<INT_PTR>(m_upSampleCombo->GetSelectedData())));
    // The unit is stored by its symbol, not by the pointer held in the combo.
    if (IUnit* unit = SelectedUnit()) m_descriptor->SetDisplayUnitName(unit->GetSymbol());
    StoreScale();
}

void CChannelDescriptorDialog::StoreScale()
{
    if (!IsManual()) {
        // Automatic: the user's scale goes; the logged one, if any, stays.
        m_descriptor->RemoveOverride(kPropDisplayMin);
        m_descriptor->RemoveOverride(kPropDisplayMax);
        return;
    }
    IUnit* unit = SelectedUnit();
    const int decimals = ShownDecimals();
    // Pairs each edit with its property key and setter, so that one loop treats both limits alike.
    struct Limit {
        CVxlFloatEdit* edit;
        const char* key;
        void (CChannelDescriptor::*set)(float);
    };
    for (const Limit& limit : {Limit{m_minEdit, kPropDisplayMin, &CChannelDescriptor::SetDisplayMin},
                               Limit{m_maxEdit, kPropDisplayMax, &CChannelDescriptor::SetDisplayMax}}) {
        float shown = 0.0f;
        if (!ReadEditValue(limit.edit, shown)) continue;
        // A value shown as it was loaded is not written back: the text at
        // these decimal places is all the user saw of it.
        float stored = 0.0f;
        // The comparison applies only to a limit that is already overridden. One that merely comes
        // from the log is written even if its text is unchanged, so switching to manual turns the
        // shown limits into the user's own.
        if (m_descriptor->GetFloatProperty(limit.key, stored) && m_descriptor->HasOverride(limit.key)) {
            const float current = unit ? unit->FromSI(stored) : stored;
            // Comparing texts protects the hidden digits: a stored 0.123456 shown with 2 decimals
            // reads 0.12, the edit also gives 0.12, and the stored value is kept.
            if (CFloatText(current).Format(decimals) == CFloatText(shown).Format(decimals)) continue;
        }
        (m_descriptor->*limit.set)(unit ? unit->ToSI(shown) : shown);
    }
}

// The flag is set first because the label and button updates read it. The numbers are converted
// before the fonts are updated, since the limit labels depend on the edit texts.
int CChannelDescriptorDialog::OnUnitChanged(INT_PTR, INT_PTR, INT_PTR)
{
    m_unitOverride = true;
    UpdateScaleValues();
    UpdateLabelFonts();
    UpdateEnables();
    return 0;
}

// The unit has not changed here, so UpdateScaleValues only shows the limits again with the new
// number of decimals.
int CChannelDescriptorDialog::OnDecimalsChanged(INT_PTR, INT_PTR, INT_PTR)
{
    m_decimalsOverride = true;
    UpdateScaleValues();
    UpdateLabelFonts();
    UpdateEnables();
    return 0;
}

// Colour has no effect on the numbers, so only the label and the reset button need updating.
int CChannelDescriptorDialog::OnColorChanged(INT_PTR, INT_PTR, INT_PTR)
{
    m_colorOverride = true;
    UpdateLabelFonts();
    UpdateEnables();
    return 0;
}

int CChannelDescriptorDialog::OnUpSampleChanged(INT_PTR, INT_PTR, INT_PTR)
{
    m_upSampleOverride = true;
    UpdateLabelFonts();
    UpdateEnables();
    return 0;
}

// Switching mode keeps the typed limits in the edits; what becomes of them is decided in
// StoreScale when the changes are applied.
int CChannelDescriptorDialog::OnScaleModeClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateLabelFonts();
    UpdateEnables();
    return 0;
}

// Updating only the fonts also matters for edits filled by ShowScaleValue: their change events do
// not lead back into UpdateScaleValues.
int CChannelDescriptorDialog::OnScaleValueChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateLabelFonts();
    return 0;
}

// The override is removed before GetUnit is asked, so the combo gets the unit that applies without
// it. m_unit still holds the previous unit at that point, which lets UpdateScaleValues convert the
// shown limits.
int CChannelDescriptorDialog::OnUnitReset(INT_PTR, INT_PTR, INT_PTR)
{
    m_descriptor->RemoveOverride(kPropDisplayUnit);
    if (m_unitCombo) m_unitCombo->SelectItemData(m_descriptor->GetUnit());
    // Cleared after the selection, because OnUnitChanged would set it again if selecting an item
    // raised the change event.
    m_unitOverride = false;
    UpdateScaleValues();
    UpdateLabelFonts();
    UpdateEnables();
    // UpdateEnables has just hidden the button that was clicked, so the focus moves to the control
    // it belongs to.
    if (m_unitCombo && m_unitCombo->GetHwnd()) FocusControl(m_unitCombo->GetHwnd());
    return 0;
}

// Follows the same order as OnUnitReset: remove the override, show the value that then applies,
// clear the flag, and only then format the limits with those decimals.
int CChannelDescriptorDialog::OnDecimalsReset(INT_PTR, INT_PTR, INT_PTR)
{
    m_descriptor->RemoveOverride(kPropDisplayDPS);
    if (m_decimalsEdit) m_decimalsEdit->SetValue(CFloatText::ClampDecimals(m_descriptor->GetDisplayDPS()));
    m_decimalsOverride = false;
    UpdateScaleValues();
    UpdateLabelFonts();
    UpdateEnables();
    if (m_decimalsEdit && m_decimalsEdit->GetHwnd()) FocusControl(m_decimalsEdit->GetHwnd());
    return 0;
}

// The picker is reloaded after the removal and so shows the colour that applies without the
// override.
int CChannelDescriptorDialog::OnColorReset(INT_PTR, INT_PTR, INT_PTR)
{
    m_descriptor->RemoveOverride(kPropDisplayColorIndex);
    if (m_colorSelect) m_colorSelect->SetSelection(m_descriptor->GetDisplayColorIndex());
    m_colorOverride = false;
    UpdateLabelFonts();
    UpdateEnables();
    if (m_colorSelect && m_colorSelect->GetHwnd()) FocusControl(m_colorSelect->GetHwnd());
    return 0;
}

// The flag is cleared after the selection for the same reason as in OnUnitReset.
int CChannelDescriptorDialog::OnUpSampleReset(INT_PTR, INT_PTR, INT_PTR)
{
    m_descriptor->RemoveOverride(kPropInterpolationMode);
    if (m_upSampleCombo)
        m_upSampleCombo->SelectItemData(reinterpret_cast<void*>(static_cast<INT_PTR>(m_descriptor->GetInterpolationMode())));
    m_upSampleOverride = false;
    UpdateLabelFonts();
    UpdateEnables();
    if (m_upSampleCombo && m_upSampleCombo->GetHwnd()) FocusControl(m_upSampleCombo->GetHwnd());
    return 0;
}
