/*
 * Lets the caller draw into a memory bitmap and copies the finished area to the target on
 * destruction.
 */
#include "ui/gdi/OffscreenDC.h"

COffscreenDC::COffscreenDC(HDC target, const RECT* rect) : m_target(target)
{
    if (rect && !::IsRectEmpty(rect)) {
        m_rect = *rect;
    } else {
        ::GetClipBox(target, &m_rect);
    }
    if (m_rect.right <= 0 || m_rect.bottom <= 0) return;
    if (!CreateCompatibleDC(target)) return;
    // The bitmap spans from the origin to the right and bottom edges, so drawing keeps the
    // target's coordinates: a rectangle from (100, 50) to (300, 200) takes 300 x 200 pixels.
    if (!m_bitmap.CreateCompatibleBitmap(target, m_rect.right, m_rect.bottom)) return;
    m_previousBitmap = SelectObject(m_bitmap);
    if (m_rect.top > 0) ExcludeClipRect(0, 0, m_rect.right, m_rect.top);
    if (m_rect.left > 0) ExcludeClipRect(0, m_rect.top, m_rect.left, m_rect.bottom);
}

COffscreenDC::~COffscreenDC()
{
    if (!m_previousBitmap) return;   // nothing was drawn to
    ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, Handle(),
             m_rect.left, m_rect.top, SRCCOPY);
    // A bitmap still selected into a context cannot be deleted, so the previous one goes back
    // first.
    SelectObject(m_previousBitmap);
    // The bitmap and the memory context go with the members and the base.
}
