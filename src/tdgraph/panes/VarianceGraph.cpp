#include "tdgraph/panes/VarianceGraph.h"

#include "tdgraph/panes/SizerPosition.h"
#include "tdgraph/traces/VarianceTrace.h"

using namespace tdgraph;

CXYVarianceGraph::CXYVarianceGraph(CXYControl* control) : CXYGraph(control), m_trace(new CXYMainVarianceTrace(this))
{
    SetName(L"Variance");
    SetScaleMode(kScaleAuto);
    for (int pair : {0, 1}) {
        GetBoundStart(pair).SetPosition(0);
        GetBoundEnd(pair).SetPosition(kFullScale);
    }
    AddTrace(m_trace);
}
