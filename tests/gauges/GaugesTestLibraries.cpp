/*
 * Lists the libraries for the gauge tests: the graph tests' set, then channels and gauges.
 */
#include "GraphTestLibraries.h"
#include "TestLibraries.h"
#include "channels/ChannelsLibrary.h"
#include "gauges/GaugesLibrary.h"

VEXLO_TESTED_LIBRARIES(GraphTestLibraries, ChannelsLibraryScope, GaugesLibraryScope)
