#pragma once
// A label of one or more lines, or a bitmap, or an icon, that sizes itself to
// its content for the layout. Layouts create it as "CVxlStatic".

#include "platform/controls/Static.h"
#include "ui/properties/BitmapResProperty.h"
#include "ui/properties/ColorProperty.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlStatic : public CVxlWindowImpl<CVxlStatic, platform::StaticT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlStatic();

    // A static never takes the focus.
    HWND SetFocus() override { return nullptr; }
    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    void OnIconChanged() override;
    // Re-aligns a text static.
    void OnAlignXChanged() override;
    // The bitmap's size, the icon's, or the label measured in the window's
    // font (all lines, word-wrapped within the longest one); at least
    // DefaultCX x DefaultCY.
    void CalcDefaultSize() override;

    virtual void OnBitmapChanged();
    // Nothing: the text colour is kept but not used.
    virtual void OnTextColorChanged() {}

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // When above 0, the width is measured on at most this many characters.
    CIntProperty m_maxChars;
    CBitmapResProperty m_bitmap;
    // Style bits added when a bitmap is shown.
    CUINTProperty m_bitmapStyle;
    CCOLORREFProperty m_textColor;

protected:
    bool ShowsImage() { return m_bitmap.GetBitmap() || GetIcon(); }
    // SS_LEFT, SS_CENTER or SS_RIGHT from AlignX; 0 for an image.
    DWORD TextAlignment();
};
