/*
 * Registers the fonts, the scatter plot and the mixture map at start-up, and removes them in
 * reverse order at shut-down.
 */
#include "scatter/ScatterLibrary.h"

#include "scatter/control/PlotControl.h"
#include "scatter/mixture/MixtureMapCtrl.h"

void ScatterInitialise()
{
    scatter::RegisterPlotFonts();
    scatter::RegisterScatterPlot();
    scatter::RegisterMixtureMap();
}

void ScatterFinalise()
{
    scatter::UnregisterMixtureMap();
    scatter::UnregisterScatterPlot();
    scatter::UnregisterPlotFonts();
}
