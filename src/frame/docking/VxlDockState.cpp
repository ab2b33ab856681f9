/*
 * Keeps a dock window's placement, docked or floating, and moves it to and from chunk storage.
 * Load and Save split on the docked flag: a docked window has side, index, size, pin and offset, a
 * floating one has a rectangle and transparency. After reading, Load calls FitToScreens, which
 * brings the numbers into range and moves an unreachable floating rectangle back onto a screen.
 * GetPackedDockState squeezes side, index and offset into one DWORD.
 */
#include "frame/docking/VxlDockState.h"

#include <algorithm>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"

namespace {

constexpr int kMaxDockIndex = 0x3FFF;   // what the packed form can hold
constexpr int kMinSize = 24;
constexpr int kMaxSize = 8192;
// Below this alpha a floating window can no longer be found on the screen.
constexpr int kMinAlpha = 32;

// Zero or less counts as not set and gives the fallback unchanged. Otherwise 10 becomes 24 and
// 10000 becomes 8192.
int ClampSize(int size, int fallback)
{
    if (size <= 0) return fallback;
    return std::clamp(size, kMinSize, kMaxSize);
}

} // namespace

// The top two bits hold the inverted side, the next 14 the index and the low 16 the offset. Side
// 1, index 3 and offset 0.5 give 2, 3 and 32767, which is 0x80037FFF.
DWORD CVxlDockState::GetPackedDockState() const
{
    const DWORD side = static_cast<DWORD>(~dockSide) & 3;
    const DWORD index = (static_cast<DWORD>(dockIndex) << 16) & 0x3FFF0000;
    const DWORD offset = static_cast<DWORD>(static_cast<int>(dockOffset * 65535.0)) & 0xFFFF;
    return (side << 30) | index | offset;
}

bool CVxlDockState::Load(IChunkReader* reader)
{
    // Without a reader the state stays as it was, and that still counts as success.
    if (!reader) return true;
    reader->ReadInt("Visible", visible);
    reader->ReadInt("IsDocked", isDocked);
    if (isDocked) {
        // Must be read before the size, because the side decides whether the height or the width
        // is stored.
        reader->ReadInt("DockSide", dockSide);
        reader->ReadInt("DockIndex", dockIndex);
        reader->ReadInt(IsHorizontalSide(dockSide) ? "Height" : "Width", IsHorizontalSide(dockSide) ? height : width);
        reader->ReadInt("IsPinned", isPinned);
        reader->ReadFloat("DockOffset", dockOffset);
    } else {
        reader->ReadRect("Position", position);
        if (reader->ReadInt("Transparency", transparency)) {
            if (transparency == kTransparencyColorKey) {
                COLORREF key = 0;
                // The same integer field holds either a colour or an alpha value, depending on the
                // transparency kind.
                if (reader->ReadColor("TransparencyColorKey", key)) transparencyValue = static_cast<int>(key);
            } else if (transparency == kTransparencyAlpha) {
                reader->ReadInt("TransparencyAlpha", transparencyValue);
            }
        }
    }
    FitToScreens();
    return true;
}

void CVxlDockState::Save(IChunkWriter* writer) const
{
    if (!writer) return;
    writer->WriteInt("Visible", visible);
    writer->WriteInt("IsDocked", isDocked);
    if (isDocked) {
        writer->WriteInt("IsPinned", isPinned);
        writer->WriteFloat("DockOffset", dockOffset);
        writer->WriteInt("DockSide", dockSide);
        writer->WriteInt("DockIndex", dockIndex);
        // Just the size across the docked side is written; the other one isn't stored.
        if (IsHorizontalSide(dockSide)) writer->WriteInt("Height", height);
        else writer->WriteInt("Width", width);
        return;
    }
    writer->WriteRect("Position", position);
    // An opaque window gets no transparency keys at all.
    if (transparency == kTransparencyNone) return;
    writer->WriteInt("Transparency", transparency);
    if (transparency == kTransparencyColorKey)
        writer->WriteColor("TransparencyColorKey", static_cast<COLORREF>(transparencyValue));
    else if (transparency == kTransparencyAlpha)
        writer->WriteInt("TransparencyAlpha", transparencyValue);
}

void CVxlDockState::FitToScreens()
{
    dockIndex = std::clamp(dockIndex, 0, kMaxDockIndex);
    // Has to come before the clamp, which would let a NaN through to the conversion in
    // GetPackedDockState.
    if (!std::isfinite(dockOffset)) dockOffset = 0.5f;
    dockOffset = std::clamp(dockOffset, 0.0f, 1.0f);
    width = ClampSize(width, 220);
    height = ClampSize(height, 160);
    // The low byte alone is compared: 0x110 has a low byte of 16, below 32, so the value becomes
    // 32.
    if (transparency == kTransparencyAlpha && (transparencyValue & 0xFF) < kMinAlpha) transparencyValue = kMinAlpha;

    // A floating rectangle keeps its size within reason and is moved onto
    // the nearest screen's work area when no part of its caption row is on
    // any screen.
    int cx = ClampSize(position.right - position.left, width);
    int cy = ClampSize(position.bottom - position.top, height);
    // The test covers just the top 24 pixels, so a window whose body is visible but whose caption
    // is off screen is moved too.
    RECT caption{position.left, position.top, position.left + cx, position.top + std::min(cy, 24)};
    HMONITOR monitor = ::MonitorFromRect(&caption, MONITOR_DEFAULTTONULL);
    const bool reachable = monitor != nullptr;
    if (!reachable) monitor = ::MonitorFromRect(&caption, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(monitor, &info)) {
        // Without monitor data the position is kept and only the size is corrected.
        position.right = position.left + cx;
        position.bottom = position.top + cy;
        return;
    }
    const RECT& work = info.rcWork;
    // The size is cut to the work area before the position is clamped; a wider window would put
    // the upper limit below the lower one.
    cx = std::min(cx, static_cast<int>(work.right - work.left));
    cy = std::min(cy, static_cast<int>(work.bottom - work.top));
    int x = position.left, y = position.top;
    if (!reachable) {
        // On a work area from 0 to 1920, a window 400 wide at x 3000 moves to 1520. A window with
        // a reachable caption isn't moved, even if part of it hangs over the edge.
        x = std::clamp(x, static_cast<int>(work.left), static_cast<int>(work.right) - cx);
        y = std::clamp(y, static_cast<int>(work.top), static_cast<int>(work.bottom) - cy);
    }
    position = RECT{x, y, x + cx, y + cy};
}
