/*
 * Computes one result sample from one or two operand samples, with nothing kept between calls. A
 * rule is a type with a static Apply, so it can be named as a template argument. One-operand rules
 * return just the value; two-operand rules also take a flag by reference, which some clear when
 * there is no value and none ever sets. The caller must therefore set it to true before each call
 * and ignore the returned value once it is false.
 */
#pragma once
// The scalar rules of the operators and element-wise functions. Integer
// arithmetic wraps modulo 2^32 (done in unsigned arithmetic, so nothing is
// undefined) and never traps: a zero divisor, the quotient of the most
// negative value by -1 and a negative power of zero give no value. Float rules
// widen to double and round once when the value is stored.

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/tstring.h"

namespace mathkernels::rules {

// Reads the 32 bits back as two's complement, so 0xFFFFFFFF becomes -1.
inline int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }
// Conversion to unsigned is defined modulo 2^32: -1 becomes 4294967295, and adding 1 to that wraps
// to 0 without signed overflow.
inline uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }

// ---- integer, one operand
struct IntNegate { static int32_t Apply(int32_t x) { return Wrap(0u - Bits(x)); } };
struct IntNot { static int32_t Apply(int32_t x) { return x == 0 ? 1 : 0; } };
// Flips all 32 bits, so 0 gives -1 and 5 gives -6, where IntNot gives 0 for any nonzero operand.
struct IntComplement { static int32_t Apply(int32_t x) { return Wrap(~Bits(x)); } };
struct IntSign { static int32_t Apply(int32_t x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); } };
// INT_MIN has no positive counterpart and comes back unchanged, so the result can be negative.
struct IntAbs { static int32_t Apply(int32_t x) { return x < 0 ? Wrap(0u - Bits(x)) : x; } };
struct IntSquare { static int32_t Apply(int32_t x) { return Wrap(Bits(x) * Bits(x)); } };

// ---- integer, two operands
struct IntAdd { static int32_t Apply(int32_t a, int32_t b, bool&) { return Wrap(Bits(a) + Bits(b)); } };
struct IntSubtract { static int32_t Apply(int32_t a, int32_t b, bool&) { return Wrap(Bits(a) - Bits(b)); } };
// The low 32 bits of a product are the same for signed and unsigned operands, so 65536 * 65536
// gives 0.
struct IntMultiply { static int32_t Apply(int32_t a, int32_t b, bool&) { return Wrap(Bits(a) * Bits(b)); } };
struct IntDivide {
    static int32_t Apply(int32_t a, int32_t b, bool& ok)
    {
        if (b == 0) {
            ok = false;
            return 0;
        }
        // INT_MIN / -1 has no 32-bit value (and traps on x86): no sample.
        if (b == -1 && a == INT_MIN) {
            ok = false;
            return 0;
        }
        // Truncates toward zero: -7 / 2 is -3. Both operand pairs that would trap have already
        // left above.
        return a / b;
    }
};
struct IntRemainder {
    static int32_t Apply(int32_t a, int32_t b, bool& ok)
    {
        if (b == 0) {
            ok = false;
            return 0;
        }
        // Every integer is a multiple of -1, so 0 is the true remainder and the flag stays as it
        // was, unlike in IntDivide.
        if (b == -1) return 0;   // INT_MIN % -1 traps on x86
        // The remainder takes the sign of the dividend: -7 % 3 is -1.
        return a % b;
    }
};
struct IntAnd { static int32_t Apply(int32_t a, int32_t b, bool&) { return (a != 0 && b != 0) ? 1 : 0; } };
struct IntOr { static int32_t Apply(int32_t a, int32_t b, bool&) { return (a != 0 || b != 0) ? 1 : 0; } };
struct IntBitAnd { static int32_t Apply(int32_t a, int32_t b, bool&) { return a & b; } };
struct IntBitOr { static int32_t Apply(int32_t a, int32_t b, bool&) { return a | b; } };
struct IntBitXor { static int32_t Apply(int32_t a, int32_t b, bool&) { return a ^ b; } };
struct IntMin { static int32_t Apply(int32_t a, int32_t b, bool&) { return a < b ? a : b; } };
struct IntMax { static int32_t Apply(int32_t a, int32_t b, bool&) { return a > b ? a : b; } };

