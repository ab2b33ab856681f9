/*
 * Edits a lookup table over one or two axes, together with the name, rate and display settings of
 * its result channel. SetTableData fills members, OnInitDialog shows them in the controls and the
 * grid, ValidateChanges checks the controls, and ApplyChanges reads them back into the members for
 * GetTableData to hand out. Unit symbols are the exception: the unit boxes' handlers write them at
 * once, because the grid's header cells show them. A template adapter at the end wraps the
 * one-axis and two-axis forms behind a common editor interface.
 */
#include "analysis/maths/MathTableDialog.h"


#include "../res/MathsStrings.h"
#include "analysis/maths/ResultChannelSettings.h"
#include "channels/ChannelColors.h"
#include "channels/controls/ChannelEditText.h"
#include "core/ResourceModules.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "mathlang/constants/MathBlock.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlGrid.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"
#include "ui/units/UnitsCombo.h"

namespace {

constexpr int kHelpId = 61;
constexpr int kMaxDecimals = 8;
constexpr int kDefaultDecimals = 2;

// Null when the layout has no control of that name or it is of another type, so a result must be
// tested before use.
template <class T>
T* Find(CMathTableDialog* dialog, const char* name)
{
    return dynamic_cast<T*>(dialog->FindControl(name));
}

} // namespace

CMathTableDialog::CMathTableDialog(CMathBlock* block, const char* componentName)
    : CVxlLayoutDialog(L"mathtabledlg.ui"), m_block(block)
{
    m_allowResize.Assign(true);
    m_defaultCX.Assign(640);
    m_defaultCY.Assign(480);
    m_componentName.Assign(std::string(componentName));
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_MATHS_TABLE_CAPTION).c_str());
    SetActionHandler(this);
    // The control pointers come first, since ConnectEvents and the defaults below use them and
    // skip what is null.
    FindControls();
    CreateActions();
    ConnectEvents();
    if (m_dps) {
        m_dps->SetRange(0, kMaxDecimals);
        m_dps->SetValue(kDefaultDecimals);
    }
    if (m_grid) {
        // The size a new table opens with. FillGrid widens it for a larger table but doesn't
        // narrow it, and cuts the form with one axis to two rows.
        m_grid->SetRowCount(kNewGridSize);
        m_grid->SetColumnCount(kNewGridSize);
    }
}

CMathTableDialog::~CMathTableDialog() = default;

void CMathTableDialog::FindControls()
{
    m_nameEdit = Find<CVxlEdit>(this, "Name");
    m_qty = Find<CQtyCombo>(this, "Qty");
    m_rateCombo = Find<CVxlComboBox>(this, "Rate");
    m_unit = Find<CUnitCombo>(this, "Unit");
    m_dps = Find<CVxlIntSpinEdit>(this, "DPS");
    m_color = Find<CChannelColorSelectCtrl>(this, "Color");
    m_xChannel = Find<CChannelEditText>(this, "XChannel");
    m_xUnit = Find<CUnitsCombo>(this, "XUnit");
    m_yChannel = Find<CChannelEditText>(this, "YChannel");
    m_yUnit = Find<CUnitsCombo>(this, "YUnit");
    m_tableUnit = Find<CUnitsCombo>(this, "TableUnit");
    m_interpolateBox = Find<CVxlCheckBox>(this, "TableInterpolate");
    m_grid = Find<CVxlGrid>(this, "Table");
    m_yAxisGroup = Find<CVxlGroupBox>(this, "YAxis");
}

void CMathTableDialog::CreateActions()
{
    const struct {
        int id;
        int label;
    } actions[] = {{kInsertColumn, IDS_MATHS_TABLE_INSERT_COLUMN}, {kInsertRow, IDS_MATHS_TABLE_INSERT_ROW},
                   {kDeleteColumn, IDS_MATHS_TABLE_DELETE_COLUMN}, {kDeleteRow, IDS_MATHS_TABLE_DELETE_ROW},
                   {kCopy, IDS_MATHS_TABLE_COPY},                  {kPaste, IDS_MATHS_TABLE_PASTE}};
    for (const auto& entry : actions) {
        CVxlAction* action = GetActions()->AddAction(entry.id, -1, 0);
        action->SetLabelId(entry.label);
        // The menu items and the shortcut keys run the same actions, and OnAction tells them apart
        // by id.
        action->OnExecute.SetOwned(MakeActionEvent(this, &CMathTableDialog::OnAction));
    }
    GetActions()->FindAction(kCopy)->SetKey('c');
    GetActions()->FindAction(kCopy)->SetModifiers(CVxlAction::kControl);
    GetActions()->FindAction(kPaste)->SetKey('v');
    GetActions()->FindAction(kPaste)->SetModifiers(CVxlAction::kControl);
}

