#pragma once
// A splitter panel whose panes lie side by side, split by a vertical bar.

#include "ui/splitter/VxlSplitterPanelT.h"

class CVxlVSplitterPanel : public CVxlSplitterPanelT<CVxlVSplitterPanel, true> {
public:
    static platform::WindowClassInfo GetWndClassInfo();
};
