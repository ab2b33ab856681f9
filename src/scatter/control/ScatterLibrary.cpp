#include "scatter/ScatterLibrary.h"

#include "scatter/control/PlotControl.h"

void ScatterInitialise()
{
    scatter::RegisterPlotFonts();
    scatter::RegisterScatterPlot();
}

void ScatterFinalise()
{
    scatter::UnregisterScatterPlot();
    scatter::UnregisterPlotFonts();
}
