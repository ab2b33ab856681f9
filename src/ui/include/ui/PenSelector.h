#pragma once
// A solid pen one pixel wide selected into a device context for the lifetime
// of a local object.

#include <windows.h>

#include "platform/gdi/Pen.h"

class CPenSelector : public platform::Pen {
public:
    CPenSelector(HDC dc, COLORREF color);
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

    // Replaces the pen by one of another colour.
    void SetColor(COLORREF color);
    COLORREF GetColor() const;

private:
    void Select(COLORREF color);
    void Restore();

    HDC m_dc;   // not owned
    HGDIOBJ m_previous = nullptr;
};
