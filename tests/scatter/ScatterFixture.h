#pragma once
// Scatter plots made by a worksheet's factory on a real canvas, over logs
// built by the test (the time/distance graph tests' log builder and data
// component), with the plot's pixel mapping worked out from the axis
// description rather than from the plot's own code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "GraphFixture.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"

// A plot made by the worksheet's factory and placed in grid units.
inline CPlotControl* CreatePlot(CWorksheet* sheet, const wchar_t* name, RECT grid)
{
    IControl* control = nullptr;
    if (!sheet->CreateControl(scatter::kScatterTypeName, &control) || !control) return nullptr;
    auto* plot = dynamic_cast<CPlotControl*>(control);
    control->Initialise();
    control->SetName(name);
    control->SetGridRect(grid);
    sheet->AddControl(control);
    control->Release();
    return plot;
}

// The client pixel of a value pair in a plot rectangle whose axes run over
// [x0, x1] and [y0, y1]: the first pixel inside the frame shows the minimum
// and the last the maximum; halves round to even.
inline POINT ExpectedPixel(const RECT& plot, float x0, float x1, float y0, float y1, float x, float y)
{
    const int width = plot.right - plot.left - 2, height = plot.bottom - plot.top - 2;
    const double px = std::nearbyint(width * (static_cast<double>(x) - x0) / (static_cast<double>(x1) - x0));
    const double py = std::nearbyint(height * (static_cast<double>(y) - y0) / (static_cast<double>(y1) - y0));
    return POINT{plot.left + static_cast<int>(px) + 1, plot.bottom - static_cast<int>(py) - 1};
}

// A worksheet on a canvas with the data component "Data".
class ScatterSheet : public GraphSheet {
protected:
    CPlotControl* AddPlot() { return CreatePlot(sheet, L"Scatter", RECT{0, 0, 60, 50}); }
    // The range as the worksheet's Main range.
    void ShowRange(CRange* range)
    {
        data->SetMain({range});
        SetSource();
        Pump();
    }
    // Manual scales on both axes, so that the pixels follow from the values.
    static void SetManualScales(CPlotControl* plot, float x0, float x1, float y0, float y1)
    {
        plot->GetSettings().SetScaleMode(CPlotSettings::Axis::X, scatter::kScaleManual);
        plot->GetSettings().SetScaleMin(CPlotSettings::Axis::X, x0);
        plot->GetSettings().SetScaleMax(CPlotSettings::Axis::X, x1);
        plot->GetSettings().SetScaleMode(CPlotSettings::Axis::Y, scatter::kScaleManual);
        plot->GetSettings().SetScaleMin(CPlotSettings::Axis::Y, y0);
        plot->GetSettings().SetScaleMax(CPlotSettings::Axis::Y, y1);
    }
};

// The plot's properties dialog, answered by the function from a second
// thread; the dialog's result.
inline int RunProperties(CPlotControl* plot, const std::function<void()>& answer)
{
    std::thread answering(answer);
    const int result = plot->ShowProperties(plot->GetWindow());
    answering.join();
    return result;
}

inline void SavePlot(CPlotControl* plot, CMemBlobStream& stream)
{
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    plot->Save(writer);
    writer->Release();
    stream.Rewind();
}

inline bool LoadPlot(CPlotControl* plot, CMemBlobStream& stream)
{
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    const bool loaded = plot->Load(reader);
    reader->Release();
    return loaded;
}
