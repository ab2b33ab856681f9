#pragma once
// The timing slip of a sample drag run: where in the log the car left the
// start, and the elapsed time from there to each of the strip's five
// distances (60, 330, 660, 1000 and 1320 ft), as a strip's timing system
// prints them and a user keeps them with the log.

#include "telvane/sampling/Stint.h"

struct RunSlip {
    double start = 0;          // s from the log's start: the last moment at rest
    double reaction = 0;       // s, the driver's reaction to the green light
    double splits[5] = {};     // s from the start
    bool complete = false;     // the run reached 1320 ft
};

// The slip of the run the stint drove: its speed (what the simulator
// updated) integrated over its time.
RunSlip TimeRun(const Stint& stint, double reaction);

class SideFileText;

// The run kept in the log's side file as a user keeps one: its start of run
// (class "SOR") in the marker group "Runs" and the slip's times among the
// details. False when the side file lacks the places they go.
bool AddRunToSideFile(SideFileText& side, const RunSlip& slip);
