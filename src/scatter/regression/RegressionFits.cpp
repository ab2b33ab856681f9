/*
 * Fits trend lines by least squares to the valid points of a set, and evaluates and writes out the
 * results. The straight line comes from running sums, with a second pass for the residuals; the
 * polynomial is built up degree by degree from polynomials that are orthogonal over the X values.
 * Polynomial coefficients are held lowest power first, and both the evaluation and the equation
 * text rely on that order. A line counts as fitted once its flag is set at the very end, while a
 * failed polynomial fit returns false and leaves the caller's coefficients as they were.
 */
#include "scatter/regression/RegressionFits.h"

#include <cmath>

namespace scatter {
namespace {

constexpr wchar_t kSquared = 0x00B2;

bool AllFinite(const std::vector<double>& values)
{
    for (double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

} // namespace

LinearFit FitLine(const PlotPointSet& points)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    ForEachValidPoint(points, [&](double x, double y) {
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    });
    LinearFit fit;
    if (n < 1) return fit;
    const double spread = n * sxx - sx * sx;
    // All X values equal: no line has a slope through them.
    if (!(spread != 0) || !std::isfinite(spread)) return fit;
    // Points (0,1), (1,3), (2,5) give sums n = 3, sx = 3, sy = 9, sxx = 5, sxy = 13, so spread is
    // 6, the slope (39 - 27) / 6 = 2 and the intercept (9 - 6) / 3 = 1.
    fit.slope = (n * sxy - sx * sy) / spread;
    fit.intercept = (sy - sx * fit.slope) / n;
    // Two points still return their slope and intercept, but without statistics and without the
    // fitted flag.
    if (n < 3 || !std::isfinite(fit.slope) || !std::isfinite(fit.intercept)) return fit;
    // The residuals need the line: a second pass.
    double residual = 0;
    ForEachValidPoint(points, [&](double x, double y) {
        const double error = y - (fit.slope * x + fit.intercept);
        residual += error * error;
    });
    fit.statistics = StatisticsOf(residual, n, sy, syy);
    fit.fitted = true;
    return fit;
}

bool FitPolynomial(const PlotPointSet& points, int order, std::vector<double>& coefficients)
{
    if (order < 0) return false;
    std::vector<double> xs, ys;
    xs.reserve(points.Size());
    ys.reserve(points.Size());
    ForEachValidPoint(points, [&](double x, double y) {
        xs.push_back(x);
        ys.push_back(y);
    });
    const size_t n = xs.size();
    if (n < static_cast<size_t>(order) + 1) return false;
    const size_t terms = static_cast<size_t>(order) + 1;
    // p and q hold the values of the current and the previous polynomial at the points; s and r
    // hold the same two as power coefficients, and a sums up the fit.
    std::vector<double> p(n), q(n, 0.0);
    std::vector<double> s(terms, 0.0), r(terms, 0.0), a(terms, 0.0);
    // Degree 0: the constant 1/sqrt(n).
    double b = std::sqrt(static_cast<double>(n));
    double alpha = 0, c = 0;
    for (size_t i = 0; i < n; ++i) {
        p[i] = 1 / b;
        alpha += xs[i] * p[i] * p[i];
        c += ys[i] * p[i];
    }
    s[0] = 1 / b;
    a[0] = c * s[0];
    for (int degree = 1; degree <= order; ++degree) {
        const double beta = b;
        const double shift = alpha;
        double norm = 0;
        for (size_t i = 0; i < n; ++i) {
            // Taking off shift and beta times the previous polynomial keeps the new one orthogonal
            // to the lower degrees, so terms already added to a need no correction.
            const double next = (xs[i] - shift) * p[i] - beta * q[i];
            q[i] = p[i];
            p[i] = next;
            norm += next * next;
        }
        b = std::sqrt(norm);
        // The new polynomial vanishes on the points: they hold no more degrees.
        if (!(b > 0) || !std::isfinite(b)) return false;
        alpha = 0;
        c = 0;
        for (size_t i = 0; i < n; ++i) {
            p[i] /= b;
            alpha += xs[i] * p[i] * p[i];
            c += ys[i] * p[i];
        }
        // Runs downwards because s[k] needs the old s[k - 1]. For X values 0, 1, 2 the first
        // degree has shift 1 and ends as (x - 1) / sqrt(2).
        for (int k = degree; k >= 0; --k) {
            const double previous = s[k];
            const double lower = k > 0 ? s[k - 1] : 0.0;
            s[k] = (lower - shift * s[k] - beta * r[k]) / b;
            r[k] = previous;
        }
        for (size_t k = 0; k < terms; ++k) a[k] += c * s[k];
    }
    if (!AllFinite(a)) return false;
    coefficients = a;
    return true;
}

double EvaluatePolynomial(const std::vector<double>& coefficients, double x)
{
    if (coefficients.empty()) return 0.0;
    double result = coefficients.back();
    // Horner's scheme from the highest power down: {1, 2, 3} at x = 2 goes 3, 8, 17.
    for (size_t k = coefficients.size() - 1; k-- > 0;) result = result * x + coefficients[k];
    return result;
}

tstring LinearEquationText(const tstring& left, double slope, const tstring& xName, double intercept, double r2)
{
    tstring text;
    text.Format(L"'%s' = %.3g '%s' %+.3G [r%c = %.4f]", left.c_str(), slope, xName.c_str(), intercept, kSquared, r2);
    return text;
}

tstring PolynomialEquationText(const tstring& left, const std::vector<double>& coefficients, double r2)
{
    tstring text;
    text.Format(L"'%s' = ", left.c_str());
    const int order = static_cast<int>(coefficients.size()) - 1;
    for (int k = order; k >= 0; --k) {
        tstring term;
        const double c = coefficients[k];
        // The leading term goes without a forced plus sign: {1, -2, 3} reads 3x^2 -2x +1.
        if (k == order) {
            term.Format(L"%.3Gx^%d ", c, k);
        } else if (k == 0) {
            term.Format(L"%+.3G ", c);
        } else if (k == 1) {
            term.Format(L"%+.3Gx ", c);
        } else {
            term.Format(L"%+.3Gx^%d ", c, k);
        }
        text += term;
    }
    tstring fit;
    fit.Format(L"[r%c = %.4f]", kSquared, r2);
    text += fit;
    return text;
}

} // namespace scatter
