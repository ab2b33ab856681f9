#pragma once
// Owner of one handle: freed with the owner by Traits::Free (which answers
// whether it freed anything), unless it was detached.

#include <utility>

namespace platform {

template <class H, class Traits>
class OwnedHandle {
public:
    OwnedHandle() noexcept = default;
    explicit OwnedHandle(H handle) noexcept : m_handle(handle) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other) Attach(std::exchange(other.m_handle, nullptr));
        return *this;
    }

    H Handle() const noexcept { return m_handle; }
    operator H() const noexcept { return m_handle; }
    bool IsNull() const noexcept { return m_handle == nullptr; }

    // Takes ownership of the handle, freeing the one held before.
    void Attach(H handle) noexcept
    {
        if (handle == m_handle) return;
        Reset();
        m_handle = handle;
    }
    [[nodiscard]] H Detach() noexcept { return std::exchange(m_handle, nullptr); }
    bool Reset() noexcept
    {
        H handle = std::exchange(m_handle, nullptr);
        return handle && Traits::Free(handle);
    }

protected:
    // For the creating members of derived owners.
    H Adopt(H handle) noexcept
    {
        Attach(handle);
        return handle;
    }

private:
    H m_handle = nullptr;
};

} // namespace platform
