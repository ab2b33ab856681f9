#pragma once
// One icon handle, owned or borrowed, measured once. Loads from this
// module's resources or from the system's shared icons; an owned handle is
// destroyed with the icon or when another one takes its place.

#include <windows.h>

class CVxlIcon {
public:
    // A negative resource id leaves the icon empty.
    explicit CVxlIcon(int resourceId = -1, int width = 0, int height = 0);
    virtual ~CVxlIcon();
    CVxlIcon(const CVxlIcon&) = delete;
    CVxlIcon& operator=(const CVxlIcon&) = delete;

    // Width and height 0 give the resource's own size.
    void Load(int resourceId, int width, int height);
    // A shared system icon (IDI_...): never destroyed by this object.
    void LoadSystemIcon(int id, int width, int height);
    void Attach(HICON icon);
    void AttachShared(HICON icon);
    // The caller owns the handle afterwards; the icon still shows it.
    HICON Detach();
    void Destroy();
    bool IsOwned() const { return m_owned; }
    // The colour bitmap's size; 0 x 0 for an empty or monochrome icon.
    const SIZE& GetSize();

    HICON m_hIcon = nullptr;

private:
    bool m_owned = false;
    bool m_sizeStale = true;
    SIZE m_size{0, 0};
};
