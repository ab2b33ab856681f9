#pragma once
// The grid library (Vexlo.Grid.dll), loaded from the program's own folder on
// the first grid made and freed by the window framework's finalisation.

#include "interfaces/grid/IVxlGrid.h"

namespace ui_detail {

// A new grid, or none when the library cannot be loaded or has no memory.
IVxlGrid* CreateGridFromModule();
// Frees the library; every grid it made must be released before.
void FreeGridModule();

} // namespace ui_detail
