/*
 * Hands GraphTestLibraries to the macro, the only code here.
 */
#include "GraphTestLibraries.h"
#include "TestLibraries.h"

VEXLO_TESTED_LIBRARIES(GraphTestLibraries)
