#pragma once
// A paged dialog with a "Defaults" button at the left of its button row
// that resets every page; the dialog keeps running.

#include "ui/dialogs/VxlPagedDialog.h"

class CVxlPagedResetDialog : public CVxlPagedDialog {
public:
    CVxlPagedResetDialog();

    CVxlButton* GetDefaultsButton() const { return m_defaults; }

private:
    int OnDefaultsClicked(INT_PTR, INT_PTR, INT_PTR);

    CVxlButton* m_defaults;   // owned by the spacer panel
};
