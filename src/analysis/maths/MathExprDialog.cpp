/*
 * Edits a math expression together with the unit, the sample rate and the display settings of its
 * result channel. The constructor copies the item into members and connects the controls,
 * OnInitDialog fills the controls, and the handlers carry changes of quantity and unit back.
 * ValidateChanges refuses an incomplete or faulty expression; ApplyChanges then completes the
 * script with units, reads the remaining controls and writes the result's descriptor. StoreInItem
 * comes last and passes the members to the item, either from Apply or after the dialog has ended
 * with OK.
 */
#include "analysis/maths/MathExprDialog.h"

#include "../res/MathsStrings.h"
#include "analysis/maths/ExpressionEdit.h"
#include "analysis/maths/FuncListView.h"
#include "analysis/maths/MathConstantsLVBuilder.h"
#include "analysis/maths/ResultChannelSettings.h"
#include "channels/ChannelColors.h"
#include "channels/views/ChannelView.h"
#include "core/ResourceModules.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "data/DataSource.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/items/IEditMathContext.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/syntax/MathNode.h"
#include "platform/RegKey.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"

namespace {

constexpr int kHelpId = 56;
// The mode is a set of bits: 3 stands for both an apply button and a name that cannot be edited.
constexpr int kApplyMode = 1;
constexpr int kFixedChannelMode = 2;
constexpr int kApplyColumn = 2;
constexpr int kDefaultDecimals = 2;
constexpr int kMaxDecimals = 8;
constexpr int kListSize = 50;
constexpr int kListMode = 1;
constexpr int kWithFurtherBlocks = 3;
constexpr const wchar_t* kSplitterValue = L"SplitterPos";

// The colour of the next new expression, for this process: successive new
// expressions get successive colours of the scheme.
int g_nextColour = 0;

// Gives null when the layout has no control of that name or one of another class, so each pointer
// found this way has to be tested before use.
template <class T>
T* Find(CMathExprDialog* dialog, const char* name)
{
    return dynamic_cast<T*>(dialog->FindControl(name));
}

} // namespace

// The two classes of the layout that the framework does not know.
class CMathExprDialog::CComponentFactory final : public IComponentFactory {
public:
    // The factory ends its own life here and so has to be created with new.
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        if (className == "CFuncListView") return new CFuncListView;
        if (className == "CExpressionEdit") return new CExpressionEdit;
        return nullptr;
    }
};

CMathExprDialog::CMathExprDialog(CMathExpression* item, CMathBlock* block, IEditMathContext* context)
    : CVxlLayoutDialog(L"mathexprdlg.ui", new CComponentFactory), m_item(item), m_context(context), m_block(block)
{
    m_componentName.Assign(std::string("MathExpressionDialog"));
    m_allowResize.Assign(true);
    m_defaultCX.Assign(640);
    m_defaultCY.Assign(560);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_MATHS_EXPR_CAPTION).c_str());
    SetActionHandler(this);
    // Without an item the members keep their initial values, and the dialog starts as one for a
    // new expression.
    if (m_item) {
        m_channelName = m_item->GetName();
        m_script = m_item->GetScript();
        m_rate = m_item->GetFixedSampleRate();
        m_unitSymbol = m_item->GetUnit();
        m_itemFlags = m_item->GetFlags();
        IQuantityMgr* units = m_block ? m_block->GetQuantityMgr() : nullptr;
        // The item holds the unit as a symbol. The unit object and its quantity are looked up from
        // it and are null for an unknown symbol or a missing block, while m_unitSymbol keeps the
        // text.
        m_unit = units ? units->FindUnit(m_unitSymbol) : nullptr;
        m_quantity = m_unit ? m_unit->GetQuantity() : nullptr;
    }
    // The controls have to be found before ConnectEvents runs, because it skips each pointer that
    // is still null.
    FindControls();
    CreateOperatorActions();
    ConnectEvents();
    const int mode = m_context ? m_context->GetMode() : 0;
    if (m_nameEdit) {
        m_nameEdit->m_autoHScroll.Assign(false);
        if (mode & kFixedChannelMode) m_nameEdit->SetEnabled(false);
    }
    if (mode & kApplyMode) {
        m_apply = GetButtonPanel().AddButton(kApplyButtonId, IDS_MATHS_APPLY, kApplyColumn);
        m_apply->ClickEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnApplyClicked));
    }
}