// Skips controls the layout lacks. The handlers that set a unit box from code also call its
// handler themselves, so they don't depend on SetUnit raising an event.
void CMathTableDialog::ConnectEvents()
{
    if (m_qty) m_qty->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnQuantityChanged));
    if (m_tableUnit) m_tableUnit->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnTableUnitChanged));
    if (m_xUnit) m_xUnit->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnXUnitChanged));
    if (m_yUnit) m_yUnit->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnYUnitChanged));
    if (m_xChannel) m_xChannel->ChangedEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnXChannelChanged));
    if (m_yChannel) m_yChannel->ChangedEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnYChannelChanged));
    if (m_grid) {
        m_grid->EndEditEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnEndEdit));
        m_grid->RClickEvent.AppendHandler(MakeEventHandler(this, &CMathTableDialog::OnRightClick));
    }
}

IUnit* CMathTableDialog::FindUnit(const std::string& symbol) const
{
    IQuantityMgr* units = m_block ? m_block->GetQuantityMgr() : nullptr;
    return units ? units->FindUnit(symbol) : nullptr;
}

tstring CMathTableDialog::UnitText(const std::string& symbol) const
{
    IUnit* unit = FindUnit(symbol);
    // A symbol the quantity manager doesn't know is shown as it stands, so a header cell still
    // names it.
    return unit ? unit->GetDisplay() : FromUtf8(symbol);
}

// Data in and out

void CMathTableDialog::SetTableData(const CMathTable2DData& data)
{
    m_x = {data.x.breakpoints, data.x.channel};
    m_xSymbol = data.x.unit;
    // Drops a Y axis left from earlier data; with one axis the values form a single row along X.
    m_y = {};
    m_values = data.values;
    m_tableSymbol = data.outputUnit;
}

void CMathTableDialog::SetTableData(const CMathTable3DData& data)
{
    m_x = {data.x.breakpoints, data.x.channel};
    m_xSymbol = data.x.unit;
    m_y = {data.y.breakpoints, data.y.channel};
    m_ySymbol = data.y.unit;
    // Stored row by row with X running fastest: with 3 X breakpoints, index 4 is the second Y and
    // the second X.
    m_values = data.values;
    m_tableSymbol = data.outputUnit;
}

// Answers from the members, so numbers typed in the grid appear here after ApplyChanges has run,
// not before.
void CMathTableDialog::GetTableData(CMathTable2DData& data)
{
    data.x = {m_x.breakpoints, m_x.channel, m_xSymbol};
    data.values = m_values;
    data.outputUnit = m_tableSymbol;
}

void CMathTableDialog::GetTableData(CMathTable3DData& data)
{
    data.x = {m_x.breakpoints, m_x.channel, m_xSymbol};
    data.y = {m_y.breakpoints, m_y.channel, m_ySymbol};
    data.values = m_values;
    data.outputUnit = m_tableSymbol;
}

// Initialisation

bool CMathTableDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_nameEdit) m_nameEdit->SetText(m_name);
    if (m_interpolateBox) m_interpolateBox->SetCheck(m_interpolate);
    FillRateCombo(m_rateCombo, m_rate);
    // The result channel's quantity and unit go in first; ShowUnits then replaces them if the
    // table is in another quantity.
    ShowDisplaySettings();
    ShowUnits();
    FillGrid();
    for (const char* label : {"YChannelLabel", "YUnitLabel"})
        if (auto* window = Find<CVxlStatic>(this, label)) window->SetEnabled(IsThreeD());
    if (!m_nameEdit || !m_nameEdit->GetHwnd()) return false;
    FocusControl(m_nameEdit->GetHwnd());
    return true;
}

