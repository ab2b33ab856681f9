// The 2D and 3D table editors over a log's local maths: a new table's grid
// and refusals, the axis order rule, red value cells, the unit texts of the
// corner cell, the quantity resetting the units, and a table's Edit
// through the editor factory.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "DialogTestWindows.h"
#include "MathsTestSession.h"
#include "ModalDialogs.h"
#include "analysis/maths/MathTableDialog.h"
#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/tables/MathTable.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlGrid.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"
#include "ui/units/UnitsCombo.h"

namespace {

using Table2D = Scripted<CMath2DTableDialog>;
using Table3D = Scripted<CMath3DTableDialog>;

class MathTableDialogTest : public MathsTestSession {
protected:
    // The base class goes first: it prepares the session, the log folder and the profile used
    // below. The block is taken from the attached log, so the tables under test are that log's
    // local maths.
    void SetUp() override
    {
        MathsTestSession::SetUp();
        LdTestLog log;
        log.venue = "Spa";
        log.channels = {Channel(1, "Oil Temp", "C"), Channel(2, "Wheel Speed", "km/h")};
        CSessionChannelProfile::CLoggedItem* item = AttachLog(logs.WriteFile(L"spa.ld", LdTestFile(log).Bytes()));
        ASSERT_NE(item, nullptr);
        profile->SetActiveItem(item);
        block = item->GetDataBlock()->GetMathBlock();
    }

    // Writes from column 1 on, as column 0 belongs to the row's heading or the corner. The texts
    // go straight into the cells, so a test that depends on the axis count calls Recount
    // afterwards.
    static void SetRow(CVxlGrid* grid, int row, std::initializer_list<const wchar_t*> texts)
    {
        int column = 1;
        for (const wchar_t* text : texts) grid->GetCell(row, column++).SetText(text);
    }

    CMathBlock* block = nullptr;
};

} // namespace

TEST_F(MathTableDialogTest, ANew2DTableHasTwoRowsNoYAxisAndNeedsAName)
{
    Table2D dialog(block);
    int rows = 0, columns = 0;
    bool yAxisShown = true;
    std::wstring message;
    bool accepted = true;
    dialog.script = [&](Table2D& running) {
        // The two rows are the X axis in row 0 and the values in row 1.
        rows = running.GetGrid()->GetRowCount();
        columns = running.GetGrid()->GetColumnCount();
        // The control object for the Y channel exists in a 2D table too; what tells the two kinds
        // apart is that it has no window.
        yAxisShown = running.GetYChannel()->GetHwnd() != nullptr;
        modal::Answerer answer([&] { message = modal::AnswerMessageBox(L"Table Validation Error", IDOK); });
        accepted = running.ValidateChanges();
        answer.Finish();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 64);
    EXPECT_FALSE(yAxisShown);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(message, L"Empty table name. Please enter a unique table name.");
}

