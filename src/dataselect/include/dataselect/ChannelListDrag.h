#pragma once
// Channels dragged out of a plain list box whose items carry their CChannel:
// a press on an item that moves past the system's drag distance, with the
// button held, drags that item's channel with the CDragCursor protocol; the
// component under the release takes it, a release over the list or over no
// taker drops nothing. A press that does not move stays the list's click.

#include <windows.h>

#include "display/window/DragCursor.h"
#include "platform/window/ContainedWindow.h"

class CChannel;

class CChannelListDrag final : public platform::MessageMap {
public:
    CChannelListDrag();
    ~CChannelListDrag();
    CChannelListDrag(const CChannelListDrag&) = delete;
    CChannelListDrag& operator=(const CChannelListDrag&) = delete;

    // Follows the list's presses from now on.
    void Attach(HWND list);
    // Ends a running drag without a drop: the list's items are going.
    void Cancel();
    const CDragCursor& GetDragCursor() const { return m_drag; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void FollowPress(HWND list, LPARAM point);

    platform::ContainedWindow m_hook;
    CDragCursor m_drag;
    CChannel* m_channel = nullptr;   // the dragged item's; not owned
};
