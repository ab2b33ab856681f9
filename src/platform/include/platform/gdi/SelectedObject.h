#pragma once
// An owned GDI object (Owner: Pen, Brush, Font ...) that is selected into a
// device context while it is held: the object selected before is put back
// before the owned one is replaced or deleted.

#include <windows.h>

namespace platform {

template <class Owner>
class SelectedObject : public Owner {
public:
    explicit SelectedObject(HDC dc) noexcept : m_dc(dc) {}
    ~SelectedObject() { Release(); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

protected:
    // Selects the object now held (after a creating member made it).
    void SelectHeld()
    {
        if (!this->IsNull()) m_previous = ::SelectObject(m_dc, this->Handle());
    }
    // Puts the previous object back and deletes the held one.
    void Release()
    {
        if (m_previous) ::SelectObject(m_dc, m_previous);
        m_previous = nullptr;
        this->DeleteObject();
    }

private:
    HDC m_dc;   // not owned
    HGDIOBJ m_previous = nullptr;
};

} // namespace platform
