#pragma once
// "Math Table Properties": a lookup table's output channel (name, quantity,
// rate, display settings), its axis channels and units, its unit,
// interpolation and the numbers in a grid. Row 0 and column 0 are the
// breakpoints (drawn as headers but editable); a value cell that is no
// number turns red at once, and OK checks the names, the axes (strictly
// ascending or descending) and the values. The 2D form has no Y axis.

#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "mathlang/tables/MathTableEditor.h"
#include "ui/controls/ActionHandler.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelColorSelectCtrl;
class CChannelEditText;
class CMathBlock;
class CQtyCombo;
class CUnitCombo;
class CUnitsCombo;
class CVxlAction;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlEdit;
class CVxlGrid;
class CVxlGroupBox;
class CVxlIntSpinEdit;
class CVxlPopupMenu;
class CVxlStatic;
class IUnit;

class CMathTableDialog : public CVxlLayoutDialog<CVxlOkCancelDialog>, public CActionHandler {
public:
    // The grid's context menu.
    static constexpr int kInsertColumn = 3540;
    static constexpr int kInsertRow = 3541;
    static constexpr int kDeleteColumn = 3542;
    static constexpr int kDeleteRow = 3543;
    static constexpr int kCopy = 3544;
    static constexpr int kPaste = 3545;
    static constexpr int kNewGridSize = 64;

    ~CMathTableDialog() override;
    virtual bool IsThreeD() const = 0;

    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetName() const { return m_name; }
    void SetInterpolate(bool interpolate) { m_interpolate = interpolate; }
    bool GetInterpolate() const { return m_interpolate; }
    void SetRate(int rate) { m_rate = rate; }
    int GetRate() const { return m_rate; }
    void SetTableData(const CMathTable2DData& data);
    void SetTableData(const CMathTable3DData& data);
    // From the grid.
    void GetTableData(CMathTable2DData& data);
    void GetTableData(CMathTable3DData& data);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    HWND GetAcceleratorWindow() override { return m_hWnd; }

    // The grid commands at a cell.
    void InsertColumn(int column);
    void InsertRow(int row);
    void DeleteColumn(int column);
    void DeleteRow(int row);
    // The breakpoint counts from the grid: the cells of row 0 (and, in 3D,
    // column 0) up to the first empty one.
    void Recount();
    int GetXCount() const { return m_xCount; }
    int GetYCount() const { return m_yCount; }
    void OnCellEdited(int row, int column);

    CVxlGrid* GetGrid() const { return m_grid; }
    CVxlEdit* GetNameEdit() const { return m_nameEdit; }
    CChannelEditText* GetXChannel() const { return m_xChannel; }
    CChannelEditText* GetYChannel() const { return m_yChannel; }
    CQtyCombo* GetQtyCombo() const { return m_qty; }
    CUnitCombo* GetUnitCombo() const { return m_unit; }
    CUnitsCombo* GetTableUnitCombo() const { return m_tableUnit; }
    CVxlPopupMenu* GetContextMenu() const { return m_menu.get(); }
    const std::string& GetTableUnit() const { return m_tableSymbol; }

    // The table editors of the maths items, for the maths library.
    static void InstallEditorFactory();

protected:
    explicit CMathTableDialog(CMathBlock* block, const char* componentName);

private:
    struct Axis {
        std::vector<float> breakpoints;
        CQualifiedName channel;
    };

    void FindControls();
    void CreateActions();
    void ConnectEvents();
    void ShowDisplaySettings();
    void ShowUnits();
    // The grid sized and filled from the table's data, then formatted.
    void FillGrid();
    void FormatCells();
    void ReadGrid();
    void WriteHeaderCell();
    void ShowContextMenu(int row, int column);
    void Clipboard(bool copy);
    void UpdateMenu();
    IUnit* FindUnit(const std::string& symbol) const;
    tstring UnitText(const std::string& symbol) const;
    tstring CellText(int row, int column) const;
    void SetCellNumber(int row, int column, float value);
    // The numbers of a row (or column) from index 1, as many as counted.
    std::vector<float> ReadLine(bool row, int index, int count) const;
    // False (and the cell chosen) when an axis cell is no number or the
    // axis is not strictly monotonic.
    bool CheckAxis(bool row, int count);
    // False (and the cell chosen) when a value cell is no number.
    bool CheckValues();
    bool Refuse(unsigned textId, HWND focus);

    int OnAction(CVxlAction* action);
    int OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnTableUnitChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnXChannelChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnYChannelChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnXUnitChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnYUnitChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnEndEdit(INT_PTR, INT_PTR row, INT_PTR column);
    int OnRightClick(INT_PTR, INT_PTR row, INT_PTR column);

    CMathBlock* m_block;   // not owned
    tstring m_name;
    bool m_interpolate = false;
    int m_rate = 0;
    Axis m_x;
    Axis m_y;
    std::vector<float> m_values;
    std::string m_xSymbol;
    std::string m_ySymbol;
    std::string m_tableSymbol;
    int m_xCount = 0;
    int m_yCount = 0;
    int m_menuRow = -1;
    int m_menuColumn = -1;
    std::unique_ptr<CVxlPopupMenu> m_menu;

    // The windows belong to the layout (the Y axis group, taken out of the
    // 2D form's layout, to the dialog until it goes back).
    CVxlEdit* m_nameEdit = nullptr;
    CQtyCombo* m_qty = nullptr;
    CVxlComboBox* m_rateCombo = nullptr;
    CUnitCombo* m_unit = nullptr;
    CVxlIntSpinEdit* m_dps = nullptr;
    CChannelColorSelectCtrl* m_color = nullptr;
    CChannelEditText* m_xChannel = nullptr;
    CUnitsCombo* m_xUnit = nullptr;
    CChannelEditText* m_yChannel = nullptr;
    CUnitsCombo* m_yUnit = nullptr;
    CUnitsCombo* m_tableUnit = nullptr;
    CVxlCheckBox* m_interpolateBox = nullptr;
    CVxlGrid* m_grid = nullptr;
    CVxlGroupBox* m_yAxisGroup = nullptr;

    friend class CMath2DTableDialog;
};

class CMath2DTableDialog : public CMathTableDialog {
public:
    explicit CMath2DTableDialog(CMathBlock* block);
    ~CMath2DTableDialog() override;
    bool IsThreeD() const override { return false; }
};

class CMath3DTableDialog : public CMathTableDialog {
public:
    explicit CMath3DTableDialog(CMathBlock* block) : CMathTableDialog(block, "Math3DTableDialog") {}
    bool IsThreeD() const override { return true; }
};
