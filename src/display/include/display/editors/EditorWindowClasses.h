#pragma once
// The editors' window classes that layouts name, registered with the
// module's control factory when the display library starts.

void RegisterEditorWindowClasses();
