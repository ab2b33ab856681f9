#pragma once
// The variance pane: one trace showing, for each compared lap, the time it
// gained or lost against the Main lap at the same distance. It sits in its
// own strip above the panes and is neither stored nor given channels.
#include "tdgraph/panes/XYGraph.h"

class CXYMainVarianceTrace;

class CXYVarianceGraph : public CXYGraph {
public:
    explicit CXYVarianceGraph(CXYControl* control);
    CXYMainVarianceTrace* GetVarianceTrace() const { return m_trace; }

private:
    CXYMainVarianceTrace* m_trace = nullptr;   // the pane's
};
