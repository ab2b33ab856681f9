#pragma once
// The record a channel drag source sends with its drop question (0x8032)
// and its drop (0x8033) to the window under the cursor. Live records are
// known to the process, so that a window only reads a record that a drag of
// this process made: a pointer that any program can post is never trusted.
#include <windows.h>

class CChannel;

struct CChannelDragData {
    CChannelDragData();
    ~CChannelDragData();
    CChannelDragData(const CChannelDragData&) = delete;
    CChannelDragData& operator=(const CChannelDragData&) = delete;

    // The record behind a message parameter, or null when it is not a live
    // record of this process.
    static CChannelDragData* FromParam(LPARAM lParam);

    int kind = 0;              // 0: a list of channels
    UINT count = 0;
    CChannel** items = nullptr;
    POINT position{0, 0};      // screen coordinates
    BYTE accept = 0;           // set by the target in answer to the question
};
