#pragma once
// An axis's value-to-pixel mapping for loops over millions of points: the
// same pixels as AxisPixelMap, with a multiplication by length / span in
// place of the multiplication and division. The product lies within a few
// units in the last place of the quotient, so it rounds to the same pixel
// unless it falls next to a half; there the division decides.
#include <emmintrin.h>

#include <cmath>

#include "scatter/axes/PlotTicks.h"

class AxisPixelMapper {
public:
    explicit AxisPixelMapper(const AxisPixelMap& map)
        : m_map(map), m_usable(map.span > 0 && map.span < std::numeric_limits<double>::infinity()),
          m_scale(m_usable ? map.length / map.span : 0.0)
    {}

    int operator()(double value) const
    {
        if (!m_usable) return 0;
        const double pixel = (value - m_map.minimum) * m_scale;
        if (!(pixel > -kFar)) return pixel != pixel ? 0 : -static_cast<int>(kFar);
        if (!(pixel < kFar)) return static_cast<int>(kFar);
        // Rounds to nearest, halves to even, as rint does in the default mode.
        const int nearest = _mm_cvtsd_si32(_mm_set_sd(pixel));
        if (std::fabs(pixel - nearest) > 0.5 - kNearHalf) return m_map(value);
        return nearest;
    }

    // Two values at once, as operator() maps them; false (a and b untouched)
    // where operator() has more to do: off the far limits, next to a half,
    // an unusable range.
    bool MapTwo(__m128d values, int& a, int& b) const
    {
        if (!m_usable) return false;
        const __m128d pixels = _mm_mul_pd(_mm_sub_pd(values, _mm_set1_pd(m_map.minimum)), _mm_set1_pd(m_scale));
        const __m128d inside = _mm_and_pd(_mm_cmpgt_pd(pixels, _mm_set1_pd(-kFar)), _mm_cmplt_pd(pixels, _mm_set1_pd(kFar)));
        if (_mm_movemask_pd(inside) != 3) return false;
        const __m128i nearest = _mm_cvtpd_epi32(pixels);
        const __m128d off = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(pixels, _mm_cvtepi32_pd(nearest)));
        if (_mm_movemask_pd(_mm_cmpgt_pd(off, _mm_set1_pd(0.5 - kNearHalf))) != 0) return false;
        a = _mm_cvtsi128_si32(nearest);
        b = _mm_cvtsi128_si32(_mm_srli_si128(nearest, 4));
        return true;
    }

private:
    static constexpr double kFar = 1 << 28;
    // Far above the product's error at the largest pixel kept (2^28).
    static constexpr double kNearHalf = 1e-6;

    AxisPixelMap m_map;
    bool m_usable;
    double m_scale;
};