// Integer power by repeated squaring in wrapping arithmetic. A negative
// exponent gives 1 / p in integer division; p = 0 there has no value.
struct IntPower {
    static int32_t Apply(int32_t a, int32_t b, bool& ok)
    {
        // Negating in unsigned arithmetic also covers an exponent of INT_MIN, whose magnitude 2^31
        // does not fit int32_t.
        uint32_t magnitude = b < 0 ? 0u - Bits(b) : Bits(b);
        uint32_t power = 1, square = Bits(a);
        // Walks the exponent from its lowest bit while square runs through a, a^2, a^4 and so on.
        // For 3^5 (binary 101) power becomes 3, skips 9, then takes 81 and ends at 243. An
        // exponent of 0 skips the loop and leaves 1, even for base 0.
        for (; magnitude; magnitude >>= 1) {
            if (magnitude & 1u) power *= square;
            square *= square;
        }
        if (b >= 0) return Wrap(power);
        const int32_t p = Wrap(power);
        if (p == 0) {
            ok = false;
            return 0;
        }
        // 1 / p truncates to 0 unless p is 1 or -1, which are their own reciprocals: 2^-1 gives 0,
        // (-1)^-3 gives -1.
        return (p == 1 || p == -1) ? p : 0;
    }
};

// ---- comparisons, any value type; the result is an integer
template <class Compare>
struct Comparison {
    // V is deduced per call, so one comparison type serves integers, floats and strings alike. The
    // flag is left alone because a comparison always has a result.
    template <class V>
    static int32_t Apply(const V& a, const V& b, bool&)
    {
        return Compare()(a, b) ? 1 : 0;
    }
};
struct Less { template <class V> bool operator()(const V& a, const V& b) const { return a < b; } };
struct Greater { template <class V> bool operator()(const V& a, const V& b) const { return a > b; } };
struct LessEqual { template <class V> bool operator()(const V& a, const V& b) const { return a <= b; } };
struct GreaterEqual { template <class V> bool operator()(const V& a, const V& b) const { return a >= b; } };
struct Equal { template <class V> bool operator()(const V& a, const V& b) const { return a == b; } };
// For floats, a NaN operand makes this comparison true and the other five false.
struct NotEqual { template <class V> bool operator()(const V& a, const V& b) const { return a != b; } };

// ---- float, one operand
template <double (*function)(double)>
struct FloatLibrary {
    // An argument outside the function's domain, such as Sqrt of -1, comes back as NaN; there is
    // no flag here to clear.
    static float Apply(float x) { return static_cast<float>(function(static_cast<double>(x))); }
};
struct FloatNegate { static float Apply(float x) { return -x; } };
// NaN fails both tests and gives 0.
struct FloatSign { static float Apply(float x) { return x < 0 ? -1.0f : (x > 0 ? 1.0f : 0.0f); } };
struct FloatAbs { static float Apply(float x) { return x >= 0 ? x : -x; } };
struct FloatSquare { static float Apply(float x) { return static_cast<float>(static_cast<double>(x) * x); } };
// The inverse hyperbolic functions round to single precision between steps.
// ln(x + sqrt(x * x + sign)): asinh with +1, acosh with -1.
template <int sign>
struct FloatInverseHyperbolic {
    static float Apply(float x)
    {
        // With sign +1 and x = 0.75, inner is 1.5625, root 1.25 and sum 2, giving ln 2, about
        // 0.693. With sign -1, an x between -1 and 1 makes inner negative, and the NaN from the
        // root carries through to the result.
        const double d = x;
        const float inner = static_cast<float>(d * d + sign);
        const float root = static_cast<float>(std::sqrt(static_cast<double>(inner)));
        const float sum = static_cast<float>(d + root);
        return static_cast<float>(std::log(static_cast<double>(sum)));
    }
};
using FloatAsinh = FloatInverseHyperbolic<1>;
using FloatAcosh = FloatInverseHyperbolic<-1>;
struct FloatAtanh {
    static float Apply(float x)
    {
        // Uses ln((1 + x) / (1 - x)) / 2: for x = 0.5 the quotient is 3 and the result about
        // 0.549. Beyond 1 or -1 the quotient is negative and the logarithm gives NaN.
        const double d = x;
        const float quotient = static_cast<float>((1.0 + d) / (1.0 - d));
        return static_cast<float>(std::log(static_cast<double>(quotient)) / 2.0);
    }
};
// Halves go to the even neighbour (the default rounding mode).
struct FloatRound { static float Apply(float x) { return static_cast<float>(std::nearbyint(static_cast<double>(x))); } };
struct FloatIntPart {
    static float Apply(float x)
    {
        double whole = 0;
        // modf cuts toward zero, so -2.75 gives -2 here and -0.75 in FloatFracPart; the two parts
        // add up to x.
        std::modf(static_cast<double>(x), &whole);
        return static_cast<float>(whole);
    }
};
struct FloatFracPart {
    static float Apply(float x)
    {
        double whole = 0;
        return static_cast<float>(std::modf(static_cast<double>(x), &whole));
    }
};
// Computes 10^x as e^(x ln 10); the double constant widens x before the multiplication.
struct FloatExp10 { static float Apply(float x) { return static_cast<float>(std::exp(x * 2.302585092994046)); } };

