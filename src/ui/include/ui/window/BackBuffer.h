#pragma once
// An off-screen bitmap with its memory device context: self-painting
// windows draw into it and copy it to the screen in one step. It lives on
// between paints and is made again only when its size changes. As a layer
// of a window it knows whether what it holds is out of date: changes mark
// it dirty, the paint that draws it again takes the mark.

#include <windows.h>

#include <utility>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

class CBackBuffer {
public:
    // The bitmap: compatible with the reference context, or a 32-bit
    // top-down DIB section whose pixels code may write itself.
    enum class Kind { Compatible, Pixels32 };

    explicit CBackBuffer(Kind kind = Kind::Compatible) : m_kind(kind) {}
    virtual ~CBackBuffer();
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    // Copies the whole buffer to the target at x, y.
    virtual void Blit(HDC target, int x, int y);

    // A buffer of cx by cy compatible with the reference context; nothing
    // happens for an empty size or the current size.
    void Resize(HDC reference, int cx, int cy);
    // The context to draw into; none before the first Resize.
    HDC GetDC() const { return m_dc; }
    // False when there is no bitmap.
    bool GetSize(int* cx, int* cy) const;
    // Frees the bitmap and its context; the next Resize makes them again.
    void Release() { Free(); }

    void MarkDirty() { m_dirty = true; }
    // Whether the layer is to be drawn again, clearing the mark: changes
    // made while it is drawn mark it again.
    bool TakeDirty() { return std::exchange(m_dirty, false); }

private:
    void Free();

    Kind m_kind;
    platform::DC m_dc;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;   // selected into m_dc before our bitmap
    bool m_dirty = true;            // a new bitmap holds nothing yet
};

// Copies the buffer with a constant transparency.
class CAlphaBackBuffer : public CBackBuffer {
public:
    explicit CAlphaBackBuffer(int alpha) : m_alpha(alpha) {}

    void Blit(HDC target, int x, int y) override;

private:
    int m_alpha;
};
