#pragma once
// One picture, from an image file (any format GDI+ reads) or a bitmap
// resource, centred in the window and shrunk to fit when the window is too
// small, with cyan (RGB 0,255,255) drawn transparent. Layouts create it as
// "CVxlImage"; the host shows its logos with it.

#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "ui/window/VxlWindowImpl.h"

// A picture held as a device-independent bitmap.
class CVxlPicture {
public:
    CVxlPicture() = default;
    ~CVxlPicture() = default;
    CVxlPicture(const CVxlPicture&) = delete;
    CVxlPicture& operator=(const CVxlPicture&) = delete;

    // False, with the picture empty, when the file cannot be read. Pixels
    // the file leaves transparent become cyan, so that they stay so.
    bool LoadFromFile(const wchar_t* path);
    bool LoadFromResource(HINSTANCE instance, int bitmapId);
    void Clear();

    HBITMAP GetHandle() const { return m_bitmap.Handle(); }
    int GetWidth() const { return m_size.cx; }
    int GetHeight() const { return m_size.cy; }
    bool IsEmpty() const { return m_bitmap.IsNull(); }

private:
    void Attach(HBITMAP bitmap);

    platform::Bitmap m_bitmap;
    SIZE m_size{0, 0};
};

class CVxlImage : public CVxlWindowImpl<CVxlImage, CVxlWindow> {
public:
    static constexpr COLORREF kTransparentColor = RGB(0, 255, 255);

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlImage();
    ~CVxlImage() override;

    void LoadFromFile(const wchar_t* path);
    void LoadFromResource(HINSTANCE instance, int bitmapId);
    void Clear();
    const CVxlPicture& GetPicture() const { return m_picture; }

    // DefaultCX x DefaultCY, each 0 replaced by the picture's size.
    void CalcDefaultSize() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Where the picture is drawn in a client area of that size: its own
    // size, centred, or scaled down keeping its proportions until it fits.
    static RECT PlacePicture(SIZE picture, SIZE client);

private:
    bool OnEraseBackground(HDC dc);
    void Repaint();

    CVxlPicture m_picture;
};

// The button face lightened: its largest component raised by 35 (at most
// to 255), the others in proportion; unchanged on 256-colour screens.
COLORREF GetLightFaceColor();
