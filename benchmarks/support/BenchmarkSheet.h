#pragma once
// What the benchmarks of worksheet controls set up first: the libraries up to
// the time/distance graph, a worksheet of the test tree with its canvas on a
// host window, and the sheet's "Data" component that gives its controls their
// ranges; and the message queue served between timed steps.

#include <windows.h>

#include <string>
#include <vector>

#include "MessageQueue.h"
#include "../../tests/display/TestTree.h"
#include "../../tests/tdgraph/GraphTestLibraries.h"
#include "../../tests/tdgraph/TestLog.h"
#include "display/worksheet/ControlWindow.h"

// The libraries up to the time/distance graph, initialised for the object's
// life, lowest first, as the graph tests start them.
using GraphLibraries = GraphTestLibraries;

// A sheet of that name added to the tree, with its "Data" component; with an
// area, its canvas is made on the host over that area.
struct BenchmarkSheet {
    BenchmarkSheet(TestTree& tree, const wchar_t* sheetName, HWND host = nullptr, RECT area = {}) : name(sheetName)
    {
        sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(sheetName);
        if (host && area.right > area.left) canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        data = CTestData::AddTo(sheet);
    }
    // The ranges as the Main ranges of the sheet's controls.
    void ShowMain(std::vector<CRange*> main)
    {
        data->SetMain(std::move(main));
        sheet->SetDataSourceName(L"Book:" + name + L":Data");
    }

    std::wstring name;
    CWorksheet* sheet = nullptr;
    CTestData* data = nullptr;   // owned by the sheet
    HWND canvas = nullptr;
};
