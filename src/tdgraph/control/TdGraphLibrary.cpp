/*
 * Sets up the graph fonts before registering the two graph component types, and undoes the four
 * steps in exactly the reverse order.
 */
#include "tdgraph/TdGraphLibrary.h"

#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYOutingControl.h"

void TdGraphInitialise()
{
    tdgraph::InitialiseGraphControls();
    tdgraph::InitialiseXYGraphs();
    tdgraph::RegisterTimeDistanceGraph();
    tdgraph::RegisterOutingGraph();
}

void TdGraphFinalise()
{
    tdgraph::UnregisterOutingGraph();
    tdgraph::UnregisterTimeDistanceGraph();
    tdgraph::FinaliseXYGraphs();
    tdgraph::FinaliseGraphControls();
}
