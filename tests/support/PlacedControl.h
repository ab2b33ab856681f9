#pragma once
// A component placed on a worksheet by a test.
#include <windows.h>

#include "display/worksheet/Worksheet.h"

// Names a component made by the worksheet's factory, places it in grid units
// and adds it as the Add command does, its data ports bound to whatever the
// worksheet already shows; the creation reference goes to the worksheet.
// Without a name it is named as the Add command names a new component (its
// kind's format with the first free number). Null when the worksheet refuses it,
// its name being taken: the component is then gone, and handing it back
// would leave the caller a freed one.
inline IControl* PlaceControl(CWorksheet* sheet, IControl* control, const wchar_t* name, RECT grid)
{
    tstring unique;
    if (!name) {
        sheet->MakeUniqueNameFor(unique, control);
        name = unique.c_str();
    }
    control->SetName(name);
    control->SetGridRect(grid);
    IControlContainer* root = sheet->GetRootContainer();
    root->DetachDataPorts();
    const bool added = sheet->AddControl(control);
    root->AttachDataPorts();
    control->Release();
    return added ? control : nullptr;
}