void CMathTableDialog::ShowDisplaySettings()
{
    CChannelProfile* profile = m_block ? m_block->GetProfile() : nullptr;
    IQuantityMgr* units = m_block ? m_block->GetQuantityMgr() : nullptr;
    if (m_qty) m_qty->SetQuantityMgr(units);
    if (m_color) {
        m_color->SetColorScheme(GetChannelColorScheme(profile));
        m_color->SetSelection(0);
    }
    CChannelDescriptor* descriptor = FindResultDescriptor(m_block, CQualifiedName(m_name.c_str()));
    // Without a descriptor for the name, as for a new table, the boxes start from the unit the
    // manager finds for an empty symbol, and decimals and colour keep their defaults.
    IUnit* unit = descriptor ? descriptor->GetUnit() : (units ? units->FindUnit(std::string()) : nullptr);
    IQuantity* quantity = descriptor ? descriptor->GetQuantity() : (unit ? unit->GetQuantity() : nullptr);
    if (m_qty) m_qty->SetQuantity(quantity);
    if (m_unit) {
        m_unit->SetQuantity(quantity);
        m_unit->SetUnit(unit);
    }
    if (!descriptor) return;
    if (m_dps) m_dps->SetValue(descriptor->GetDisplayDPS());
    if (m_color) m_color->SetSelection(descriptor->GetDisplayColorIndex());
    ShowOverriddenLabels(descriptor, Find<CVxlStatic>(this, "UnitLabel"), Find<CVxlStatic>(this, "DPSLabel"),
                         Find<CVxlStatic>(this, "ColorLabel"));
}

void CMathTableDialog::ShowUnits()
{
    CChannelProfile* profile = m_block ? m_block->GetProfile() : nullptr;
    IQuantityMgr* units = m_block ? m_block->GetQuantityMgr() : nullptr;
    const struct {
        CChannelEditText* channel;
        CUnitsCombo* unit;
        const Axis& axis;
        const std::string& symbol;
    } axes[] = {{m_xChannel, m_xUnit, m_x, m_xSymbol}, {m_yChannel, m_yUnit, m_y, m_ySymbol}};
    for (const auto& axis : axes) {
        if (axis.channel) {
            axis.channel->SetChannelProfile(profile);
            axis.channel->SetChannelName(axis.axis.channel);
        }
        if (axis.unit) {
            axis.unit->SetQuantityMgr(units);
            axis.unit->SetUnit(FindUnit(axis.symbol));
        }
    }
    if (m_tableUnit) {
        m_tableUnit->SetQuantityMgr(units);
        m_tableUnit->SetUnit(FindUnit(m_tableSymbol));
    }
    // The output shows in the table's quantity.
    IUnit* table = FindUnit(m_tableSymbol);
    IQuantity* quantity = table ? table->GetQuantity() : nullptr;
    // Within one quantity the result keeps its own unit, say km/h over a table in m/s. A table in
    // another quantity brings its own unit along, and a symbol that isn't found changes nothing.
    if (quantity && m_qty && quantity != m_qty->GetQuantity()) {
        m_qty->SetQuantity(quantity);
        if (m_unit) {
            m_unit->SetQuantity(quantity);
            m_unit->SetUnit(table);
        }
    }
}

// Validation

bool CMathTableDialog::Refuse(unsigned textId, HWND focus)
{
    ::MessageBoxW(m_hWnd, LoadResourceString(textId).c_str(), LoadResourceString(IDS_MATHS_TABLE_VALIDATION_CAPTION).c_str(),
                  MB_ICONERROR | MB_OK);
    // The focus moves after the message box has closed, so it lands on the refused field and isn't
    // taken back by the box. The constant false lets callers return this call directly.
    if (focus) FocusControl(focus);
    return false;
}

