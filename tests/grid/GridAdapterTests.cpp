// The grid behind the library's export, without a window: counts, cells and
// their accessors, default cells, focus and selection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GridTestSupport.h"

namespace {

// Exercises the grid library through its one exported factory and the interface pointers obtained
// from it, for the most part with no window. The first tests look at the loaded DLL itself: its
// export table, its manifest, the life of its window class and the order of its virtual tables.
// The later tests make a fresh grid, change it through the grid interface or a cell accessor, and
// read the result back by another route. Grids and accessors are held in smart pointers that call
// Release, so the end of a scope is part of what is tested.
TEST(GridLibrary, ExportsOnlyTheFactory)
{
    // A module handle is the address at which the image is mapped, so the headers can be read in
    // place. Addresses stored in them are relative to that base and must be added to it before
    // use.
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(L"Vexlo.Grid.dll"));
    ASSERT_NE(base, nullptr);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // Address 0 means that the image has no export directory; going on would read the DOS header
    // as if it were one.
    ASSERT_NE(entry.VirtualAddress, 0u);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    // NumberOfFunctions also counts functions exported by ordinal alone, NumberOfNames just the
    // named ones. With both at 1, a nameless second export is ruled out too.
    ASSERT_EQ(exports->NumberOfFunctions, 1u);
    ASSERT_EQ(exports->NumberOfNames, 1u);
    // The name table holds 32-bit relative addresses, in a 64-bit image as well, hence DWORD and
    // not a pointer type.
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    EXPECT_STREQ(reinterpret_cast<const char*>(base + names[0]), "VxlCreateGrid");
}

// The DLL's manifest asks for version 6 of the common controls, and the
// system resolves it: inside the DLL's activation context comctl32.dll is
// redirected to the version 6 assembly.
TEST(GridLibrary, CarriesAManifestForCommonControlsSix)
{
    HMODULE grid = GetModuleHandleW(L"Vexlo.Grid.dll");
    ASSERT_NE(grid, nullptr);
    // Resource id 2 is the usual place for the manifest of a DLL; an executable's has id 1.
    HRSRC found = FindResourceW(grid, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));   // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    // The resource is a run of bytes in the mapped image with no terminating null, so the string
    // must be built with its size.
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(grid, found)));
    const std::string manifest(bytes, SizeofResource(grid, found));
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);

    ACTCTXW context{};
    context.cbSize = sizeof(context);
    // The flags tell the system which fields are filled in; here the manifest comes from the
    // loaded module, so no file path is given.
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = grid;
    context.lpResourceName = MAKEINTRESOURCEW(2);
    HANDLE handle = CreateActCtxW(&context);
    // Failure is reported as INVALID_HANDLE_VALUE, not as null.
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(handle, &cookie));
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof(redirection);
    // The lookup goes by the thread's current activation context, so it has to run before the
    // deactivation. With flags 0 it adds no reference to the context, and the one ReleaseActCtx
    // below balances CreateActCtxW. The answer is kept and checked after the clean-up.
    const BOOL redirected =
        FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &redirection);
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(handle);
    EXPECT_TRUE(redirected);
}

