#pragma once
// The test track of the track displays' program tests: a square of 250 m
// driven anticlockwise on screen from its bottom-left corner, and where a
// lap distance shows on a map of it. The test log's distance climbs 100 m a
// second, so a lap of 1000 m goes once round it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "MessagePump.h"
#include "SquareTrackPoints.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/session/DelvarSession.h"
#include "display/worksheet/Worksheet.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "interfaces/plugin/IProject.h"
#include "tracks/Track.h"

namespace {

constexpr float kSide = 250.0f;
constexpr double kUnitsPerMetre = 1e4;
constexpr double kMetresPerSecond = 100.0;

// Where a lap distance shows in a map of that client size with one contour:
// the square's extent fits the smaller side less a 20-pixel border, centred.
inline POINT ExpectedPixel(double lapDistance, RECT client)
{
    const double w = client.right - client.left, h = client.bottom - client.top;
    const double extent = kSide * kUnitsPerMetre;
    const double e = std::min(w - 20, h - 20) / extent;
    const double left = w / 2 - extent / 2 * e, bottom = h / 2 + extent / 2 * e;
    double x = 0, y = 0;   // metres, y up
    const double d = std::fmod(lapDistance, 4 * kSide);
    if (d < kSide) {
        x = d;
    } else if (d < 2 * kSide) {
        x = kSide, y = d - kSide;
    } else if (d < 3 * kSide) {
        x = 3 * kSide - d, y = kSide;
    } else {
        y = 4 * kSide - d;
    }
    return POINT{static_cast<LONG>(std::lround(left + x * kUnitsPerMetre * e)),
                 static_cast<LONG>(std::lround(bottom - y * kUnitsPerMetre * e))};
}

// The session's track "Spa" (made by the track manager's plug-in) made the
// square; null when the project has no such track.
inline CTrack* MakeSquareTrack(CDelvarSession* session)
{
    auto* track = session ? dynamic_cast<CTrack*>(session->GetProject()->GetTrack(L"Spa")) : nullptr;
    if (!track) return nullptr;
    track->SetPoints(SquareTrackPoints(kSide));
    track->SetLength(4 * kSide);
    return track;
}

// A key pressed in the focused window through the frame's accelerators,
// with or without Ctrl; whether the frame took it.
inline bool PressKey(CConsoleMainFrame& frame, HWND focus, UINT key, bool ctrl)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{focus, WM_KEYDOWN, key, 1, 0, {}};
    const bool taken = frame.PreTranslateMessage(&message);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    Pump(10);
    return taken;
}

// A component from the Add menu: its properties open at once, modally,
// inside the command, and are cancelled from a second thread. The
// component (the worksheet keeps its reference) or null.
inline IControl* AddTrackComponent(HWND frame, CDelvarSession* session, int command, const wchar_t* name,
                                   const wchar_t* properties)
{
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    if (!sheet) return nullptr;
    CWorksheet* worksheet = sheet->GetComponentWorksheet();
    bool cancelled = false;
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(properties);
        if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        cancelled = dialog && modal::WaitGone(dialog);
    });
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    IControl* control = nullptr;
    const bool added = PumpUntil([&] { return worksheet->FindControl(name, &control) && control; });
    user.join();
    if (!added || !cancelled) return nullptr;
    Pump(20);
    control->Release();
    return control;
}

// The program with a Circuit project whose track "Spa" is the square and
// the test log, whose distance climbs 100 m a second, open.
class SquareTrackRoad : public ProgramRoad {
protected:
    std::string Log() const override { return CircuitTestLog(10); }
    // The session, or null when a step fails.
    CDelvarSession* OpenSquareTrackProject(int width = 1200)
    {
        CDelvarSession* session = NewCircuitProject(width, 900);
        track = MakeSquareTrack(session);
        if (!track) return nullptr;
        PrepareTrack(*track);
        return !testing::Test::HasFatalFailure() && OpenLogThroughDialog() ? session : nullptr;
    }
    // What a fixture gives the track before the log opens (as a track read
    // from its file has it).
    virtual void PrepareTrack(CTrack&) {}

    CTrack* track = nullptr;
};

} // namespace
