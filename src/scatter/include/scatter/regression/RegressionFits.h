#pragma once
// The arithmetic of the scatter plot's trend lines, apart from drawing: the
// least-squares line from sums, the least-squares polynomial through
// polynomials orthonormal over the points (a three-term recurrence,
// converted to power-form coefficients as they are built; no normal
// equations), the fit statistics and the equation texts.
#include <vector>

#include "core/tstring.h"
#include "scatter/traces/PlotPoints.h"

namespace scatter {

struct FitStatistics {
    double residualSquares = 0.0;   // sum of (y - f(x))^2
    double determination = 0.0;     // r^2
};

struct LinearFit {
    bool fitted = false;   // needs 3 valid points and X values that differ
    double slope = 0.0;
    double intercept = 0.0;
    FitStatistics statistics;
};

// Calls visit(x, y) for each valid point, in order.
template <class Visit>
void ForEachValidPoint(const PlotPointSet& points, Visit visit)
{
    const size_t size = points.Size();
    const float* xs = points.x.data();
    const float* ys = points.y.data();
    if (points.AllValid()) {
        for (size_t i = 0; i < size; ++i) visit(static_cast<double>(xs[i]), static_cast<double>(ys[i]));
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        if (points.IsValid(i)) visit(static_cast<double>(xs[i]), static_cast<double>(ys[i]));
    }
}

LinearFit FitLine(const PlotPointSet& points);

// The coefficients from x^0 up, order + 1 of them; false (the coefficients
// left as they were) with fewer than order + 1 valid points or when the
// points cannot carry a curve of that order (too few distinct X values).
bool FitPolynomial(const PlotPointSet& points, int order, std::vector<double>& coefficients);

double EvaluatePolynomial(const std::vector<double>& coefficients, double x);

// From the residual sum of squares and the count, sum and sum of squares of
// Y; an r^2 without spread in Y (all Y values equal) is 1.
inline FitStatistics StatisticsOf(double residual, double count, double sy, double syy)
{
    FitStatistics statistics;
    statistics.residualSquares = residual;
    const double spread = count ? syy - sy * sy / count : 0.0;
    statistics.determination = spread > 0 ? 1 - residual / spread : 1.0;
    return statistics;
}

// Over the valid points.
template <class Curve>
FitStatistics ComputeFitStatistics(const PlotPointSet& points, Curve curve)
{
    double residual = 0, sy = 0, syy = 0;
    int count = 0;
    ForEachValidPoint(points, [&](double x, double y) {
        const double error = y - curve(x);
        residual += error * error;
        sy += y;
        syy += y * y;
        ++count;
    });
    return StatisticsOf(residual, count, sy, syy);
}

// "'Y' = 2 'X' +1 [r² = 1.0000]"
tstring LinearEquationText(const tstring& left, double slope, const tstring& xName, double intercept, double r2);
// "'Y' = 0.5x^2 -2x +1 [r² = 1.0000]"
tstring PolynomialEquationText(const tstring& left, const std::vector<double>& coefficients, double r2);
// The text of a curve that could not be fitted.
constexpr wchar_t kNoFitText[] = L"no data";

} // namespace scatter
