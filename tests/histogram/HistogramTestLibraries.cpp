/*
 * Names the graph and histogram library scopes these tests run with.
 */
#include "../tdgraph/GraphTestLibraries.h"
#include "TestLibraries.h"
#include "histogram/HistogramLibrary.h"

VEXLO_TESTED_LIBRARIES(GraphTestLibraries, HistogramLibraryScope)
