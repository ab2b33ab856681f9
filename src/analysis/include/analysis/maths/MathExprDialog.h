#pragma once
// "Math Expression Editor": the result channel of an expression (name,
// quantity, rate, display unit, decimal places and colour), its result unit
// and the expression text, parsed and checked after every change, with the
// channels, functions, constants and operators to insert. On OK every
// channel and constant reference is given its unit, and the display
// settings are written to the channel's descriptor and to the profile's
// override layer. With an Apply context the item changes at once.

#include <memory>
#include <string>

#include "core/TextConversion.h"
#include "ui/controls/ActionHandler.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannel;
class CChannelColorSelectCtrl;
class CChannelDescriptor;
class CChannelView;
class CExpressionEdit;
class CFuncListView;
class CMathBlock;
class CMathExpression;
class CMathNode;
class CQtyCombo;
class CUnitCombo;
class CVxlAction;
class CVxlButton;
class CVxlComboBox;
class CVxlEdit;
class CVxlHSplitterPanel;
class CVxlIntSpinEdit;
class CVxlListView;
class CVxlStatic;
class CVxlToolBar;
class IEditMathContext;
class IQuantity;
class IUnit;

class CMathExprDialog : public CVxlLayoutDialog<CVxlOkCancelDialog>, public CActionHandler {
public:
    static constexpr UINT kApplyButtonId = 0x3E9;
    static constexpr int kParenthesesAction = 3505;
    static constexpr int kUnitsAction = 3516;

    // The item is none for a new expression; the block is the one the
    // expression belongs to.
    CMathExprDialog(CMathExpression* item, CMathBlock* block, IEditMathContext* context);
    ~CMathExprDialog() override;

    // The results, read after OK.
    const CQualifiedName& GetChannelName() const { return m_channelName; }
    const std::string& GetScript() const { return m_script; }
    int GetSampleRate() const { return m_rate; }
    const std::string& GetUnitName() const { return m_unitSymbol; }
    unsigned char GetItemFlags() const { return m_itemFlags; }
    // The results into the item, which then tells its observers and the
    // context.
    void StoreInItem(CMathExpression* item);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    void LoadPlacement(platform::RegKey& key) override;
    void SavePlacement(platform::RegKey& key) override;
    HWND GetAcceleratorWindow() override { return m_hWnd; }

    // Text services over the expression.
    bool ParseAndCheck();
    void Highlight();
    void UpdateUnitsAction();
    bool InsertOneUnit();
    void OnInsertUnits();
    // The text replaces the edit's selection as an undoable edit.
    void InsertText(const tstring& text);
    void InsertChannel(CChannel* channel);
    void InsertSelectedConstant();
    void InsertSelectedFunction();
    void InsertOperator(int actionId);
    void WrapSelection();
    // Validates and applies; the item and the context learn the changes and
    // the dialog stays open.
    void Apply();

    int GetErrorCode() const { return m_errorCode; }
    const tstring& GetErrorMessage() const { return m_errorMessage; }
    IQuantity* GetQuantity() const { return m_quantity; }
    CExpressionEdit* GetScriptEdit() const { return m_scriptEdit; }
    CVxlEdit* GetNameEdit() const { return m_nameEdit; }
    CVxlEdit* GetStatusEdit() const { return m_status; }
    CVxlComboBox* GetRateCombo() const { return m_rateCombo; }
    CVxlIntSpinEdit* GetDecimalsEdit() const { return m_dpsEdit; }
    CChannelColorSelectCtrl* GetColorSelect() const { return m_color; }
    CFuncListView* GetFunctionList() const { return m_functions; }
    CVxlListView* GetConstantList() const { return m_constants; }
    CChannelView* GetChannelView() const { return m_channels; }
    CVxlStatic* GetLabel(const char* name);
    CVxlButton* GetApplyButton() const { return m_apply; }
    CVxlHSplitterPanel* GetSplitter() const { return m_splitter; }
    CVxlToolBar* GetOperatorBar() const { return m_toolBar; }

    static void InstallEditor();

private:
    class CComponentFactory;

    void FindControls();
    void CreateOperatorActions();
    void CreateToolBar();
    void ConnectEvents();
    void FillConstants();
    void ShowChannels();
    void ShowDisplaySettings();
    void ReadText();
    bool Refuse(unsigned textId, HWND focus);
    void SetError(int code, int start, int length, const tstring& message);
    HWND ScriptHwnd() const;

    int OnAction(CVxlAction* action);
    int OnTextChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnUnitChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnNameChar(INT_PTR, INT_PTR character, INT_PTR);
    int OnChannelActivated(INT_PTR, INT_PTR, INT_PTR channel);
    int OnInsertChannelClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnInsertFunctionClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnInsertConstantClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnApplyClicked(INT_PTR, INT_PTR, INT_PTR);

    CMathExpression* m_item;          // not owned
    IEditMathContext* m_context;      // not owned
    CQualifiedName m_channelName;
    std::string m_script;
    std::unique_ptr<CMathNode> m_tree;
    int m_rate = 0;
    IQuantity* m_quantity = nullptr;  // not owned
    IUnit* m_unit = nullptr;          // not owned
    std::string m_unitSymbol;
    unsigned char m_itemFlags = 0;
    CMathBlock* m_block;              // not owned
    int m_errorCode = 0;
    int m_errorStart = 0;
    int m_errorLength = 0;
    tstring m_errorMessage;
    bool m_updating = false;
    int m_splitterPos = -1;           // from the stored placement; -1 none

    // The windows belong to the layout.
    CVxlEdit* m_nameEdit = nullptr;
    CQtyCombo* m_qtyCombo = nullptr;
    CVxlComboBox* m_rateCombo = nullptr;
    CUnitCombo* m_displayUnit = nullptr;
    CVxlIntSpinEdit* m_dpsEdit = nullptr;
    CChannelColorSelectCtrl* m_color = nullptr;
    CVxlHSplitterPanel* m_splitter = nullptr;
    CUnitCombo* m_unitCombo = nullptr;
    CExpressionEdit* m_scriptEdit = nullptr;
    CVxlEdit* m_status = nullptr;
    CVxlToolBar* m_toolBar = nullptr;
    CChannelView* m_channels = nullptr;
    CFuncListView* m_functions = nullptr;
    CVxlListView* m_constants = nullptr;
    CVxlButton* m_apply = nullptr;
};
