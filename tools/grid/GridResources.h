#pragma once
// Resource ids of Vexlo.Grid.dll.

#define IDS_GRID_CANNOT_SAVE 100