CMathExprDialog::~CMathExprDialog() = default;

void CMathExprDialog::FindControls()
{
    m_nameEdit = Find<CVxlEdit>(this, "NameEdit");
    m_qtyCombo = Find<CQtyCombo>(this, "QtyCombo");
    m_rateCombo = Find<CVxlComboBox>(this, "RateCombo");
    m_displayUnit = Find<CUnitCombo>(this, "DisplayUnitCombo");
    m_dpsEdit = Find<CVxlIntSpinEdit>(this, "DisplayDPSEdit");
    m_color = Find<CChannelColorSelectCtrl>(this, "DisplayColor");
    m_splitter = Find<CVxlHSplitterPanel>(this, "HSplitter");
    m_unitCombo = Find<CUnitCombo>(this, "UnitCombo");
    m_scriptEdit = Find<CExpressionEdit>(this, "ScriptEdit");
    m_status = Find<CVxlEdit>(this, "ScriptStatusEdit");
    m_toolBar = Find<CVxlToolBar>(this, "OpToolBar");
    m_channels = Find<CChannelView>(this, "Channels");
    m_functions = Find<CFuncListView>(this, "Functions");
    m_constants = Find<CVxlListView>(this, "Constants");
    if (m_status) m_status->m_tabStop.Assign(false);
    // The three pointers differ in type, so the list names their common base class explicitly.
    for (CVxlWindow* list : std::initializer_list<CVxlWindow*>{m_channels, m_functions, m_constants}) {
        if (!list) continue;
        list->m_defaultCX.Assign(kListSize);
        list->m_defaultCY.Assign(kListSize);
    }
    if (m_channels) m_channels->SetDefaultButton(Find<CVxlButton>(this, "AddChanToExprButton"));
    if (m_constants) {
        // FillConstants stores a pointer to the constant with each row, which a list in owner-data
        // mode would not keep.
        m_constants->m_ownerData.Assign(false);
        m_constants->m_showColumns.Assign(true);
    }
}

CVxlStatic* CMathExprDialog::GetLabel(const char* name)
{
    return Find<CVxlStatic>(this, name);
}

HWND CMathExprDialog::ScriptHwnd() const
{
    return m_scriptEdit ? m_scriptEdit->GetHwnd() : nullptr;
}

void CMathExprDialog::ConnectEvents()
{
    // The edit's ChangedEvent is not connected here but at the end of OnInitDialog, after the
    // first text has been set.
    if (m_scriptEdit) {
        m_scriptEdit->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnSelectionChanged));
    }
    if (m_qtyCombo) m_qtyCombo->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnQuantityChanged));
    if (m_unitCombo) m_unitCombo->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnUnitChanged));
    if (m_nameEdit) m_nameEdit->CharEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnNameChar));
    if (m_channels)
        m_channels->ChannelActivatedEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnChannelActivated));
    const struct {
        const char* name;
        int (CMathExprDialog::*handler)(INT_PTR, INT_PTR, INT_PTR);
    } buttons[] = {{"AddChanToExprButton", &CMathExprDialog::OnInsertChannelClicked},
                   {"AddFuncToExprButton", &CMathExprDialog::OnInsertFunctionClicked},
                   {"AddConstToExprButton", &CMathExprDialog::OnInsertConstantClicked}};
    // A button that the layout does not contain is passed over.
    for (const auto& button : buttons)
        if (auto* found = Find<CVxlButton>(this, button.name)) found->ClickEvent.AppendHandler(MakeEventHandler(this, button.handler));
    // A row activated (double click or Enter) inserts it.
    if (m_functions) m_functions->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnInsertFunctionClicked));
    if (m_constants) m_constants->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnInsertConstantClicked));
}

