#include "tdgraph/panes/VarianceGraph.h"

#include "tdgraph/panes/SizerPosition.h"
#include "tdgraph/traces/VarianceTrace.h"

using namespace tdgraph;

CXYVarianceGraph::CXYVarianceGraph(CXYControl* control) : CXYGraph(control)
{
    SetName(L"Variance");
    SetScaleMode(kScaleAuto);
    for (int pair : {0, 1}) {
        GetBoundStart(pair).SetPosition(0);
        GetBoundEnd(pair).SetPosition(kFullScale);
    }
    // Not yet in a container, so no trace limit refuses it.
    auto trace = std::make_unique<CXYMainVarianceTrace>(this);
    m_trace = trace.get();
    AddTrace(std::move(trace));
}
