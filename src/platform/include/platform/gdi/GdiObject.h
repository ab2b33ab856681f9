#pragma once
// Owner of one GDI object (pen, brush, font, bitmap, region): deleted with the
// owner, unless it was detached or is a stock object, which is never deleted.

#include <windows.h>
#include <utility>

namespace platform {

bool IsStockObject(HGDIOBJ object) noexcept;

template <class H>
class GdiObject {
public:
    GdiObject() noexcept = default;
    explicit GdiObject(H handle) noexcept : m_handle(handle) {}
    ~GdiObject() { DeleteObject(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) Attach(std::exchange(other.m_handle, nullptr));
        return *this;
    }

    H Handle() const noexcept { return m_handle; }
    operator H() const noexcept { return m_handle; }
    bool IsNull() const noexcept { return m_handle == nullptr; }

    // Takes ownership of the object, deleting the one held before.
    void Attach(H handle) noexcept
    {
        if (handle == m_handle) return;
        DeleteObject();
        m_handle = handle;
    }
    [[nodiscard]] H Detach() noexcept { return std::exchange(m_handle, nullptr); }
    bool DeleteObject() noexcept
    {
        H handle = std::exchange(m_handle, nullptr);
        if (!handle || IsStockObject(handle)) return false;
        return ::DeleteObject(handle) != FALSE;
    }
    int GetObject(int size, void* out) const noexcept { return ::GetObjectW(m_handle, size, out); }

protected:
    // For the creating members of the derived owners.
    H Adopt(H handle) noexcept
    {
        Attach(handle);
        return handle;
    }

private:
    H m_handle = nullptr;
};

}   // namespace platform
