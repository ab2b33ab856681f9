#pragma once
// One point of a track's map: position in 1e-4 m (y down), distance along
// the track in metres and the heading of the step ending here, with the
// sine and cosine of the heading's right-hand normal cached for drawing.

#include <windows.h>

class CTrackPoint {
public:
    CTrackPoint() = default;
    CTrackPoint(POINT point, float distance, float heading) : x(point.x), y(point.y), distance(distance), m_heading(heading) {}

    void SetHeading(float heading)
    {
        m_heading = heading;
        m_sideStale = true;
    }
    float GetHeading() const { return m_heading; }
    // The heading and its side pair together; the pair is then valid.
    void SetHeadingAndSidePair(float heading, float sideSin, float sideCos)
    {
        m_heading = heading;
        m_sideSin = sideSin;
        m_sideCos = sideCos;
        m_sideStale = false;
    }
    // sin and cos of (heading - pi/2), computed once per heading. The offset
    // to the right of travel on screen is (sideCos, -sideSin) times distance.
    void GetSidePair(float* sideSin, float* sideCos);
    // False, outputs untouched, while the pair is stale.
    bool GetCachedSidePair(float* sideSin, float* sideCos) const;

    LONG x;   // set by every user before use
    LONG y;
    float distance = 0.0f;

private:
    float m_heading = 0.0f;
    bool m_sideStale = true;
    float m_sideSin = 0.0f;
    float m_sideCos = 0.0f;
};