// Checks the name, the X channel and axis, the Y channel and axis, and then the values, and stops
// at the first refusal, so one message shows at a time.
bool CMathTableDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    auto boxOf = [](CChannelEditText* channel) { return channel && channel->GetBox() ? channel->GetBox()->GetHwnd() : nullptr; };
    if (!m_nameEdit || m_nameEdit->GetText().empty())
        return Refuse(IDS_MATHS_TABLE_NAME_MISSING, m_nameEdit ? m_nameEdit->GetHwnd() : nullptr);
    if (!m_xChannel || !m_xChannel->GetChannelName().IsValid()) return Refuse(IDS_MATHS_TABLE_X_MISSING, boxOf(m_xChannel));
    // CheckAxis looks at just the cells counted here, so the counts must match the current
    // headers. An axis without breakpoints has count 0 and passes.
    Recount();
    HWND grid = m_grid ? m_grid->GetHwnd() : nullptr;
    if (m_grid && !CheckAxis(true, m_xCount)) return Refuse(IDS_MATHS_TABLE_AXIS_INVALID, grid);
    if (IsThreeD()) {
        if (!m_yChannel || !m_yChannel->GetChannelName().IsValid())
            return Refuse(IDS_MATHS_TABLE_Y_MISSING, boxOf(m_yChannel));
        if (m_grid && !CheckAxis(false, m_yCount)) return Refuse(IDS_MATHS_TABLE_AXIS_INVALID, grid);
    }
    if (m_grid && !CheckValues()) return Refuse(IDS_MATHS_TABLE_DATA_INVALID, grid);
    return true;
}

// Expects ValidateChanges to have passed, since ReadGrid takes the cells as numbers without
// reporting bad text.
void CMathTableDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (m_nameEdit) m_name = m_nameEdit->GetText();
    if (m_interpolateBox) m_interpolate = m_interpolateBox->GetCheck();
    m_rate = GetSelectedRate(m_rateCombo);
    if (m_xChannel) m_x.channel = m_xChannel->GetChannelName();
    if (m_yChannel && IsThreeD()) m_y.channel = m_yChannel->GetChannelName();
    ReadGrid();
    IUnit* shown = m_unit ? m_unit->GetUnit() : nullptr;
    // The name was read above, so the descriptor found or created here belongs to the new name,
    // not the one the dialog opened with.
    WriteDisplaySettings(FindOrCreateResultDescriptor(m_block, CQualifiedName(m_name.c_str())),
                         shown ? shown->GetSymbol() : std::string(), m_dps ? m_dps->GetValue() : kDefaultDecimals,
                         m_color ? m_color->GetSelection() : 0);
}

// Reactions

int CMathTableDialog::OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR)
{
    IQuantity* quantity = m_qty ? m_qty->GetQuantity() : nullptr;
    // Looks up the unit that bears the quantity's own symbol. Both the result and the table switch
    // to it; numbers already in the grid aren't converted.
    IUnit* base = quantity ? quantity->FindUnit(quantity->GetSymbol()) : nullptr;
    if (m_unit) {
        m_unit->SetQuantity(quantity);
        m_unit->SetUnit(base);
    }
    if (m_tableUnit) m_tableUnit->SetUnit(base);
    return OnTableUnitChanged(0, 0, 0);
}

// Relabels the table: the numbers in the cells stay as typed and now count in the new unit. A box
// without a unit keeps the old symbol.
int CMathTableDialog::OnTableUnitChanged(INT_PTR, INT_PTR, INT_PTR)
{
    IUnit* unit = m_tableUnit ? m_tableUnit->GetUnit() : nullptr;
    if (unit) m_tableSymbol = unit->GetSymbol();
    WriteHeaderCell();
    if (m_grid && m_grid->GetHwnd()) ::InvalidateRect(m_grid->GetHwnd(), nullptr, TRUE);
    return 0;
}

int CMathTableDialog::OnXUnitChanged(INT_PTR, INT_PTR, INT_PTR)
{
    IUnit* unit = m_xUnit ? m_xUnit->GetUnit() : nullptr;
    if (unit) m_xSymbol = unit->GetSymbol();
    WriteHeaderCell();
    if (m_grid && m_grid->GetHwnd()) ::InvalidateRect(m_grid->GetHwnd(), nullptr, TRUE);
    return 0;
}