// These wrappers give each overloaded std function a single double(double) address, which
// FloatLibrary needs as its template argument.
inline double Sin(double x) { return std::sin(x); }
inline double Cos(double x) { return std::cos(x); }
inline double Tan(double x) { return std::tan(x); }
inline double Asin(double x) { return std::asin(x); }
inline double Acos(double x) { return std::acos(x); }
inline double Atan(double x) { return std::atan(x); }
inline double Sinh(double x) { return std::sinh(x); }
inline double Cosh(double x) { return std::cosh(x); }
inline double Tanh(double x) { return std::tanh(x); }
inline double Ceil(double x) { return std::ceil(x); }
inline double Floor(double x) { return std::floor(x); }
inline double Exp(double x) { return std::exp(x); }
inline double Ln(double x) { return std::log(x); }
inline double Log10(double x) { return std::log10(x); }
inline double Sqrt(double x) { return std::sqrt(x); }

// ---- float, two operands
struct FloatAdd { static float Apply(float a, float b, bool&) { return static_cast<float>(static_cast<double>(a) + b); } };
struct FloatSubtract { static float Apply(float a, float b, bool&) { return static_cast<float>(static_cast<double>(a) - b); } };
struct FloatMultiply { static float Apply(float a, float b, bool&) { return static_cast<float>(static_cast<double>(a) * b); } };
struct FloatDivide {
    static float Apply(float a, float b, bool& ok)
    {
        // Negative zero compares equal to 0.0f, so it is refused as a divisor too.
        if (b == 0.0f) {
            ok = false;
            return 0.0f;
        }
        return static_cast<float>(static_cast<double>(a) / b);
    }
};
// A comparison with NaN is false, so b is returned: a NaN in a is dropped, a NaN in b is passed
// on. FloatMax does the same.
struct FloatMin { static float Apply(float a, float b, bool&) { return a < b ? a : b; } };
struct FloatMax { static float Apply(float a, float b, bool&) { return a > b ? a : b; } };
struct FloatHypot { static float Apply(float a, float b, bool&) { return static_cast<float>(std::hypot(static_cast<double>(a), static_cast<double>(b))); } };
struct FloatRemainder { static float Apply(float a, float b, bool&) { return static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(b))); } };
struct FloatPower { static float Apply(float a, float b, bool&) { return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b))); } };
// Float base, integer exponent: repeated squaring in double precision.
struct FloatIntPower {
    static float Apply(float a, int32_t b, bool&)
    {
        // Same bit walk as IntPower. The reciprocal is taken once at the end, so 2^-2 is 1 / 4 =
        // 0.25.
        uint32_t magnitude = b < 0 ? 0u - Bits(b) : Bits(b);
        double power = 1.0, square = a;
        for (; magnitude; magnitude >>= 1) {
            if (magnitude & 1u) power *= square;
            square *= square;
        }
        return static_cast<float>(b < 0 ? 1.0 / power : power);
    }
};

// ---- strings
struct StringConcat { static tstring Apply(const tstring& a, const tstring& b, bool&) { return a + b; } };

}  // namespace mathkernels::rules
