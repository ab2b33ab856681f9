#include "histogram/fft/aflibFFT.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Up to this many points the work arrays live on the stack.
constexpr unsigned kStackPoints = 1024;

void Conjugate(aflibFFT::Complex* points, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        points[i].im = -points[i].im;
}

} // namespace

aflibFFT::aflibFFT(IProgress* progress) : m_progress(progress) {}

aflibFFT::~aflibFFT()
{
    if (m_table)
        FreeTable(m_table);
}

aflibFFT::Complex* aflibFFT::AllocateTable(unsigned n)
{
    return new (std::nothrow) Complex[n];
}

void aflibFFT::FreeTable(Complex* table)
{
    delete[] table;
}

int aflibFFT::Transform(unsigned n, int inverse, const double* realIn, const double* imagIn, double* realOut,
                        double* imagOut)
{
    if (n == 0)
        return PrepareTwiddles(0);
    Complex stackA[kStackPoints], stackB[kStackPoints];
    Complex* a = stackA;
    Complex* b = stackB;
    if (n > kStackPoints) {
        // Kept for the next transform: fresh pages cost more than the
        // transform's own passes over them.
        if (n > m_workSize) {
            m_workA.reset();
            m_workB.reset();
            m_workSize = 0;
            m_workA.reset(new (std::nothrow) Complex[n]);
            m_workB.reset(new (std::nothrow) Complex[n]);
            if (!m_workA || !m_workB) {
                m_workA.reset();
                m_workB.reset();
                return -1;
            }
            m_workSize = n;
        }
        a = m_workA.get();
        b = m_workB.get();
    }
    for (unsigned i = 0; i < n; ++i)
        a[i] = {realIn[i], imagIn ? imagIn[i] : 0.0};
    const int result = inverse == 1 ? InverseTransform(a, n, b) : ForwardTransform(a, n, b);
    if (result != 0)
        return result; // no table: the outputs would be garbage
    for (unsigned i = 0; i < n; ++i) {
        realOut[i] = b[i].re;
        imagOut[i] = b[i].im;
    }
    return 0;
}

int aflibFFT::ForwardTransform(Complex* in, unsigned n, Complex* out)
{
    Conjugate(in, n);
    if (PrepareTwiddles(n) != 0)
        return -1;
    if (n == 0)
        return 0;
    TransformStep(in, n, out);
    for (unsigned i = 0; i < n; ++i) {
        out[i].re = out[i].re / n;
        out[i].im = -out[i].im / n;
    }
    return 0;
}

int aflibFFT::InverseTransform(Complex* in, unsigned n, Complex* out)
{
    if (PrepareTwiddles(n) != 0)
        return -1;
    if (n != 0)
        TransformStep(in, n, out);
    return 0;
}

unsigned aflibFFT::CountSteps(unsigned n)
{
    if (n == 0)
        return 0;
    const unsigned r = SmallestFactor(n);
    return r < n ? 1 + r * CountSteps(n / r) : 1;
}

void aflibFFT::TransformStep(Complex* in, unsigned n, Complex* out)
{
    if (n >= 2 && (n & (n - 1)) == 0) {
        TransformPowerOfTwo(in, n, out);
        return;
    }
    if (m_progress)
        m_progress->Step();
    const unsigned r = SmallestFactor(n);
    if (r < n)
        Decimate(in, r, n / r, out);
    Combine(in, n / r, n, out);
}

// The same butterflies as the recursion makes for a power of two, in the
// same arithmetic, so the results are the same to the bit; only their order
// differs. The points go into bit-reversed order once; then they are
// combined in place.
void aflibFFT::TransformPowerOfTwo(const Complex* in, unsigned n, Complex* out)
{
    for (unsigned i = 0, reversed = 0; i < n; ++i, reversed = NextReversed(reversed, n))
        out[reversed] = in[i];
    CombinePowerOfTwo(out, n);
}

