#pragma once
// Chooses an entry of a channel colour scheme: a colour button showing the
// chosen entry's colour; a click lists the scheme's entries with their
// colours in a menu. The descriptor dialog shows it in its colour row.

#include "ui/controls/VxlColor.h"
#include "ui/window/Event.h"

class CColorScheme;

class CChannelColorSwatchButton : public CVxlColor {
public:
    CChannelColorSwatchButton();

    // Not owned.
    void SetColorScheme(CColorScheme* scheme);
    CColorScheme* GetColorScheme() const { return m_scheme; }
    int GetSelection() const { return m_selection; }
    void SetSelection(int index);

    // (button, 0, 0) when the user chose another entry.
    CEvent SelChangeEvent;

private:
    int OnClicked(INT_PTR, INT_PTR, INT_PTR);
    void ShowColor();

    CColorScheme* m_scheme = nullptr;   // not owned
    int m_selection = 0;
};