int CMathTableDialog::OnYUnitChanged(INT_PTR, INT_PTR, INT_PTR)
{
    IUnit* unit = m_yUnit ? m_yUnit->GetUnit() : nullptr;
    if (unit) m_ySymbol = unit->GetSymbol();
    if (IsThreeD()) WriteHeaderCell();
    if (m_grid && m_grid->GetHwnd()) ::InvalidateRect(m_grid->GetHwnd(), nullptr, TRUE);
    return 0;
}

namespace {

// The chosen channel's display unit in the axis's units box.
void FollowChannel(CChannelEditText* channel, CUnitsCombo* units)
{
    CChannel* chosen = channel ? channel->GetChannel() : nullptr;
    CChannelDescriptor* descriptor = chosen ? chosen->GetDescriptor() : nullptr;
    // A name that resolves to no channel, or to one without a descriptor, leaves the units box
    // alone, so the last unit stays.
    if (descriptor && units) units->SetUnit(descriptor->GetUnit());
}

} // namespace

int CMathTableDialog::OnXChannelChanged(INT_PTR, INT_PTR, INT_PTR)
{
    FollowChannel(m_xChannel, m_xUnit);
    return OnXUnitChanged(0, 0, 0);
}

int CMathTableDialog::OnYChannelChanged(INT_PTR, INT_PTR, INT_PTR)
{
    FollowChannel(m_yChannel, m_yUnit);
    return OnYUnitChanged(0, 0, 0);
}

// The forms

CMath2DTableDialog::CMath2DTableDialog(CMathBlock* block) : CMathTableDialog(block, "Math2DTableDialog")
{
    // Taken out of the layout but still alive: the pointer is kept, since the destructor has to
    // give the group back.
    if (m_yAxisGroup) GetContentPanel()->RemoveChild(m_yAxisGroup);
}

// This body runs before the base class is torn down, so the content panel is still there to take
// the group.
CMath2DTableDialog::~CMath2DTableDialog()
{
    // Back in the layout, which destroys it with the others.
    if (m_yAxisGroup) GetContentPanel()->AddChild(m_yAxisGroup);
}

// The editor the tables' Edit runs

namespace {

// Adapts one dialog class to the editor interface. The dialog is a member, so its state outlives
// DoModal and the caller can read the results afterwards. Table data of the other shape is ignored
// without a report: a getter then leaves the caller's struct unchanged.
template <class Dialog>
class CTableEditor final : public IMathTableEditor {
public:
    explicit CTableEditor(CMathBlock* block) : m_dialog(block) {}
    void SetTableName(const tstring& name) override { m_dialog.SetName(name); }
    tstring GetTableName() override { return m_dialog.GetName(); }
    void SetInterpolate(bool interpolate) override { m_dialog.SetInterpolate(interpolate); }
    bool GetInterpolate() override { return m_dialog.GetInterpolate(); }
    void SetRate(int rate) override { m_dialog.SetRate(rate); }
    int GetRate() override { return m_dialog.GetRate(); }
    void SetTableData(const CMathTable2DData& data) override { Set(data, false); }
    void GetTableData(CMathTable2DData& data) override { Get(data, false); }
    void SetTableData(const CMathTable3DData& data) override { Set(data, true); }
    void GetTableData(CMathTable3DData& data) override { Get(data, true); }
    INT_PTR DoModal(HWND parent) override { return m_dialog.DoModal(parent); }

private:
    template <class Data>
    void Set(const Data& data, bool threeD)
    {
        if (m_dialog.IsThreeD() == threeD) m_dialog.SetTableData(data);
    }
    template <class Data>
    void Get(Data& data, bool threeD)
    {
        if (m_dialog.IsThreeD() == threeD) m_dialog.GetTableData(data);
    }

    Dialog m_dialog;
};

// The axes count inputs: one gives the 2D form, two the 3D form, since the output makes up the
// last dimension. Another count gives null, which the caller has to expect.
std::unique_ptr<IMathTableEditor> MakeTableEditor(CMathBlock* block, int axes)
{
    if (axes == 1) return std::make_unique<CTableEditor<CMath2DTableDialog>>(block);
    if (axes == 2) return std::make_unique<CTableEditor<CMath3DTableDialog>>(block);
    return nullptr;
}

} // namespace

void CMathTableDialog::InstallEditorFactory()
{
    SetMathTableEditorFactory(&MakeTableEditor);
}
