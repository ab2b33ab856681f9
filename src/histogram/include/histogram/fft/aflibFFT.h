#pragma once
// Discrete Fourier transform of any number of complex points: recursive
// mixed-radix decimation in time, each level split by the smallest prime
// factor of its length, prime lengths evaluated directly; powers of two (the
// sizes the FFT plot uses) take the same butterflies in an iterative order. Forward transforms
// are scaled by 1/N, so a forward then an inverse transform gives back the
// input.

#include <cstddef>
#include <memory>

class aflibFFT {
public:
    // Told once per recursion step; CountSteps says how many steps a
    // transform of N points makes.
    class IProgress {
    public:
        virtual void Step() = 0;

    protected:
        ~IProgress() = default;
    };

    struct Complex {
        double re;
        double im;
    };

    explicit aflibFFT(IProgress* progress = nullptr); // not owned
    virtual ~aflibFFT();
    // A kept transform hears the progress of the spectrum it now computes.
    void SetProgress(IProgress* progress) { m_progress = progress; } // not owned
    aflibFFT(const aflibFFT&) = delete;
    aflibFFT& operator=(const aflibFFT&) = delete;

    // Inverse flag 1 runs the inverse transform, any other value the
    // forward one. The inputs are copied first, so the outputs may be the
    // inputs. A null imaginary input is all zeros. Returns 0, or -1 when the
    // work memory or the twiddle table could not be had; the outputs are
    // then left as they were.
    int Transform(unsigned n, int inverse, const double* realIn, const double* imagIn, double* realOut,
                  double* imagOut);
    // Both overwrite their input; 0, or -1 when the twiddle table cannot be
    // built (nothing is computed then).
    int ForwardTransform(Complex* in, unsigned n, Complex* out);
    int InverseTransform(Complex* in, unsigned n, Complex* out);

    static unsigned CountSteps(unsigned n);

    // Sub-transforms up to this many points are combined through all their
    // levels while they stay in the cache (64 KiB).
    static constexpr unsigned kCachedPoints = 4096;

    // In every sub-transform of the given length (a power of two) among
    // points [0, count), the butterflies of the points j = first .. first +
    // n − 1 of its halves, which are the transforms of its even and odd
    // points: twiddle j, e^(2πij/length), is w[(j − first) · stride].
    static void Butterflies(Complex* points, unsigned count, unsigned length, unsigned first, unsigned n,
                            const Complex* w, size_t stride);
    // The bit reversal over n points (a power of two) of the index after
    // the one whose reversal is given.
    static unsigned NextReversed(unsigned reversed, unsigned n)
    {
        unsigned bit = n >> 1;
        while (reversed & bit) {
            reversed ^= bit;
            bit >>= 1;
        }
        return reversed | bit;
    }

protected:
    // The twiddle table's storage: null when it cannot be had.
    virtual Complex* AllocateTable(unsigned n);
    virtual void FreeTable(Complex* table);

private:
    void TransformStep(Complex* in, unsigned n, Complex* out);
    void TransformPowerOfTwo(const Complex* in, unsigned n, Complex* out);
    void CombinePowerOfTwo(Complex* points, unsigned n);
    static unsigned SmallestFactor(unsigned n);
    void Decimate(Complex* in, unsigned r, unsigned m, Complex* out);
    void Combine(const Complex* in, unsigned m, unsigned n, Complex* out) const;
    int PrepareTwiddles(unsigned n);

    IProgress* m_progress; // not owned
    unsigned m_tableSize = 0;
    Complex* m_table = nullptr;
    // The work arrays of transforms above the stack's size, kept for the
    // next one.
    unsigned m_workSize = 0;
    std::unique_ptr<Complex[]> m_workA, m_workB;
};