void aflibFFT::Butterflies(Complex* points, unsigned count, unsigned length, unsigned first, unsigned n,
                           const Complex* w, size_t stride)
{
    const unsigned half = length / 2;
    for (unsigned start = 0; start < count; start += length) {
        Complex* a = points + start + first;
        Complex* b = a + half;
        for (unsigned j = 0; j < n; ++j) {
            const Complex& t = w[j * stride];
            const double tr = b[j].re * t.re - b[j].im * t.im;
            const double ti = b[j].re * t.im + b[j].im * t.re;
            b[j] = {a[j].re - tr, a[j].im - ti};
            a[j] = {a[j].re + tr, a[j].im + ti};
        }
    }
}

// Sub-transforms that fit in the cache are combined a block at a time
// through all their levels, the larger ones a level at a time. The hook
// hears one step per sub-transform of two points or more, as the recursion
// counts them.
void aflibFFT::CombinePowerOfTwo(Complex* points, unsigned n)
{
    auto level = [&](Complex* from, unsigned count, unsigned length) {
        for (unsigned start = 0; start < count; start += length) {
            if (m_progress)
                m_progress->Step();
            Butterflies(from + start, length, length, 0, length / 2, m_table, m_tableSize / length);
        }
    };
    const unsigned block = std::min(n, kCachedPoints);
    for (unsigned first = 0; first < n; first += block) {
        for (unsigned length = 2; length <= block; length <<= 1)
            level(points + first, block, length);
    }
    for (unsigned length = block << 1; length <= n; length <<= 1)
        level(points, n, length);
}

unsigned aflibFFT::SmallestFactor(unsigned n)
{
    if (n < 2)
        return 1;
    if (n % 2 == 0)
        return 2;
    // A factor above the square root has one below it.
    for (unsigned long long r = 3; r * r <= n; r += 2) {
        if (n % r == 0)
            return static_cast<unsigned>(r);
    }
    return n;
}

void aflibFFT::Decimate(Complex* in, unsigned r, unsigned m, Complex* out)
{
    if (r == 2) {
        for (unsigned j = 0; j < m; ++j) {
            out[j] = in[2 * j];
            out[m + j] = in[2 * j + 1];
        }
    } else {
        for (unsigned i = 0; i < r; ++i) {
            for (unsigned j = 0; j < m; ++j)
                out[i * m + j] = in[i + j * r];
        }
    }
    for (unsigned i = 0; i < r; ++i)
        TransformStep(out + i * m, m, in + i * m);
}

void aflibFFT::Combine(const Complex* in, unsigned m, unsigned n, Complex* out) const
{
    // The twiddle of point k of sub-transform j is e^(2πi·kj/n), the table
    // entry ((k·j) mod n)·(N/n); reducing k·j first keeps the index in range
    // for any factor.
    const size_t stride = m_tableSize / n;
    if (n == 2 * m) {
        // Radix 2: the twiddles of k and k + m differ only in sign.
        for (unsigned i = 0; i < m; ++i) {
            const Complex& w = m_table[i * stride];
            const Complex& b = in[i + m];
            const double tr = b.re * w.re - b.im * w.im;
            const double ti = b.re * w.im + b.im * w.re;
            out[i] = {in[i].re + tr, in[i].im + ti};
            out[i + m] = {in[i].re - tr, in[i].im - ti};
        }
        return;
    }
    for (unsigned i = 0; i < m; ++i) {
        for (unsigned k = i; k < n; k += m) {
            Complex sum = in[i];
            size_t index = 0;
            for (unsigned j = 1; i + static_cast<size_t>(j) * m < n; ++j) {
                index += k;
                if (index >= n)
                    index -= n;
                const Complex& w = m_table[index * stride];
                const Complex& b = in[i + j * m];
                sum.re += b.re * w.re - b.im * w.im;
                sum.im += b.re * w.im + b.im * w.re;
            }
            out[k] = sum;
        }
    }
}

int aflibFFT::PrepareTwiddles(unsigned n)
{
    if (n == m_tableSize && (m_table || n == 0))
        return 0;
    if (m_table)
        FreeTable(m_table);
    m_table = nullptr;
    m_tableSize = 0;
    if (n == 0)
        return 0;
    m_table = AllocateTable(n);
    if (!m_table)
        return -1; // no size recorded, so the next call tries again
    m_tableSize = n;
    for (unsigned k = 0; k < n; ++k) {
        const double angle = kTwoPi * k / n;
        m_table[k] = {std::cos(angle), std::sin(angle)};
    }
    return 0;
}
