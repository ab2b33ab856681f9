/*
 * Loads an icon from a resource id when it is first asked for and keeps the handle, or holds one
 * supplied by the caller. m_owned separates loaded icons, which are destroyed here, from supplied
 * ones, which are not. The reported size is the display size fixed at construction, not that of
 * the image.
 */
#include "ui/properties/IconResProperty.h"

namespace {

int DisplayExtent(int extent)
{
    return extent > 0 ? extent : 16;
}

} // namespace

CIconResProperty::CIconResProperty(const char* name, int id, CNamedPropertyMap* map, int displayWidth, int displayHeight)
    : CResourceProperty(name, id, map), m_displayWidth(DisplayExtent(displayWidth)),
      m_displayHeight(DisplayExtent(displayHeight))
{
}

CIconResProperty::CIconResProperty(const CIconResProperty& other, CNamedPropertyMap* map)
    : CResourceProperty(other, map), m_displayWidth(other.m_displayWidth), m_displayHeight(other.m_displayHeight)
{
}

CIconResProperty::~CIconResProperty()
{
    ReleaseIcon();
}

HICON CIconResProperty::GetIcon()
{
    if (m_icon || m_value < 0) return m_icon;
    auto* icon = static_cast<HICON>(LoadImageW(m_module, MAKEINTRESOURCEW(m_value), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    if (icon) {
        m_icon = icon;
        m_owned = true;
    }
    return m_icon;
}

SIZE* CIconResProperty::GetSize(SIZE* size)
{
    // Without an icon the result is null and the caller's SIZE is left untouched.
    if (!GetIcon()) return nullptr;
    size->cx = m_displayWidth;
    size->cy = m_displayHeight;
    return size;
}

void CIconResProperty::SetIcon(HICON icon)
{
    if (m_icon && m_owned) DestroyIcon(m_icon);
    m_icon = icon;
    // The caller keeps ownership, so a later ReleaseIcon leaves this handle alone.
    m_owned = false;
}

void CIconResProperty::ReleaseIcon()
{
    if (!m_icon || !m_owned) return;
    DestroyIcon(m_icon);
    m_icon = nullptr;
    m_owned = false;
}

bool CIconResProperty::SetValue(const int& id)
{
    if (!CResourceProperty::SetValue(id)) return false;
    ReleaseIcon();
    return true;
}
