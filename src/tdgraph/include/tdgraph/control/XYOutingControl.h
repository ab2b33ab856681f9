#pragma once
// The outing graph: a time/distance graph over the whole outing whose
// horizontal zoom and pan belong to the analysis profile (the selection of
// its data-select panel); a zoom strip over the data shows and edits the
// Zoom range. Fewer commands: no variance, status, offsets, measurements,
// zoom window or export.
#include "tdgraph/control/XYControl.h"

class CXYOutingControl : public CXYControl {
public:
    CXYOutingControl();

    // The base's, then the keys of the commands it does not offer go.
    void Initialise() override;
    const char* GetTypeName() override { return tdgraph::kOutingTypeName; }
    tstring GetTypeDisplayName() override { return L"Outing Graph"; }
    tstring GetDefaultNameFormat() override { return L"Outing Graph [%i]"; }

protected:
    const tdgraph::MenuLayout& GetMenuLayout() const override;
};

namespace tdgraph {
void RegisterOutingGraph();
void UnregisterOutingGraph();
} // namespace tdgraph
