#include "tdgraph/TdGraphLibrary.h"

#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"

void TdGraphInitialise()
{
    tdgraph::InitialiseGraphControls();
    tdgraph::InitialiseXYGraphs();
    tdgraph::RegisterTimeDistanceGraph();
}

void TdGraphFinalise()
{
    tdgraph::UnregisterTimeDistanceGraph();
    tdgraph::FinaliseXYGraphs();
    tdgraph::FinaliseGraphControls();
}