bool CMathExprDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    CreateToolBar();
    CChannelProfile* profile = m_block ? m_block->GetProfile() : nullptr;
    if (m_scriptEdit) m_scriptEdit->SetProfile(profile);
    tstring name;
    m_channelName.GetName(name);
    if (m_nameEdit) m_nameEdit->SetText(name);
    if (m_qtyCombo) {
        m_qtyCombo->SetQuantityMgr(profile ? profile->GetQuantityMgr() : nullptr);
        m_qtyCombo->SetQuantity(m_quantity);
    }
    FillRateCombo(m_rateCombo, m_rate);
    FillConstants();
    if (m_functions) {
        m_functions->FillFunctions();
        // A first row is selected so that the insert button has a function to work on from the
        // start.
        if (m_functions->GetItemCount() > 0) m_functions->SelectItem(0);
    }
    ShowChannels();
    if (m_unitCombo) {
        m_unitCombo->SetQuantity(m_quantity);
        m_unitCombo->SetUnit(m_unit);
    }
    ShowDisplaySettings();
    ParseAndCheck();
    // The selection handler is already connected when the text is set, so the flag marks this
    // change as the dialog's own and not the user's.
    m_updating = true;
    if (m_scriptEdit) m_scriptEdit->SetScriptText(m_script);
    m_updating = false;
    Highlight();
    UpdateUnitsAction();
    // Connected this late, the handler does not take the initial text for an edit by the user.
    if (m_scriptEdit) m_scriptEdit->ChangedEvent.AppendHandler(MakeEventHandler(this, &CMathExprDialog::OnTextChanged));
    // A negative position means that none was loaded, and the splitter then stays where the layout
    // put it.
    if (m_splitter && m_splitterPos >= 0) m_splitter->SetPosition(m_splitterPos);
    // An existing script gets the focus; with an empty one the name is the first thing to enter.
    HWND focus = !m_script.empty() ? ScriptHwnd() : (m_nameEdit ? m_nameEdit->GetHwnd() : nullptr);
    if (!focus) return false;
    FocusControl(focus);
    return true;
}

void CMathExprDialog::FillConstants()
{
    if (!m_constants || !m_constants->GetHwnd()) return;
    CVxlListViewColumns* columns = m_constants->GetColumns();
    // The columns are added once, so the list can be filled again without doubling them.
    if (columns->GetCount() == 0) {
        columns->BeginUpdate();
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_MATHS_COLUMN_NAME), CVxlListViewColumn::kFitHeader, 0));
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_MATHS_COLUMN_VALUE), CVxlListViewColumn::kFitHeader, 0));
        columns->EndUpdate();
    }
    {
        // The inner block ends the builder before the first row is selected: its destructor is
        // what fits the columns and turns redrawing on again. Without a math block the list is
        // still cleared.
        CMathConstantsLVBuilder builder(m_constants);
        if (m_block) m_block->GetConstants().Accept(&builder);
    }
    if (m_constants->GetItemCount() > 0) m_constants->SelectItem(0);
}

void CMathExprDialog::ShowChannels()
{
    if (!m_channels) return;
    CChannelProfile* profile = m_block ? m_block->GetProfile() : nullptr;
    CDataSource* source = profile ? profile->GetActiveDataSource() : nullptr;
    m_channels->SetViewMode(kListMode);
    m_channels->SetOptions(kWithFurtherBlocks);
    // Without a profile or an active data source the view gets a null layer.
    m_channels->SetDataLayer(source ? source->GetLayer(tstring()) : nullptr);
}

