/*
 * Holds an icon handle together with a flag telling whether it must be destroyed. Each way of
 * setting an icon first calls Destroy, which also clears the flag and the cached size.
 */
#include "ui/controls/VxlIcon.h"

#include "platform/ModuleInstance.h"
#include "platform/gdi/Bitmap.h"

CVxlIcon::CVxlIcon(int resourceId, int width, int height)
{
    Load(resourceId, width, height);
}

CVxlIcon::~CVxlIcon()
{
    Destroy();
}

void CVxlIcon::Load(int resourceId, int width, int height)
{
    Destroy();
    if (resourceId < 0) return;
    m_hIcon = static_cast<HICON>(::LoadImageW(platform::ModuleInstance(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                              width, height, LR_DEFAULTSIZE));
    m_owned = true;
}

void CVxlIcon::LoadSystemIcon(int id, int width, int height)
{
    Destroy();
    if (id < 0) return;
    // Shared system icons must not be destroyed by the program, so m_owned stays false as Destroy
    // left it.
    m_hIcon = static_cast<HICON>(
        ::LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, LR_SHARED | LR_DEFAULTSIZE));
}

void CVxlIcon::Attach(HICON icon)
{
    Destroy();
    m_hIcon = icon;
    m_owned = true;
}

void CVxlIcon::AttachShared(HICON icon)
{
    Destroy();
    m_hIcon = icon;
}

// Ownership passes to the caller, but the handle stays readable here until the next load, attach
// or Destroy.
HICON CVxlIcon::Detach()
{
    m_owned = false;
    return m_hIcon;
}

void CVxlIcon::Destroy()
{
    if (m_owned && m_hIcon) ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    m_owned = false;
    m_sizeStale = true;
}

// Measured once per icon and then cached, failures included. The size comes from the colour
// bitmap, so an icon that has only a mask reports 0 by 0.
const SIZE& CVxlIcon::GetSize()
{
    if (!m_sizeStale) return m_size;
    m_size = SIZE{0, 0};
    m_sizeStale = false;
    ICONINFO info{};
    if (!m_hIcon || !::GetIconInfo(m_hIcon, &info)) return m_size;
    // The icon's bitmaps are copies the caller frees.
    const platform::Bitmap color(info.hbmColor);
    const platform::Bitmap mask(info.hbmMask);
    if (!color.IsNull()) {
        const SIZE size = color.GetSize();
        if (size.cx || size.cy) m_size = size;
    }
    return m_size;
}