// The grid library's window classes live while its grids do: releasing the
// last grid unregisters them, so that a client can unload the DLL without
// leaving classes behind or running their clean-up under the loader lock;
// the next grid registers them again.
TEST(GridLibrary, LastGridReleasedUnregistersTheWindowClasses)
{
    const HMODULE library = GetModuleHandleW(L"Vexlo.Grid.dll");
    ASSERT_NE(library, nullptr);
    // Window classes belong to the module that registered them, so the question is put with the
    // DLL's own handle rather than the test executable's.
    auto registered = [library] {
        WNDCLASSEXW info{sizeof(info)};
        return GetClassInfoExW(library, L"MFCGridCtrl", &info) != FALSE;
    };
    ParentWindow parent;
    // The second round shows that the class comes back after the first round has unregistered it.
    for (int round = 0; round < 2; ++round) {
        {
            GridPtr first = MakeGrid();
            GridPtr second = MakeGrid();
            // The result of Create is ignored because it is FALSE even when the window was made;
            // GetHwnd tells whether it worked.
            first->Create(parent.Hwnd(), 1, WS_CHILD | WS_VISIBLE);
            second->Create(parent.Hwnd(), 2, WS_CHILD | WS_VISIBLE);
            ASSERT_NE(first->GetHwnd(), nullptr) << round;
            ASSERT_NE(second->GetHwnd(), nullptr) << round;
            EXPECT_TRUE(registered()) << round;
            first.reset();
            EXPECT_TRUE(registered()) << round;   // the second grid still has its window
        }
        // The inner scope has ended here and released the second grid, while the parent window
        // still exists. The class must therefore go with the last grid and not with the parent.
        EXPECT_FALSE(registered()) << round;
    }
}

// The slot of a virtual member, from the Itanium pointer-to-member form
// (1 + its byte offset in the table) that this compiler uses.
template <class F>
ptrdiff_t SlotOf(F member)
{
    // A pointer to member cannot be cast to an integer, so its first word is copied out. For a
    // 64-bit build, slot 3 is stored as 1 + 3 * 8 = 25, and (25 - 1) / 8 gives 3 again. The member
    // must be virtual, otherwise the word is a code address.
    ptrdiff_t value = 0;
    std::memcpy(&value, &member, sizeof(value));
    return (value - 1) / static_cast<ptrdiff_t>(sizeof(void*));
}

// Clients built apart from the library reach its members by slot: the order
// is the contract.
TEST(GridLibrary, InterfaceSlotsKeepTheirOrder)
{
    // Slots count from the start of the table, so a member inserted anywhere ahead of Save moves
    // it from 47 to 48 and fails here. New members belong after the existing ones.
    EXPECT_EQ(SlotOf(&IVxlGrid::Release), 0);
    EXPECT_EQ(SlotOf(&IVxlGrid::Create), 1);
    EXPECT_EQ(SlotOf(&IVxlGrid::InsertColumn), 4);
    EXPECT_EQ(SlotOf(&IVxlGrid::GetCell), 25);
    EXPECT_EQ(SlotOf(&IVxlGrid::SelectCell), 34);
    EXPECT_EQ(SlotOf(&IVxlGrid::SetTitleTipTextColour), 44);
    EXPECT_EQ(SlotOf(&IVxlGrid::Save), 47);
    // The cell interface has a table of its own, which starts again at 0.
    EXPECT_EQ(SlotOf(&IVxlGridCell::Release), 0);
    EXPECT_EQ(SlotOf(&IVxlGridCell::GetText), 3);
    EXPECT_EQ(SlotOf(&IVxlGridCell::SetNumeric), 16);
}

TEST(GridLibrary, FreshGridHasItsStartingShapeAndNoWindow)
{
    GridPtr grid = MakeGrid();
    ASSERT_TRUE(grid);
    // The counts include the fixed row and column, so the ordinary cells of a new grid have
    // indexes 1 to 9.
    EXPECT_EQ(grid->GetRowCount(), 10);
    EXPECT_EQ(grid->GetColumnCount(), 10);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 1);
    EXPECT_EQ(grid->GetHwnd(), nullptr);
    EXPECT_EQ(grid->GetSelectedCount(), 0);
    // Starting at 5 shows that the call really writes -1, its answer for no focus cell.
    int row = 5;
    int column = 5;
    EXPECT_EQ(grid->GetFocusCell(&row, &column), TRUE);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
    // Either position may be left out by passing null.
    EXPECT_EQ(grid->GetFocusCell(nullptr, nullptr), TRUE);
    EXPECT_EQ(grid->GetGridLines(), 3);
    EXPECT_EQ(grid->GetGridLineColour(), RGB(192, 192, 192));
    EXPECT_EQ(grid->Create(nullptr, 1, WS_CHILD), FALSE) << "answers 0 whatever happened";
}

