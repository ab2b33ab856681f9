#pragma once
// A label drawn bold (its own bold copy of the default GUI font, so that the
// layout measures it as drawn) or in the default font again; the editors
// show overridden display settings this way.

class CVxlStatic;

void SetLabelBold(CVxlStatic* label, bool bold);
bool IsLabelBold(CVxlStatic* label);
