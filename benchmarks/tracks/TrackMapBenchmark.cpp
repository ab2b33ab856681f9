// Times, in one run, the track map drawing a 100,000-point track with three
// contours of coloured ranges and 100 notes, beside a plain Polyline of the
// same points (already in pixels, storage reused) into a buffer of the same
// size copied to the window. A cursor move is timed too, and the static
// layer's renders counted over 100 moves: it should render none.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "../data/BestTime.h"
#include "../data/HostWindow.h"
#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDCs.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/TracksLibrary.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/TrackMap.h"
#include "ui/UiLibrary.h"
#include "ui/window/Callbacks.h"

namespace {

// A synthetic circuit is shown in a track map on a host window, and several kinds of repaint are
// timed against drawing the same points directly. The map's contours, cursor and notes come from a
// handler on its PreRenderEvent, which main steers through the handler's public fields. The
// handler also hands the cursor back through such a field, so a paint that runs it must come
// before the cursor timing. The libraries are started before anything else and finalised after the
// block that holds the track and the map.
constexpr int kPoints = 100000;
constexpr int kNotes = 100;
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kRepeats = 7;

// A wavy circuit of about 5 km: a circle of 800 m with a ripple of 40 m.
CTrackPointList CircuitPoints(float& length)
{
    CTrackPointList points;
    points.reserve(kPoints);
    double distance = 0.0, px = 0.0, py = 0.0;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kPoints;
        // The ripple has 12 waves per lap, so the radius swings between 760 and 840.
        const double r = 800.0 + 40.0 * std::sin(12.0 * a);
        const double x = r * std::cos(a), y = -r * std::sin(a);
        if (i > 0) distance += std::hypot(x - px, y - py);
        const float heading = static_cast<float>(std::atan2(-(y - py), x - px));
        // The scale is 10,000 per unit, as integers: a radius of 840 gives at most 8,400,000,
        // which fits a LONG. The minus in the heading undoes the flip of y made above.
        points.emplace_back(POINT{std::lround(x * 1e4), std::lround(y * 1e4)}, static_cast<float>(distance), heading);
        px = x;
        py = y;
    }
    // The length stops at the last point; the gap back to the first is not counted.
    length = static_cast<float>(distance);
    return points;
}

// Fills the map whenever its pre-render event fires. The event owns the handler, while main keeps
// a plain pointer to change notes between timings and to reach the cursor.
class Filler : public CEventHandler {
public:
    Filler(CTrackMap& map, float length) : m_map(map), m_length(length) {}
    int Invoke(INT_PTR, INT_PTR, INT_PTR) override
    {
        const COLORREF colours[] = {RGB(220, 40, 40), RGB(40, 160, 40), RGB(40, 80, 220), RGB(200, 160, 0)};
        for (int k = 0; k < 3; ++k) {
            CTMContour* contour = m_map.GetContour("contour." + std::to_string(k), k);
            // The 20 ranges meet end to end: range 0 ends at length / 20, where range 1 starts,
            // and range 19 ends at the full length. Adding k shifts the colours, so range 0 is red
            // on contour 0, green on contour 1 and blue on contour 2.
            for (int r = 0; r < 20; ++r)
                contour->AddColoredRange({m_length * r / 20, m_length * (r + 1) / 20, colours[(r + k) % 4]});
        }
        cursor = m_map.GetCursor("cursor", 0);
        cursor->SetDistance(cursorAt);
        for (int n = 0; n < notes; ++n) {
            CTMNote* note = m_map.GetNote("note." + std::to_string(n), 0);
            // The spacing uses kNotes rather than notes, so a note's place does not depend on how
            // many are made: note 50 is at half the lap.
            note->SetDistance(m_length * n / kNotes);
            note->SetText(L"Note " + std::to_wstring(n));
        }
        return 0;
    }
    // Null until the handler has run once, and set again at each run.
    CTMCursor* cursor = nullptr;
    float cursorAt = 100.0f;
    int notes = kNotes;

private:
    CTrackMap& m_map;
    float m_length;
};

// Draws the whole window before returning: UpdateWindow sends WM_PAINT directly instead of leaving
// it queued, and GdiFlush empties the GDI batch so that the calls are counted in the timing.
void Paint(HWND window)
{
    ::InvalidateRect(window, nullptr, FALSE);
    ::UpdateWindow(window);
    ::GdiFlush();
}

} // namespace

