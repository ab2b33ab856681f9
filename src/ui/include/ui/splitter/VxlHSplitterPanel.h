#pragma once
// A splitter panel whose panes lie one above the other, split by a
// horizontal bar; its background is the 3D face colour.

#include "ui/splitter/VxlSplitterPanelT.h"

class CVxlHSplitterPanel : public CVxlSplitterPanelT<CVxlHSplitterPanel, false> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlHSplitterPanel();
};