void CMathExprDialog::ShowDisplaySettings()
{
    CChannelDescriptor* descriptor = FindResultDescriptor(m_block, m_channelName);
    CChannelProfile* profile = m_block ? m_block->GetProfile() : nullptr;
    if (m_displayUnit) m_displayUnit->SetQuantity(m_quantity);
    if (m_dpsEdit) m_dpsEdit->SetRange(0, kMaxDecimals);
    // Without a descriptor for the result, the settings start from the expression's unit, two
    // decimals and the next colour.
    if (!descriptor) {
        if (m_displayUnit) m_displayUnit->SetUnit(m_unit);
        if (m_dpsEdit) m_dpsEdit->SetValue(kDefaultDecimals);
        CColorScheme* scheme = GetChannelColorScheme(profile);
        if (m_color && scheme) {
            m_color->SetColorScheme(scheme);
            m_color->SetSelection(g_nextColour);
            const int count = scheme->GetEntryCount();
            // With 8 entries colour 7 is followed by 0; an empty scheme gives 0 and avoids a
            // division by zero. The colour advances when it is shown, so a cancelled dialog uses
            // one up too.
            g_nextColour = count > 0 ? (g_nextColour + 1) % count : 0;
        }
        return;
    }
    if (m_displayUnit) {
        IUnit* shown = descriptor->GetUnit();
        // The descriptor's unit is kept only if it fits the expression's quantity: for a speed in
        // m/s a descriptor in km/h stays, but one in °C gives way to m/s. The last test keeps two
        // null quantities from counting as a match.
        m_displayUnit->SetUnit(shown && shown->GetQuantity() == m_quantity && m_quantity ? shown : m_unit);
    }
    if (m_dpsEdit) m_dpsEdit->SetValue(descriptor->GetDisplayDPS());
    if (m_color) {
        // The index comes from the descriptor, so the scheme is taken from the descriptor's
        // profile and not from the block's.
        m_color->SetColorScheme(GetChannelColorScheme(descriptor->GetProfile()));
        m_color->SetSelection(descriptor->GetDisplayColorIndex());
    }
    ShowOverriddenLabels(descriptor, GetLabel("DisplayUnitLabel"), GetLabel("DisplayDPSLabel"), GetLabel("DisplayColorLabel"));
}

int CMathExprDialog::OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR)
{
    m_quantity = m_qtyCombo ? m_qtyCombo->GetQuantity() : nullptr;
    // The old unit may not belong to the new quantity, so it is replaced by the unit found under
    // the quantity's own symbol. If there is none, the unit becomes null and its symbol empty, and
    // both combo boxes follow.
    m_unit = m_quantity ? m_quantity->FindUnit(m_quantity->GetSymbol()) : nullptr;
    m_unitSymbol = m_unit ? m_unit->GetSymbol() : std::string();
    for (CUnitCombo* combo : {m_unitCombo, m_displayUnit}) {
        if (!combo) continue;
        combo->SetQuantity(m_quantity);
        combo->SetUnit(m_unit);
    }
    return 0;
}

int CMathExprDialog::OnUnitChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // Only the unit of the expression changes here; the display unit is a separate choice and
    // stays as it is.
    m_unit = m_unitCombo ? m_unitCombo->GetUnit() : nullptr;
    m_unitSymbol = m_unit ? m_unit->GetSymbol() : std::string();
    return 0;
}

// The name takes no apostrophes: expressions quote channel names with them.
int CMathExprDialog::OnNameChar(INT_PTR, INT_PTR character, INT_PTR)
{
    constexpr wchar_t kPaste = 0x16;   // Ctrl+V
    if (character == L'\'') return 1;
    // Other characters go on to the box. Ctrl+V arrives as a single character, so the text it
    // brings has to be filtered separately below.
    if (character != kPaste || !m_nameEdit || !m_nameEdit->GetHwnd()) return 0;
    // The paste is done here and the character swallowed at the end, otherwise the box would paste
    // a second time.
    m_nameEdit->Paste();
    int start = 0, caret = 0;
    m_nameEdit->GetSel(start, caret);
    tstring text = m_nameEdit->GetText();
    const size_t before = text.size();
    std::erase(text, L'\'');
    const int removed = static_cast<int>(before - text.size());
    // The text is set again only if something was removed, so a paste without apostrophes leaves
    // the box as the paste left it.
    if (removed > 0) {
        m_nameEdit->SetText(text);
        // Setting the text loses the caret, so it is put back, less the characters removed: "it's"
        // pasted into an empty box leaves the caret at 4, and it moves to 3.
        const int at = std::max(0, caret - removed);
        m_nameEdit->SetSel(at, at, true);
    }
    return 1;
}

// Validation and results