TEST_F(MathTableDialogTest, AxesMustRiseOrFallStrictlyAndEndAtTheFirstEmptyCell)
{
    // The first two values set the direction. 0, 10, 5 fails at column 3, and so does 0, 10, 10,
    // 20, since equal neighbours do not rise. Counting looks only for the first empty cell: "x" is
    // still counted, while the 30 behind a gap is not, which leaves 2.
    const struct {
        std::initializer_list<const wchar_t*> axis;
        bool accepted;
        int focusColumn;   // of the refused cell
        int count;
    } cases[] = {
        {{L"0", L"10", L"10", L"20"}, false, 3, 4},
        {{L"20", L"10", L"0"}, true, -1, 3},
        {{L"0", L"10", L"", L"30"}, true, -1, 2},
        {{L"0", L"x", L"20"}, false, 2, 3},
        {{L"0", L"10", L"5"}, false, 3, 3},
    };
    Table2D dialog(block);
    std::vector<bool> accepted;
    std::vector<int> focus, counts;
    std::vector<std::wstring> messages;
    dialog.script = [&](Table2D& running) {
        // Name and X channel are filled in so that validation gets as far as the axis; an empty
        // name would be refused with another message.
        running.GetNameEdit()->SetText(L"Lookup");
        running.GetXChannel()->SetChannelName(CQualifiedName("Oil Temp"));
        CVxlGrid* grid = running.GetGrid();
        for (const auto& c : cases) {
            // The same grid serves all cases. Without clearing, the fourth value of the first case
            // would stay behind the three of the second and be counted with them. The longest case
            // fills four columns, so five are enough.
            for (int column = 1; column < 6; ++column) grid->GetCell(0, column).SetText(L"");
            SetRow(grid, 0, c.axis);
            running.Recount();
            counts.push_back(running.GetXCount());
            std::wstring message;
            // An accepted case shows no message box, so its answerer must not wait for one.
            modal::Answerer answer([&] {
                if (!c.accepted) message = modal::AnswerMessageBox(L"Table Validation Error", IDOK);
            });
            accepted.push_back(running.ValidateChanges());
            answer.Finish();
            messages.push_back(message);
            int row = -1, column = -1;
            grid->GetFocusCell(row, column);
            // The focus cell has a meaning only after a refusal. For an accepted table it may
            // still be the one from the case before, so -1 is noted instead.
            focus.push_back(c.accepted ? -1 : column);
        }
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    // Stops here if the script did not get through all cases, as the loop below indexes every
    // vector by case.
    ASSERT_EQ(accepted.size(), std::size(cases));
    for (size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(accepted[i], cases[i].accepted);
        EXPECT_EQ(focus[i], cases[i].focusColumn);
        EXPECT_EQ(counts[i], cases[i].count);
        EXPECT_EQ(messages[i], cases[i].accepted ? L"" : L"Invalid axis value. Values must be in ascending or descending order.");
    }
}

TEST_F(MathTableDialogTest, ValueCellsTurnRedUntilTheyReadAsNumbersAndAreRefusedAtOk)
{
    Table2D dialog(block);
    COLORREF red = 0, corrected = 0;
    std::wstring message;
    dialog.script = [&](Table2D& running) {
        running.GetNameEdit()->SetText(L"Lookup");
        running.GetXChannel()->SetChannelName(CQualifiedName("Oil Temp"));
        CVxlGrid* grid = running.GetGrid();
        SetRow(grid, 0, {L"0", L"10"});
        grid->GetCell(1, 2).SetText(L"abc");
        // Cell (1, 2) is the value under X = 10. The edit is reported by hand, because the text
        // was set by code and not typed.
        running.OnCellEdited(1, 2);
        red = grid->GetCell(1, 2).GetBackColour();
        {
            modal::Answerer answer([&] { message = modal::AnswerMessageBox(L"Table Validation Error", IDOK); });
            // Name, channel and axis are valid by now, so the refusal can only concern the value
            // "abc".
            running.ValidateChanges();
        }
        grid->GetCell(1, 2).SetText(L"2.5");
        running.OnCellEdited(1, 2);
        corrected = grid->GetCell(1, 2).GetBackColour();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(red, RGB(248, 0, 0));
    // The corrected cell returns to the system's window colour, not to a fixed white, so the test
    // holds under other colour schemes.
    EXPECT_EQ(corrected, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(message, L"Invalid table data. Please enter numeric data.");
}

TEST_F(MathTableDialogTest, TheCornerOfA3DTableNamesBothUnitsAndTheQuantityResetsTheUnits)
{
    CMathTable3DData data;
    data.x = {{0.0f, 100.0f}, CQualifiedName("Wheel Speed"), "km/h"};
    data.y = {{20.0f, 90.0f, 120.0f}, CQualifiedName("Oil Temp"), "C"};
    // Three Y values by two X values need six numbers. The last one belongs to the last value of
    // both axes, which is grid cell (3, 2), since row 0 and column 0 hold the axes.
    data.values = {1, 2, 3, 4, 5, 6};
    data.outputUnit = "bar";
    Table3D dialog(block);
    dialog.SetTableData(data);
    dialog.SetName(L"Boost Map");
    std::wstring corner, value;
    std::string displayUnit, tableUnit;
    dialog.script = [&](Table3D& running) {
        corner = running.GetGrid()->GetCell(0, 0).GetText();
        value = running.GetGrid()->GetCell(3, 2).GetText();   // Y 120, X 100
        CQtyCombo* qty = running.GetQtyCombo();
        qty->SetQuantity(profile->GetQuantityMgr()->FindQuantity("K"));
        // Fired by hand to run the handlers that follow a choice in the box; they are what moves
        // the units from "bar" to the new quantity.
        qty->SelChangeEvent.Fire(reinterpret_cast<INT_PTR>(qty), 0, 0);
        IUnit* shown = running.GetUnitCombo()->GetUnit();
        // Without a selected unit the text stays empty and the comparison below fails, instead of
        // a null pointer being read.
        displayUnit = shown ? shown->GetSymbol() : std::string();
        tableUnit = running.GetTableUnit();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    // The unit of Y, which runs down the rows, comes first and that of X second.
    EXPECT_EQ(corner, L"C \\ km/h");
    EXPECT_EQ(value, L"6");
    EXPECT_EQ(displayUnit, "K");
    EXPECT_EQ(tableUnit, "K");
}

// A table's Edit runs the 2D editor made by the factory the analysis
// library installed; OK keeps the numbers and writes the output's descriptor.
TEST_F(MathTableDialogTest, ATablesEditRunsTheEditorAndKeepsItsData)
{
    auto table = NewMathTable("MathTable2D");
    auto* table2D = dynamic_cast<CMathTable2D*>(table.get());
    ASSERT_NE(table2D, nullptr);
    CMathTable2DData data;
    data.x = {{0.0f, 50.0f, 100.0f}, CQualifiedName("Oil Temp"), "C"};
    data.values = {1.5f, 2.5f, 3.5f};
    data.outputUnit = "bar";
    table2D->SetDefinition(data);
    table2D->SetName("Oil Factor");
    // The block takes over the table here. The plain pointer table2D is used from now on and stays
    // good as long as the block keeps the item.
    block->GetTables().AddItem(std::move(table));
    // Started before Edit, which does not return until the dialog has been closed.
    modal::Answerer accept([&] {
        HWND dialog = modal::WaitForDialog(L"Math Table Properties");
        if (dialog) modal::ClickAndClose(dialog, IDOK);
    });
    EXPECT_TRUE(table2D->Edit(nullptr, nullptr));
    accept.Finish();
    CMathTable2DData stored;
    table2D->GetDefinition(stored);
    // Exact comparison of floats is fine here: 50, 1.5 and the others have exact binary values and
    // short decimal texts, so showing and reading them back loses nothing.
    EXPECT_EQ(stored.x.breakpoints, data.x.breakpoints);
    EXPECT_EQ(stored.values, data.values);
    EXPECT_EQ(stored.x.channel, data.x.channel);
    EXPECT_EQ(stored.outputUnit, "bar");
    EXPECT_EQ(table2D->GetName(), "Oil Factor");
    CChannelDescriptor* descriptor = nullptr;
    // The descriptor is looked up under the table's own name, as the output channel is called
    // after the table.
    EXPECT_TRUE(block->GetDataBlock()->GetDescriptorBlock()->FindDescriptor(CQualifiedName("Oil Factor"), &descriptor));
}

TEST_F(MathTableDialogTest, InsertedColumnsAreZerosAndRowsOnlyIn3D)
{
    CMathTable2DData data;
    data.x = {{0.0f, 10.0f}, CQualifiedName("Oil Temp"), "C"};
    data.values = {1.0f, 2.0f};
    Table2D flat(block);
    flat.SetTableData(data);
    std::vector<std::wstring> xRow, valueRow;
    int rowsAfterInsert = 0;
    flat.script = [&](Table2D& running) {
        // The new column goes in at position 2 and pushes the old one to 3: X 0, 10 becomes 0, 0,
        // 10 and the values 1, 2 become 1, 0, 2. Such an axis does not rise strictly, but the
        // dialog is cancelled and not validated.
        running.InsertColumn(2);
        running.InsertRow(1);   // a 2D table keeps its two rows
        rowsAfterInsert = running.GetGrid()->GetRowCount();
        for (int column = 1; column <= 3; ++column) {
            xRow.push_back(running.GetGrid()->GetCell(0, column).GetText());
            valueRow.push_back(running.GetGrid()->GetCell(1, column).GetText());
        }
        running.DeleteColumn(2);
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    flat.DoModal();
    EXPECT_EQ(rowsAfterInsert, 2);
    EXPECT_EQ(xRow, (std::vector<std::wstring>{L"0", L"0", L"10"}));
    EXPECT_EQ(valueRow, (std::vector<std::wstring>{L"1", L"0", L"2"}));
}

// Copy and Paste are the grid's own: pasted value cells are checked like
// typed ones, and in the name box the keys stay the edit's.
TEST_F(MathTableDialogTest, CopyAndPasteGoThroughTheGrid)
{
    CMathTable2DData data;
    data.x = {{0.0f, 10.0f}, CQualifiedName("Oil Temp"), "C"};
    data.values = {1.0f, 2.0f};
    Table2D dialog(block);
    dialog.SetTableData(data);
    std::wstring pastedValue;
    COLORREF pastedBack = 0;
    int count = 0;
    dialog.script = [&](Table2D& running) {
        // The grid gets the focus first, because the copy and paste actions act on the grid only
        // while the name box does not have it.
        CVxlGrid* grid = running.GetGrid();
        ::SetFocus(grid->GetHwnd());
        grid->SelectCell(0, 1);
        running.ExecuteAction(CMathTableDialog::kCopy);   // "0"
        grid->SelectCell(1, 2);
        // The "0" copied from the axis replaces the 2 in the value row.
        running.ExecuteAction(CMathTableDialog::kPaste);
        pastedValue = grid->GetCell(1, 2).GetText();
        // Tabs separate cells, so pasting at (1, 1) puts 5, 15 and "abc" into columns 1 to 3. The
        // third lies beyond the table's two X values and is checked all the same.
        PutClipboardText(running.GetHwnd(), L"5\t15\tabc");
        grid->SelectCell(1, 1);
        running.ExecuteAction(CMathTableDialog::kPaste);
        pastedBack = grid->GetCell(1, 3).GetBackColour();
        grid->SelectCell(0, 3);
        grid->GetCell(0, 3).SetText(L"20");
        // With 20 in column 3 the axis reads 0, 10, 20, so the count goes from 2 to 3.
        running.Recount();
        count = running.GetXCount();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(pastedValue, L"0");
    EXPECT_EQ(pastedBack, RGB(248, 0, 0));
    EXPECT_EQ(count, 3);
}
