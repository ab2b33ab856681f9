#pragma once
// A push button that shows an image of its own image list, one image per
// state (normal, pushed, focused, disabled), drawn by the program and themed
// when visual styles are on. With HideEdge it rests flat and shows its edge
// on hover, press, focus or as the default button. Layouts create it as
// "CVxlBitmapButton".
//
// One window carries two message maps: the framework button's (a subclass
// on top) and the image-button implementation's (the window's class).

#include <memory>

#include "platform/gdi/ImageList.h"
#include "ui/window/Event.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlBitmapButton : public CVxlWindowImpl<CVxlBitmapButton, CVxlWindow>, public IVxlPushButton {
public:
    class CVxlBitmapButtonImpl;

    CVxlBitmapButton();
    ~CVxlBitmapButton() override;

    // IVxlPushButton
    bool IsDefault() override { return m_default; }
    // Repaints: the drawing shows the default state.
    void SetDefault(bool on) override;
    int GetId() override { return m_hWnd ? GetDlgCtrlID() : 0; }
    bool HasClickHandlers() override { return ClickEvent.HasHandlers(); }
    int Click(INT_PTR a, INT_PTR b) override;

    // Adds the bitmap resource with that id to the image list, the mask
    // colour transparent; the new image's index, or -1.
    int AddImage(UINT bitmapId, COLORREF mask);
    HIMAGELIST GetImageList() const { return m_images; }
    // The image indices of the states; -1 leaves one unchanged.
    void SetImages(int normal, int pushed = -1, int focusOrHover = -1, int disabled = -1);
    // None switches the tip off. False when the text cannot be kept.
    bool SetToolTipText(const wchar_t* text);

    void CreateHwnd() override;
    DWORD GetWndStyle() override { return CVxlWindow::GetWndStyle(); }
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    // The image size plus the edges, at least DefaultCX x DefaultCY.
    void CalcDefaultSize() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_hideEdge;
    // The control id given to the window when it is created.
    CUINTProperty m_buttonID;
    // Fired with (CVxlBitmapButton*, 0, 0) when the button is clicked.
    CEvent ClickEvent;

private:
    void OnHideEdgeChanged();

    std::unique_ptr<CVxlBitmapButtonImpl> m_impl;
    platform::ImageList m_images;
    bool m_default = false;
};
