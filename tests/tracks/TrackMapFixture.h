#pragma once
// A track map in a real window over a square track, with the arithmetic of
// its fit worked out apart from the map: the track is a square of 1000 m
// (points every 10 m) driven anticlockwise on screen from its bottom-left
// corner: east along the bottom, north up the right side, west along the
// top and south down the left side. The map's client area is 600 x 400.

#include <windows.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "MessagePump.h"
#include "RealInput.h"
#include "SquareTrackPoints.h"
#include "display/colors/ColorScheme.h"
#include "tracks/Track.h"
#include "tracks/map/TrackMap.h"
#include "ui/window/Callbacks.h"

namespace trackmap_test {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr float kSide = 1000.0f;
constexpr float kLength = 4 * kSide;
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kForeground = RGB(0, 0, 128);
constexpr COLORREF kMark = RGB(200, 0, 0);

// Where a point of the square (metres, y up) shows with n contours: the
// track's 1e7 units fit the 400-pixel height less the border 10 n + 10,
// centred; one pixel of the map's own scale is 1e7 / 400 model units.
struct Fit {
    explicit Fit(int contours, RECT view = RECT{0, 0, kWidth, kHeight})
    {
        const double w = view.right - view.left, h = view.bottom - view.top;
        e = std::min(w - (10 * contours + 10), h - (10 * contours + 10)) / 1e7;
        dx = (view.left + (view.right - view.left) / 2) - 5e6 * e;
        dy = (view.top + (view.bottom - view.top) / 2) + 5e6 * e;
        pixel = std::max(1e7 / w, 1e7 / h) * e;
    }
    POINT At(double xMetres, double yMetres) const
    {
        return POINT{static_cast<LONG>(std::lround(dx + xMetres * 1e4 * e)),
                     static_cast<LONG>(std::lround(dy - yMetres * 1e4 * e))};
    }
    double e, dx, dy;
    double pixel;   // the map's pixel in screen pixels
};

// An ItemEvent, ClickEvent ... handler that records or runs a function.
class Handler : public CEventHandler {
public:
    explicit Handler(std::function<int(INT_PTR, INT_PTR, INT_PTR)> fn) : m_fn(std::move(fn)) {}
    int Invoke(INT_PTR a, INT_PTR b, INT_PTR c) override { return m_fn(a, b, c); }

private:
    std::function<int(INT_PTR, INT_PTR, INT_PTR)> m_fn;
};

class MapWindow {
public:
    MapWindow()
    {
        host = ::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
        track = std::make_unique<CTrack>(L"Square", nullptr);
        track->SetPoints(SquareTrackPoints(kSide));
        track->SetLength(kLength);
        track->SetClockwise(false);
        map = std::make_unique<CTrackMap>();
        CComponentColorScheme scheme(nullptr);
        AddDefaultComponentColors(scheme);
        scheme.SetRGBEntry(kCptDataBackground, GetComponentColorName(kCptDataBackground), 0, kBackground, kBackground);
        scheme.SetRGBEntry(kCptDataForeground, GetComponentColorName(kCptDataForeground), 0, kForeground, kForeground);
        scheme.SetRGBEntry(kRangeMark, GetComponentColorName(kRangeMark), 0, kMark, kMark);
        map->OnColorSchemesChanged(&scheme);
        map->PreRenderEvent.AppendHandler(std::make_unique<Handler>([this](INT_PTR, INT_PTR, INT_PTR) {
            if (fill) fill(*map);
            return 0;
        }));
        map->SetParentHwnd(host);
        map->Create();
        ::MoveWindow(map->GetHwnd(), 0, 0, kWidth, kHeight, TRUE);
        ::SetForegroundWindow(host);
        map->SetTrack(track.get());
    }
    ~MapWindow()
    {
        map.reset();
        track.reset();
        ::DestroyWindow(host);
    }
    // Rebuilds with the filler and paints.
    void Show(std::function<void(CTrackMap&)> filler)
    {
        fill = std::move(filler);
        map->Rebuild();
        Paint();
    }
    void Paint()
    {
        ::InvalidateRect(map->GetHwnd(), nullptr, FALSE);
        ::UpdateWindow(map->GetHwnd());
        PumpUntilQuiet();
    }
    POINT Screen(POINT client) const
    {
        ::ClientToScreen(map->GetHwnd(), &client);
        return client;
    }
    // A drag by the user: press, move in steps, release.
    void Drag(POINT from, POINT to, const std::function<void()>& whilePressed = {})
    {
        SendMouse(Screen(from));
        PumpUntilQuiet();
        SendMouse(Screen(from), MOUSEEVENTF_LEFTDOWN);
        PumpUntilQuiet();
        if (whilePressed) whilePressed();
        for (int step = 1; step <= 5; ++step) {
            const POINT at{from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5};
            SendMouse(Screen(at));
            PumpUntilQuiet();
        }
        SendMouse(Screen(to), MOUSEEVENTF_LEFTUP);
        PumpUntilQuiet();
    }

    HWND host = nullptr;
    std::unique_ptr<CTrack> track;
    std::unique_ptr<CTrackMap> map;
    std::function<void(CTrackMap&)> fill;
};

} // namespace trackmap_test
