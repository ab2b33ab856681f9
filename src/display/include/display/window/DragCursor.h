#pragma once
// The record and picture of one drag of channels, descriptors or log files
// from a window of the program to another. The source asks the window under
// the cursor whether it takes the items (WM_DRAG_OVER: the target sets the
// accepted flag and answers non-zero; a window that answers 0 refuses) and
// hands them to the accepting target when the button is released
// (WM_DRAG_DROP, the drop point in the position field). Both messages carry
// the record in lParam.
//
// Records are known to the process while they live, so a window reads only a
// record a drag of this process made: a pointer that any program can post is
// never trusted. Sources ask only windows of their own process, and a
// release over the source or over no window drops nothing.
#include <windows.h>

#include "interfaces/window/AppMessages.h"
#include "platform/LiveRecord.h"
#include "platform/gdi/ImageList.h"

class CDragCursor : public platform::LiveRecord<CDragCursor> {
public:
    // What the items are.
    static constexpr int kChannels = 0;        // CChannel*
    static constexpr int kDescriptors = 1;     // CChannelDescriptor*
    static constexpr int kLogFiles = 2;        // the open-log dialog's file list
    static constexpr int kLogSelection = 3;    // its list of files to open

    // The picture's hot spot: the cursor's place in the image.
    static constexpr int kHotSpotX = 12;
    static constexpr int kHotSpotY = 24;

    // Loads the drag pictures (bitmap 6580: eight cells 32 pixels wide).
    CDragCursor();
    ~CDragCursor();

    // The source's steps. Begin starts a drag of count items (owned by the
    // source, valid until End) from the source window, shows the picture and
    // captures the mouse; false while a drag runs already.
    bool Begin(HWND source, int itemKind, int itemCount, void* const* itemList);
    // A mouse move to the screen point while dragging: the window under it
    // is asked, unless it is the source (or inside it), belongs to another
    // process or there is none: then nothing accepts. The picture follows.
    void DragTo(HWND source, POINT screen);
    // For sources that decide themselves what takes their items: the cursor
    // at the screen point over the target, which accepts or not.
    void Place(POINT screen, HWND window, bool accepts);
    // The button released: the accepting target gets the drop; the drag
    // ends in every case. The items are the source's again afterwards.
    void End(HWND source);
    // Ends the drag without a drop (the items went away).
    void Cancel(HWND source);
    // The source window's mouse messages while dragging: a move drags, the
    // left button's release ends the drag, the capture taken by another
    // window cancels it. True when the message was one of them.
    bool HandleSourceMessage(HWND source, UINT message, LPARAM lParam);
    bool IsDragging() const { return dragging != 0; }

    // The picture for kind, count and accepted flag: 0 to 3 for channels
    // and descriptors, 4 to 7 for log files (one item accepted, refused;
    // several accepted, refused).
    int GetImageIndex() const;
    void Show();
    void Hide();
    // Hides and shows again (after the accepted flag changed).
    void Refresh();
    void Move();
    HIMAGELIST GetImageList() const { return m_images; }

    template <class T>
    T* GetItem(int index) const
    {
        return index >= 0 && index < count && items ? static_cast<T*>(items[index]) : nullptr;
    }
    // Whether the drag carries items of the kind.
    bool Carries(int itemKind) const { return kind == itemKind && count > 0 && items; }

    int dragging = 0;
    int kind = kChannels;
    int count = 0;
    void* const* items = nullptr;       // not owned
    HWND target = nullptr;              // the window last asked
    POINT position{0, 0};               // screen coordinates
    bool accepted = false;

private:
    void Reset();

    platform::ImageList m_images;
    bool m_shown = false;
};
