#pragma once
// An owned image list of the common controls: destroyed with the owner
// unless it was detached (handed to a control that destroys it).

#include <windows.h>
#include <commctrl.h>
#include <utility>

namespace platform {

class ImageList {
public:
    ImageList() noexcept = default;
    explicit ImageList(HIMAGELIST list) noexcept : m_list(list) {}
    ~ImageList() { Destroy(); }
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
    ImageList(ImageList&& other) noexcept : m_list(std::exchange(other.m_list, nullptr)) {}
    ImageList& operator=(ImageList&& other) noexcept
    {
        if (this != &other) Attach(std::exchange(other.m_list, nullptr));
        return *this;
    }

    HIMAGELIST Handle() const noexcept { return m_list; }
    operator HIMAGELIST() const noexcept { return m_list; }
    bool IsNull() const noexcept { return m_list == nullptr; }
    void Attach(HIMAGELIST list) noexcept
    {
        if (list == m_list) return;
        Destroy();
        m_list = list;
    }
    [[nodiscard]] HIMAGELIST Detach() noexcept { return std::exchange(m_list, nullptr); }
    bool Destroy() noexcept
    {
        HIMAGELIST list = std::exchange(m_list, nullptr);
        return list && ::ImageList_Destroy(list);
    }

    bool Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        Attach(::ImageList_Create(cx, cy, flags, initial, grow));
        return m_list != nullptr;
    }
    int GetImageCount() const { return ::ImageList_GetImageCount(m_list); }
    bool GetIconSize(int& cx, int& cy) const { return ::ImageList_GetIconSize(m_list, &cx, &cy) != FALSE; }
    bool SetIconSize(int cx, int cy) { return ::ImageList_SetIconSize(m_list, cx, cy) != FALSE; }
    COLORREF SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(m_list, color); }

    // Adding copies the bitmaps and icons; the caller keeps its own.
    int Add(HBITMAP bitmap, HBITMAP mask = nullptr) { return ::ImageList_Add(m_list, bitmap, mask); }
    int AddMasked(HBITMAP bitmap, COLORREF mask) { return ::ImageList_AddMasked(m_list, bitmap, mask); }
    int AddIcon(HICON icon) { return ::ImageList_ReplaceIcon(m_list, -1, icon); }
    int ReplaceIcon(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_list, index, icon); }
    bool Replace(int index, HBITMAP bitmap, HBITMAP mask)
    {
        return ::ImageList_Replace(m_list, index, bitmap, mask) != FALSE;
    }
    bool Remove(int index) { return ::ImageList_Remove(m_list, index) != FALSE; }
    bool RemoveAll() { return Remove(-1); }

    bool Draw(HDC dc, int index, int x, int y, UINT style = ILD_NORMAL) const
    {
        return ::ImageList_Draw(m_list, index, dc, x, y, style) != FALSE;
    }
    // A new icon that the caller destroys.
    HICON GetIcon(int index, UINT flags = ILD_NORMAL) const { return ::ImageList_GetIcon(m_list, index, flags); }

    bool BeginDrag(int index, int hotX, int hotY) { return ::ImageList_BeginDrag(m_list, index, hotX, hotY) != FALSE; }
    static bool DragMove(int x, int y) { return ::ImageList_DragMove(x, y) != FALSE; }
    static bool DragShowNolock(bool show) { return ::ImageList_DragShowNolock(show) != FALSE; }
    static void EndDrag() { ::ImageList_EndDrag(); }

private:
    HIMAGELIST m_list = nullptr;
};

}   // namespace platform
