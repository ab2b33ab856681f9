#pragma once
// The square test track: driven anticlockwise on screen from its
// bottom-left corner (east along the bottom, north up the right side, west
// along the top, south down the left side), a point every 10 m. A metre is
// 1e4 track units; screen y grows downwards.

#include <windows.h>

#include <numbers>

#include "tracks/Track.h"

// The points of a square of that side (metres, a multiple of 10), the last
// one closing it at four sides' distance. A corner's point keeps the
// heading of the side before it.
inline CTrackPointList SquareTrackPoints(float side)
{
    const float pi = std::numbers::pi_v<float>;
    const float headings[4] = {0.0f, pi / 2, pi, 3 * pi / 2};
    const int dx[4] = {1, 0, -1, 0};
    const int dy[4] = {0, -1, 0, 1};
    const int pointsPerSide = static_cast<int>(side / 10);
    CTrackPointList points;
    LONG x = 0, y = 0;
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < pointsPerSide; ++k) {
            const float heading = k == 0 ? headings[s > 0 ? s - 1 : 0] : headings[s];
            points.emplace_back(POINT{x, y}, s * side + k * 10.0f, heading);
            x += dx[s] * 100000;
            y += dy[s] * 100000;
        }
    }
    points.emplace_back(POINT{0, 0}, 4 * side, headings[3]);
    return points;
}
