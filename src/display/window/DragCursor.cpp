#include "display/window/DragCursor.h"

#include <windowsx.h>

#include "core/ResourceModules.h"

namespace {

constexpr int kDragPictures = 6580;
constexpr int kCellWidth = 32;
constexpr int kGrow = 4;
constexpr COLORREF kTransparent = RGB(0, 255, 255);

bool IsOwnProcessWindow(HWND window)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId();
}

// The picture is drawn on the screen over the windows; a system that leaves
// traces of it where it went (Wine's, on a display without a compositor)
// has them painted over when the source's window draws itself again.
void RedrawAfterDrag(HWND source)
{
    if (HWND top = source ? ::GetAncestor(source, GA_ROOT) : nullptr)
        ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace

CDragCursor::CDragCursor()
{
    const LPCWSTR name = MAKEINTRESOURCEW(kDragPictures);
    const HINSTANCE module = CResourceModules::Instance().FindResourceModule(name, RT_BITMAP);
    m_images = platform::ImageList(::ImageList_LoadImageW(module, name, kCellWidth, kGrow, kTransparent, IMAGE_BITMAP, 0));
}

CDragCursor::~CDragCursor()
{
    if (m_shown) Hide();
}

int CDragCursor::GetImageIndex() const
{
    const int refused = accepted ? 0 : 1;
    const int several = count == 1 ? 0 : 2;
    switch (kind) {
    case kChannels:
    case kDescriptors:
        return several + refused;
    case kLogFiles:
    case kLogSelection:
        return 4 + several + refused;
    default:
        return refused;
    }
}

void CDragCursor::Show()
{
    if (!m_images) return;
    m_images.BeginDrag(GetImageIndex(), kHotSpotX, kHotSpotY);
    platform::ImageList::DragShowNolock(true);
    m_shown = true;
}

void CDragCursor::Hide()
{
    if (!m_shown) return;
    platform::ImageList::DragShowNolock(false);
    platform::ImageList::EndDrag();
    m_shown = false;
}

void CDragCursor::Refresh()
{
    Hide();
    Show();
}

void CDragCursor::Move()
{
    if (m_shown) platform::ImageList::DragMove(position.x, position.y);
}

bool CDragCursor::Begin(HWND source, int itemKind, int itemCount, void* const* itemList)
{
    if (dragging) return false;
    dragging = 1;
    kind = itemKind;
    count = itemCount;
    items = itemList;
    target = nullptr;
    accepted = false;
    ::GetCursorPos(&position);
    Show();
    Move();
    ::SetCapture(source);
    return true;
}

void CDragCursor::DragTo(HWND source, POINT screen)
{
    if (!dragging) return;
    HWND under = ::WindowFromPoint(screen);
    const bool overSource = under && (under == source || ::IsChild(source, under));
    if (!under || overSource || !IsOwnProcessWindow(under)) {
        Place(screen, nullptr, false);
        return;
    }
    position = screen;
    target = under;
    const bool before = accepted;
    if (::SendMessageW(under, WM_DRAG_OVER, 0, ToParam()) == 0) accepted = false;
    if (accepted != before) Refresh();
    Move();
}

void CDragCursor::Place(POINT screen, HWND window, bool accepts)
{
    position = screen;
    target = window;
    if (accepted != accepts) {
        accepted = accepts;
        Refresh();
    }
    Move();
}

void CDragCursor::End(HWND source)
{
    if (!dragging) return;
    // The drop may open windows: the drag stops (picture and capture) first,
    // and the record keeps its items for the target.
    dragging = 0;
    Hide();
    RedrawAfterDrag(source);
    if (::GetCapture() == source) ::ReleaseCapture();
    if (accepted && target && ::IsWindow(target)) ::SendMessageW(target, WM_DRAG_DROP, 0, ToParam());
    Reset();
}

void CDragCursor::Cancel(HWND source)
{
    if (!dragging) return;
    // Over before the capture goes: the source hears its own release as
    // the end of a drag already ended, not as a cancel to act on.
    dragging = 0;
    Hide();
    RedrawAfterDrag(source);
    if (::GetCapture() == source) ::ReleaseCapture();
    Reset();
}

bool CDragCursor::HandleSourceMessage(HWND source, UINT message, LPARAM lParam)
{
    if (!dragging) return false;
    switch (message) {
    case WM_MOUSEMOVE: {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(source, &screen);
        DragTo(source, screen);
        return true;
    }
    case WM_LBUTTONUP:
        End(source);
        return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) == source) return false;
        Cancel(source);
        return true;
    default:
        return false;
    }
}

void CDragCursor::Reset()
{
    dragging = 0;
    count = 0;
    items = nullptr;
    target = nullptr;
    accepted = false;
}
