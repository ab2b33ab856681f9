/*
 * Computes and caches the sine and cosine of a point's heading less a quarter turn.
 */
#include "tracks/TrackPoint.h"

#include <cmath>

namespace {
constexpr float kHalfPi = 1.5707964f;
}

void CTrackPoint::GetSidePair(float* sideSin, float* sideCos)
{
    if (m_sideStale) {
        m_sideSin = std::sin(m_heading - kHalfPi);
        m_sideCos = std::cos(m_heading - kHalfPi);
        m_sideStale = false;
    }
    if (sideSin) *sideSin = m_sideSin;
    if (sideCos) *sideCos = m_sideCos;
}

// Cannot refresh the cache; false means stale values, with both outputs left untouched.
bool CTrackPoint::GetCachedSidePair(float* sideSin, float* sideCos) const
{
    if (m_sideStale) return false;
    if (sideSin) *sideSin = m_sideSin;
    if (sideCos) *sideCos = m_sideCos;
    return true;
}
