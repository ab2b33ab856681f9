#pragma once
// The "Scale" group of the graphs' "Group Properties" dialogs: a "Mode :"
// label and a scale control beside it, added to a dialog's panel.
class CScaleCtrl;
class CVxlContainer;

// The new scale control (owned by the panel), showing the decimals given.
CScaleCtrl* AddScaleGroup(CVxlContainer* panel, int decimals, int labelAlignY);
