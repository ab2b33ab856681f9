#pragma once
// The placement a dock window keeps of its own: docked or floating, edge,
// row, position in the row, size, pinned, visible, floating rectangle and
// transparency. It is read from and written to a chunk that the owner
// provides, and ordered by its packed form.

#include <windows.h>

class IChunkReader;
class IChunkWriter;

struct CVxlDockState {
    // Edge codes of the docking frame: the low two bits give the edge.
    static constexpr int kSideBottom = 0;
    static constexpr int kSideRight = 1;
    static constexpr int kSideTop = 2;
    static constexpr int kSideLeft = 3;

    static constexpr int kTransparencyNone = 0;
    static constexpr int kTransparencyAlpha = 1;
    static constexpr int kTransparencyColorKey = 2;

    int dockSide = kSideLeft;
    int dockIndex = 0;
    float dockOffset = 0.5f;
    int isDocked = 1;
    int isPinned = 0;
    int visible = 0;
    RECT position{0, 0, 220, 160};
    int width = 220;
    int height = 160;
    int transparency = kTransparencyNone;
    int transparencyValue = 0;

    static bool IsHorizontalSide(int side) { return (side & 1) == 0; }

    // One value that orders windows edge by edge (left, top, right, bottom),
    // row by row and by position in the row.
    DWORD GetPackedDockState() const;

    // Reads the keys that are present; a missing key leaves its field as it
    // is. Values no window could show with are brought back into range (see
    // FitToScreens). Always true.
    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* writer) const;

    // A saved layout may come from another machine or a damaged file: sizes
    // beyond reason, offsets outside the row, a floating rectangle off every
    // screen or a fully transparent window. Brings each back to something
    // the user can see and reach.
    void FitToScreens();
};
