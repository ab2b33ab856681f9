#pragma once
// A time/distance graph's panes as the tests compare them.
#include <string>
#include <vector>

#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

// Each pane as "name: channel channel".
inline std::vector<std::wstring> PaneNames(CXYControl* graph)
{
    std::vector<std::wstring> names;
    for (CXYGraph* pane : graph->GetMainContainer()->GetGraphs()) {
        std::wstring row = pane->GetName().c_str();
        row += L":";
        for (CXYTrace* trace : pane->GetTraces()) {
            const std::string name = trace->GetChannelName().GetNameA();
            row += L" " + std::wstring(name.begin(), name.end());
        }
        names.push_back(row);
    }
    return names;
}