TEST(GridLibrary, ItemTextOnlyForCellsTheGridHas)
{
    GridPtr grid = MakeGrid();
    struct Case {
        int row;
        int column;
    };
    // Positions just past each edge: indexes run from 0 to 9, so 10 is the first one missing. A
    // refused call must leave the caller's pointer as it was.
    for (const Case& outside : {Case{-1, 0}, Case{0, -1}, Case{10, 0}, Case{0, 10}, Case{100, 100}}) {
        LPCWSTR text = L"untouched";
        EXPECT_EQ(grid->GetItemText(outside.row, outside.column, &text), FALSE) << outside.row << "," << outside.column;
        EXPECT_STREQ(text, L"untouched");
    }
    Cell(*grid, 9, 9)->SetText(L"last");
    LPCWSTR text = nullptr;
    ASSERT_EQ(grid->GetItemText(9, 9, &text), TRUE);
    EXPECT_STREQ(text, L"last");
    // With no place for the text, the call still answers whether the cell exists.
    EXPECT_EQ(grid->GetItemText(9, 9, nullptr), TRUE);
}

TEST(GridLibrary, SelectCellMakesTheFocusAndTheWholeSelection)
{
    GridPtr grid = MakeGrid();
    EXPECT_EQ(grid->SelectCell(2, 3), TRUE);
    int row = -1;
    int column = -1;
    grid->GetFocusCell(&row, &column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(grid->GetSelectedCount(), 1);
    EXPECT_EQ(grid->IsCellSelected(2, 3), TRUE);

    // A second SelectCell replaces the first selection instead of adding to it, so the count stays
    // at 1.
    EXPECT_EQ(grid->SelectCell(5, 1), TRUE);
    grid->GetFocusCell(&row, &column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(grid->GetSelectedCount(), 1);
    EXPECT_EQ(grid->IsCellSelected(2, 3), FALSE);
}

TEST(GridLibrary, CellAccessorPassesValuesThrough)
{
    GridPtr grid = MakeGrid();
    CellPtr cell = Cell(*grid, 2, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetRow(), 2);
    EXPECT_EQ(cell->GetColumn(), 3);
    cell->SetText(L"speed");
    // The value needs 33 bits, so it would come back changed if it were cut to 32 bits on the way.
    cell->SetData(static_cast<LPARAM>(0x123456789LL));
    cell->SetFormat(DT_RIGHT | DT_SINGLELINE);
    cell->SetTextColour(RGB(1, 2, 3));
    cell->SetBackColour(RGB(4, 5, 6));
    cell->SetState(0x0008);

    // A second accessor for the same position must see the values, which shows that they live in
    // the grid and not in the accessor.
    CellPtr again = Cell(*grid, 2, 3);
    EXPECT_STREQ(again->GetText(), L"speed");
    EXPECT_EQ(ItemText(*grid, 2, 3), L"speed");
    EXPECT_EQ(again->GetData(), static_cast<LPARAM>(0x123456789LL));
    EXPECT_EQ(again->GetFormat(), static_cast<UINT>(DT_RIGHT | DT_SINGLELINE));
    EXPECT_EQ(again->GetTextColour(), RGB(1, 2, 3));
    EXPECT_EQ(again->GetBackColour(), RGB(4, 5, 6));
    // The mask compares just the bit set above, so other state bits do not disturb the check.
    EXPECT_EQ(again->GetState() & 0x0008, 0x0008u);
    EXPECT_EQ(grid->IsCellEditable(2, 3), FALSE) << "read-only state";
    EXPECT_EQ(grid->IsCellEditable(2, 4), TRUE);
}

TEST(GridLibrary, NumericCellsReplaceTheCellAndKeepItsText)
{
    GridPtr grid = MakeGrid();
    CellPtr cell = Cell(*grid, 4, 4);
    cell->SetText(L"12");
    EXPECT_EQ(cell->IsNumeric(), FALSE);
    EXPECT_EQ(cell->SetNumeric(TRUE), TRUE);
    // The accessor finds the new cell at its position.
    EXPECT_EQ(cell->IsNumeric(), TRUE);
    EXPECT_STREQ(cell->GetText(), L"12");
    EXPECT_EQ(cell->SetNumeric(FALSE), TRUE);
    EXPECT_EQ(cell->IsNumeric(), FALSE);

    // The default kind applies to cells made from now on. Position -1 appends, so the new row gets
    // index 10, the old row count.
    EXPECT_EQ(grid->SetDefaultCellType(TRUE), TRUE);
    const int row = grid->InsertRow(L"new", -1);
    ASSERT_EQ(row, 10);
    EXPECT_EQ(Cell(*grid, row, 1)->IsNumeric(), TRUE);
    EXPECT_EQ(Cell(*grid, 3, 1)->IsNumeric(), FALSE) << "existing cells keep their kind";
}

TEST(GridLibrary, AccessorOfAMissingCellChangesNothing)
{
    GridPtr grid = MakeGrid();
    CellPtr gone = Cell(*grid, 9, 9);
    gone->SetText(L"old");
    // Nine rows remain, with indexes 0 to 8, so the accessor taken earlier for row 9 now points at
    // nothing. It stays usable and must still be released.
    ASSERT_EQ(grid->DeleteRow(9), TRUE);
    CellPtr outside = Cell(*grid, 50, 50);
    for (IVxlGridCell* cell : {gone.get(), outside.get()}) {
        // The text of a missing cell is an empty string, not null.
        EXPECT_STREQ(cell->GetText(), L"");
        cell->SetText(L"x");
        cell->SetData(7);
        cell->SetBackColour(RGB(9, 9, 9));
        EXPECT_EQ(cell->GetData(), 0);
        EXPECT_EQ(cell->IsNumeric(), FALSE);
        // Past the end the refusal is FALSE, unlike the negative answer given for a negative
        // position.
        EXPECT_EQ(cell->SetNumeric(TRUE), FALSE);
    }
    // Writing through such an accessor must not make the grid grow to reach it.
    EXPECT_EQ(grid->GetRowCount(), 9);
    EXPECT_EQ(grid->GetColumnCount(), 10);
    // A row added again at that place is a new, empty cell.
    ASSERT_EQ(grid->InsertRow(L"", -1), 9);
    EXPECT_EQ(ItemText(*grid, 9, 9), L"");
}

TEST(GridLibrary, AccessorOfANegativePositionIsNoDefaultCell)
{
    GridPtr grid = MakeGrid();
    // Accessors of default cells report row and column -1 themselves, so a negative position from
    // a caller could be mistaken for one. The values noted here would then be overwritten by the
    // loop below.
    CellPtr ordinaryDefault(grid->GetDefaultCell(FALSE, FALSE));
    ordinaryDefault->SetText(L"kept");
    const COLORREF back = ordinaryDefault->GetBackColour();
    const struct {
        int row;
        int column;
    } cases[] = {{-1, 3}, {2, -4}, {-1, -1}};
    for (const auto& c : cases) {
        CellPtr cell = Cell(*grid, c.row, c.column);
        EXPECT_STREQ(cell->GetText(), L"") << c.row << "," << c.column;
        cell->SetText(L"x");
        cell->SetBackColour(RGB(9, 9, 9));
        // The refusal is the first negative coordinate, row before column: (-1, 3) gives -1 and
        // (2, -4) gives -4. These count as true in a condition, so a caller has to compare with
        // TRUE to recognise success.
        EXPECT_EQ(cell->SetNumeric(TRUE), c.row < 0 ? c.row : c.column);
    }
    EXPECT_STREQ(ordinaryDefault->GetText(), L"kept");
    EXPECT_EQ(ordinaryDefault->GetBackColour(), back);
}

TEST(GridLibrary, DefaultCellsAreFourAndRefuseNumeric)
{
    GridPtr grid = MakeGrid();
    struct Case {
        BOOL fixedRow;
        BOOL fixedColumn;
        COLORREF colour;
    };
    const Case cases[] = {{FALSE, FALSE, RGB(10, 0, 0)}, {TRUE, FALSE, RGB(0, 20, 0)}, {FALSE, TRUE, RGB(0, 0, 30)},
                          {TRUE, TRUE, RGB(40, 40, 0)}};
    for (const Case& c : cases) {
        CellPtr cell(grid->GetDefaultCell(c.fixedRow, c.fixedColumn));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetRow(), -1);
        EXPECT_EQ(cell->GetColumn(), -1);
        EXPECT_EQ(cell->SetNumeric(TRUE), -1);
        EXPECT_EQ(cell->IsNumeric(), FALSE);
        cell->SetBackColour(c.colour);
    }
    // The colours are read after all four have been written. If two kinds shared one cell, the
    // later colour would show up in place of the earlier.
    for (const Case& c : cases) {
        CellPtr cell(grid->GetDefaultCell(c.fixedRow, c.fixedColumn));
        EXPECT_EQ(cell->GetBackColour(), c.colour) << c.fixedRow << "," << c.fixedColumn;
    }
}

TEST(GridLibrary, CountsAndSizes)
{
    GridPtr grid = MakeGrid();
    EXPECT_EQ(grid->SetRowCount(3), TRUE);
    EXPECT_EQ(grid->SetColumnCount(4), TRUE);
    EXPECT_EQ(grid->SetFixedRowCount(2), TRUE);
    EXPECT_EQ(grid->SetFixedColumnCount(0), TRUE);
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetFixedRowCount(), 2);
    EXPECT_EQ(grid->GetFixedColumnCount(), 0);
    // InsertColumn answers the index the column received, not a success flag.
    EXPECT_EQ(grid->InsertColumn(L"inserted", DT_LEFT, 1), 1);
    EXPECT_EQ(grid->GetColumnCount(), 5);
    EXPECT_EQ(grid->DeleteColumn(1), TRUE);
    // Four columns are left after the deletion, so index 7 is out of range and is refused.
    EXPECT_EQ(grid->DeleteColumn(7), FALSE);

    EXPECT_EQ(grid->SetColumnWidth(2, 123), TRUE);
    EXPECT_EQ(grid->GetColumnWidth(2), 123);
    EXPECT_EQ(grid->SetRowHeight(1, 31), TRUE);
    EXPECT_EQ(grid->GetRowHeight(1), 31);

    EXPECT_EQ(grid->DeleteAllItems(), TRUE);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->GetColumnCount(), 0);
}

TEST(GridLibrary, ColoursAreStored)
{
    GridPtr grid = MakeGrid();
    // Each colour has a different value, so a setter that stored into another's place would be
    // noticed.
    grid->SetGridBkColour(RGB(1, 1, 1));
    grid->SetGridLineColour(RGB(2, 2, 2));
    grid->SetTitleTipBackColour(RGB(3, 3, 3));
    grid->SetTitleTipTextColour(RGB(4, 4, 4));
    grid->SetGridLines(1);
    EXPECT_EQ(grid->GetGridBkColour(), RGB(1, 1, 1));
    EXPECT_EQ(grid->GetGridLineColour(), RGB(2, 2, 2));
    EXPECT_EQ(grid->GetTitleTipBackColour(), RGB(3, 3, 3));
    EXPECT_EQ(grid->GetTitleTipTextColour(), RGB(4, 4, 4));
    EXPECT_EQ(grid->GetGridLines(), 1);
}

} // namespace