bool CMathExprDialog::Refuse(unsigned textId, HWND focus)
{
    ::MessageBoxW(m_hWnd, LoadResourceString(textId).c_str(), LoadResourceString(IDS_MATHS_EXPR_VALIDATION_CAPTION).c_str(),
                  MB_ICONERROR | MB_OK);
    // The focus moves after the message has been closed, to the field that needs correction; a
    // null window leaves it where it is.
    if (focus) FocusControl(focus);
    return false;
}

bool CMathExprDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_nameEdit || m_nameEdit->GetText().empty())
        return Refuse(IDS_MATHS_EXPR_NAME_MISSING, m_nameEdit ? m_nameEdit->GetHwnd() : nullptr);
    // The checks read m_script and m_errorCode and not the edit box, so both have to be in step
    // with the text by the time OK or Apply is pressed.
    if (m_script.empty()) return Refuse(IDS_MATHS_EXPR_TEXT_MISSING, ScriptHwnd());
    if (m_errorCode != 0) return Refuse(IDS_MATHS_EXPR_INVALID, ScriptHwnd());
    return true;
}

void CMathExprDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // Each pass adds one unit and parses again, because an insertion moves the positions of the
    // tokens behind it. The loop ends when no unit is left to add or the new text fails to parse.
    while (m_errorCode == 0 && InsertOneUnit())
        if (!ParseAndCheck()) break;
    // The name is read before the descriptor is looked up or created, since that goes by
    // m_channelName; a renamed expression thus writes to the descriptor of its new name.
    if (m_nameEdit) m_channelName.SetW(m_nameEdit->GetText());
    m_rate = GetSelectedRate(m_rateCombo);
    IUnit* shown = m_displayUnit ? m_displayUnit->GetUnit() : nullptr;
    WriteDisplaySettings(FindOrCreateResultDescriptor(m_block, m_channelName), shown ? shown->GetSymbol() : std::string(),
                         m_dpsEdit ? m_dpsEdit->GetValue() : kDefaultDecimals, m_color ? m_color->GetSelection() : 0);
}

// Reads the members and not the controls, so ApplyChanges has to have run before. The item is
// complete when NotifyChanged is called, and the context hears of the change after that.
void CMathExprDialog::StoreInItem(CMathExpression* item)
{
    if (!item) return;
    item->SetName(m_channelName);
    item->SetScript(m_script);
    item->SetSampleRate(m_rate);
    item->SetUnit(m_unitSymbol);
    item->SetFlags(m_itemFlags);
    item->NotifyChanged();
    if (m_context && m_block) m_context->OnMathsChanged(m_block->GetDataBlock());
}

void CMathExprDialog::Apply()
{
    if (!ValidateChanges()) return;
    ApplyChanges();
    // StoreInItem informs the context itself; without an item the display settings have still been
    // written, so the report is made here.
    if (m_item) StoreInItem(m_item);
    else if (m_context && m_block) m_context->OnMathsChanged(m_block->GetDataBlock());
}

int CMathExprDialog::OnApplyClicked(INT_PTR, INT_PTR, INT_PTR)
{
    Apply();
    return 0;
}

// Placement

void CMathExprDialog::LoadPlacement(platform::RegKey& key)
{
    CVxlLayoutDialog::LoadPlacement(key);
    DWORD position = 0;
    // If the registry has no such value, the position keeps what it had.
    if (key.QueryDWORD(kSplitterValue, position)) m_splitterPos = static_cast<int>(position);
}

void CMathExprDialog::SavePlacement(platform::RegKey& key)
{
    CVxlLayoutDialog::SavePlacement(key);
    if (m_splitter) key.SetDWORD(kSplitterValue, static_cast<DWORD>(m_splitter->GetPosition()));
}

void CMathExprDialog::InstallEditor()
{
    SetMathItemEditor("MathExpression", [](IMathBase* base, HWND parent, IEditMathContext* context) {
        auto* item = dynamic_cast<CMathExpression*>(base);
        if (!item) return false;
        CMathExprDialog dialog(item, item->GetBlock(), context);
        // Ending with anything but OK skips the storing and returns false; values stored earlier
        // through the apply button stay in the item.
        if (dialog.DoModal(parent) != kEndedByOK) return false;
        dialog.StoreInItem(item);
        return true;
    });
}
