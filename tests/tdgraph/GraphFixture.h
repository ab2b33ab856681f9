#pragma once
// Worksheets on a real canvas holding time/distance graphs over a log built
// by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "../display/TestHost.h"
#include "../display/TestTree.h"
#include "MessagePump.h"
#include "../support/PlacedControl.h"
#include "RealInput.h"
#include "TestLog.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/worksheet/ControlWindow.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

// A left-button drag between two client points at a person's pace, by
// another thread (the window's thread pumps meanwhile); join it afterwards.
inline std::thread Drag(HWND window, POINT from, POINT to)
{
    ::ClientToScreen(window, &from);
    ::ClientToScreen(window, &to);
    return std::thread([from, to] {
        INPUT press[2] = {MouseAt(from), MouseAt(from, MOUSEEVENTF_LEFTDOWN)};
        ::SendInput(2, press, sizeof(INPUT));
        for (int step = 1; step <= 6; ++step) {
            ::Sleep(30);
            INPUT move = MouseAt(POINT{from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6});
            ::SendInput(1, &move, sizeof(INPUT));
        }
        ::Sleep(30);
        INPUT release = MouseAt(to, MOUSEEVENTF_LEFTUP);
        ::SendInput(1, &release, sizeof(INPUT));
    });
}

// The pixels of a time band: its first and last pixels show the view's ends.
inline int PixelsOf(const RECT& band)
{
    return band.right - band.left - 1;
}

// The client x of an axis time, worked out from the axis's rectangle and view.
inline int ColumnOf(CXYRangeAxis* axis, double time)
{
    const RECT& r = axis->GetRect();
    return r.left + static_cast<int>(std::nearbyint(PixelsOf(r) * (time - axis->GetViewMin()) / axis->GetViewSpan()));
}

inline POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A left double click at a client point, by real input.
inline void DoubleClickAt(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    INPUT inputs[5] = {MouseAt(client), MouseAt(client, MOUSEEVENTF_LEFTDOWN), MouseAt(client, MOUSEEVENTF_LEFTUP),
                       MouseAt(client, MOUSEEVENTF_LEFTDOWN), MouseAt(client, MOUSEEVENTF_LEFTUP)};
    ::SendInput(5, inputs, sizeof(INPUT));
}

// Ten seconds at 100 Hz of a sawtooth rising from 0 to 99 every second.
inline std::vector<float> Sawtooth()
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 100);
    return values;
}

// The graph's own chunk, written into the stream and rewound for reading.
inline void SaveControl(CXYControl* graph, CMemBlobStream& stream)
{
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    graph->Save(writer);
    writer->Release();
    stream.Rewind();
}

// The graph loaded from a chunk saved into the stream.
inline bool LoadControl(CXYControl* graph, CMemBlobStream& stream)
{
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    const bool loaded = graph->Load(reader);
    reader->Release();
    return loaded;
}

// A worksheet named "Sheet" on a canvas, with the data component "Data".
class GraphSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(L"Sheet");
        host = CreateHost(1000, 700);
        RECT area{0, 0, 1000, 700};
        canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        ASSERT_NE(nullptr, canvas);
        data = CTestData::AddTo(sheet);
    }
    void TearDown() override
    {
        tree.sheets.sheets.clear();
        ::DestroyWindow(host);
    }
    // A graph made by the worksheet's factory, placed in grid units.
    CXYControl* AddGraph(const wchar_t* name, RECT grid) { return CreateGraph(sheet, name, grid); }
    // A component of the worksheet factory's type placed over most of the
    // sheet (named as the Add command names it when no name is given); null
    // when it cannot be made, the worksheet refuses it or it is of another
    // class.
    template <class Control>
    Control* AddPlot(const char* type, const wchar_t* name = nullptr)
    {
        IControl* control = nullptr;
        if (!sheet->CreateControl(type, &control)) return nullptr;
        control->Initialise();
        return dynamic_cast<Control*>(PlaceControl(sheet, control, name, RECT{0, 0, 60, 50}));
    }
    void SetSource() { sheet->SetDataSourceName(L"Book:Sheet:Data"); }
    // The ranges as the worksheet's Main ranges, then the graph laid out and
    // painted once.
    void ShowMain(CXYControl* graph, std::vector<CRange*> main)
    {
        data->SetMain(std::move(main));
        SetSource();
        Pump();
        CGraphPicture picture(graph);
    }
    void Pump() { PumpMessages(); }
    // Pumps through the session's accelerator step, as the host does, until
    // the condition holds.
    bool PumpKeysUntil(const std::function<bool()>& done)
    {
        return PumpUntil(done, 10000, [](MSG& message) { return TranslateControlAccelerator(&message); });
    }

    TestTree tree;
    CWorksheet* sheet = nullptr;
    HWND host = nullptr;
    HWND canvas = nullptr;
    CTestData* data = nullptr;
};