int main()
{
    // Each library is started after the ones it is listed behind, and they are finalised in the
    // reverse order at the end.
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    TracksInitialise();
    {
        float length = 0.0f;
        CTrack track(L"Benchmark", nullptr);
        // This call also fills in length, so it must come before SetLength and before the handler
        // is made with that length.
        track.SetPoints(CircuitPoints(length));
        track.SetLength(length);
        track.SetClockwise(false);
        HWND host = BenchmarkHostWindow(kWidth, kHeight);
        CTrackMap map;
        auto ownedFiller = std::make_unique<Filler>(map, length);
        // Taken before the move below, which leaves ownedFiller empty. The pointer stays good as
        // long as the event keeps the handler.
        Filler* filler = ownedFiller.get();
        map.PreRenderEvent.AppendHandler(std::move(ownedFiller));
        map.SetParentHwnd(host);
        map.Create();
        ::MoveWindow(map.GetHwnd(), 0, 0, kWidth, kHeight, TRUE);
        map.SetTrack(&track);
        // A first paint outside the timings, so that one-time work is not charged to the first
        // repeat.
        Paint(map.GetHwnd());
        map.GetSizesScheme()->SetSize("Material", 3);

        const double fullMs = BestMilliseconds(
            [&] {
                map.Rebuild();
                Paint(map.GetHwnd());
            },
            kRepeats);
        // Only the note count changes here, so the gap between this time and the full one is the
        // cost of the notes.
        filler->notes = 0;
        const double bareMs = BestMilliseconds(
            [&] {
                map.Rebuild();
                Paint(map.GetHwnd());
            },
            kRepeats);
        // The notes are put back and painted untimed, so the redraw and cursor timings below run
        // on the full map again.
        filler->notes = kNotes;
        map.Rebuild();
        Paint(map.GetHwnd());
        const double redrawMs = BestMilliseconds(
            [&] {
                map.SetDirtyFlags(kTMDirtyRedraw);
                Paint(map.GetHwnd());
            },
            kRepeats);
        const int rendersBefore = map.GetStaticRenderCount();
        int moves = 0;
        const double cursorMs = BestMilliseconds(
            [&] {
                // The fraction steps through 0.02, 0.03 and on to 0.97, then 0.01 at move 97 and
                // round again. Two moves in a row therefore never give the same distance, and each
                // paint has a real change to show.
                filler->cursor->SetDistance(length * ((++moves % 97) + 1) / 100.0f);
                Paint(map.GetHwnd());
            },
            100);
        const int cursorRenders = map.GetStaticRenderCount() - rendersBefore;

        // The plain loop: the same points in pixels, one Polyline into a
        // reused buffer, copied to the window.
        std::vector<POINT> pixels(track.GetRotatedPoints().size());
        // The points are converted before the timing, so the baseline pays for drawing alone.
        CTMModelRoot* model = map.GetModelRoot();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const CTrackPoint& p = track.GetRotatedPoints()[i];
            pixels[i] = model->ModelToClient(POINT{p.x, p.y});
        }
        platform::ClientDC screen(map.GetHwnd());
        platform::DC buffer(::CreateCompatibleDC(screen));
        // The bitmap is made to match the screen DC, not the memory DC: a new memory DC holds a 1
        // by 1 monochrome bitmap, and matching that would give a monochrome buffer.
        platform::Bitmap bitmap(::CreateCompatibleBitmap(screen, kWidth, kHeight));
        // The old bitmap is kept to be selected back after the timing. Locals are destroyed in
        // reverse order, so bitmap goes before buffer, and GDI does not delete a bitmap that is
        // still selected into a DC.
        HGDIOBJ old = ::SelectObject(buffer, bitmap.Handle());
        const double polylineMs = BestMilliseconds(
            [&] {
                ::PatBlt(buffer, 0, 0, kWidth, kHeight, WHITENESS);
                ::Polyline(buffer, pixels.data(), static_cast<int>(pixels.size()));
                ::BitBlt(screen, 0, 0, kWidth, kHeight, buffer, 0, 0, SRCCOPY);
                ::GdiFlush();
            },
            kRepeats);
        ::SelectObject(buffer, old);

        std::printf("%-60s %10s %10s %9s\n", "work", "map", "polyline", "ratio");
        std::printf("%-60s %10.3f ms %10.3f ms %9.2fx\n", "rebuild, layout, notes placed, paint (100k points)", fullMs,
                    polylineMs, fullMs / polylineMs);
        std::printf("%-60s %10.3f ms %10.3f ms %9.2fx\n", "the same without notes", bareMs, polylineMs,
                    bareMs / polylineMs);
        std::printf("%-60s %10.3f ms %10.3f ms %9.2fx\n", "static layer redrawn (colours changed)", redrawMs,
                    polylineMs, redrawMs / polylineMs);
        std::printf("%-60s %10.3f ms %10.3f ms %9.2fx\n", "cursor moved", cursorMs, polylineMs, cursorMs / polylineMs);
        std::printf("static layer renders over 100 cursor moves: %d\n", cursorRenders);
        ::DestroyWindow(host);
    }
    TracksFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}
