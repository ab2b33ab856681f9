#pragma once
// A combo box whose entries are drawn by the window that owns it (owner-drawn,
// variable height), with a fixed drop-down height. An entry its owner does
// not draw is drawn as a plain combo box would: its text, the selection's
// colours and the focus rectangle. Layouts create it as
// "CVxlComboBoxOwnerDrawn".

#include "ui/controls/VxlComboBox.h"

class CVxlComboBoxOwnerDrawn : public CVxlComboBox {
public:
    CVxlComboBoxOwnerDrawn() = default;

    DWORD GetWndStyle() override { return CVxlComboBox::GetWndStyle() | CBS_OWNERDRAWVARIABLE; }
    DWORD GetWndExStyle() override { return CVxlComboBox::GetWndExStyle(); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Used at the next placement.
    void SetDropHeight(int height) { m_dropHeight = height; }
    int GetDropHeight() const { return m_dropHeight; }

protected:
    int GetWindowHeight() override { return m_dropHeight; }

private:
    void DrawEntry(const DRAWITEMSTRUCT& item);

    int m_dropHeight = 400;
};
