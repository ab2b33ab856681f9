#pragma once
// A small picker of channel colours for dialogs of channels and maths: a
// drop-down of colour bars, one per channel colour of the session's scheme,
// and a button that opens the session's colour-scheme page at the colour
// chosen and takes the colour chosen there. Layouts create it as
// "CChannelColorSelectCtrl"; its drop-down's selection-changed event tells
// the hosting dialog of a new colour.

#include "core/notifier/Notifier.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"
#include "ui/controls/VxlView.h"

class CColorScheme;
class CChannelColorScheme;

class CChannelColorSelectCtrl : public CVxlView, public IObserver {
public:
    CChannelColorSelectCtrl();
    ~CChannelColorSelectCtrl() override;

    // A scheme that is no channel colour scheme counts as none.
    void SetColorScheme(CColorScheme* scheme);
    CChannelColorScheme* GetColorScheme() const { return m_scheme; }
    // Selects the item of that colour index.
    void SetSelection(int index);
    // The colour index selected; 0 when none is.
    int GetSelection() const;

    CVxlComboBoxOwnerDrawn* GetDropDown() const { return m_dropDown; }
    CVxlBitmapButton* GetEditButton() const { return m_editButton; }

    HWND Create() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    // IObserver: the scheme changed or went.
    void OnNotify(ISubject* subject, DWORD events) override;

private:
    void Refill();
    void Edit();
    void Unobserve();
    bool IsDropDown(HWND window) const;
    void MeasureItem(MEASUREITEMSTRUCT& item);
    void DrawItem(const DRAWITEMSTRUCT& item);

    CVxlComboBoxOwnerDrawn* m_dropDown;   // owned by the view
    CVxlBitmapButton* m_editButton;       // owned by the view
    CChannelColorScheme* m_scheme = nullptr;   // not owned
};
