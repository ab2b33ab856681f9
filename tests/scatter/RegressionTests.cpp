// The trend lines' arithmetic against numpy's least squares (the rows of
// regression_table.py), the documented equation texts, and point sets that
// cannot carry a curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RegressionTable.h"
#include "scatter/regression/RegressionFits.h"

namespace {

PlotPointSet PointsOf(const std::vector<float>& x, const std::vector<float>& y)
{
    PlotPointSet points;
    for (size_t i = 0; i < x.size(); ++i) points.Add(PlotPoint{x[i], y[i], 0, 1, 0});
    return points;
}

const RegressionSet& SetNamed(const std::string& name)
{
    for (const RegressionSet& set : RegressionSets()) {
        if (name == set.name) return set;
    }
    throw std::invalid_argument(name);
}

// Coefficients agree to a millionth of the largest term they make over the
// points' X range.
void ExpectCoefficients(const std::vector<double>& expected, const std::vector<double>& actual, double xScale)
{
    ASSERT_EQ(expected.size(), actual.size());
    double largest = 0;
    for (size_t k = 0; k < expected.size(); ++k)
        largest = std::max(largest, std::fabs(expected[k]) * std::pow(xScale, static_cast<double>(k)));
    for (size_t k = 0; k < expected.size(); ++k) {
        const double tolerance = 1e-6 * largest / std::pow(xScale, static_cast<double>(k)) + 1e-12;
        EXPECT_NEAR(expected[k], actual[k], tolerance) << "coefficient of x^" << k;
    }
}

double XScale(const RegressionSet& set)
{
    double scale = 1;
    for (float x : set.x) scale = std::max(scale, static_cast<double>(std::fabs(x)));
    return scale;
}

} // namespace

TEST(Regression, FitsMatchNumpyRows)
{
    for (const RegressionRow& row : RegressionRows()) {
        SCOPED_TRACE(testing::Message() << row.set << " order " << row.order);
        const RegressionSet& set = SetNamed(row.set);
        const PlotPointSet points = PointsOf(set.x, set.y);
        std::vector<double> coefficients;
        if (row.order == 1) {
            const scatter::LinearFit line = scatter::FitLine(points);
            ASSERT_TRUE(line.fitted);
            coefficients = {line.intercept, line.slope};
            EXPECT_NEAR(row.r2, line.statistics.determination, 1e-9);
        } else {
            ASSERT_TRUE(scatter::FitPolynomial(points, row.order, coefficients));
            const scatter::FitStatistics statistics = scatter::ComputeFitStatistics(
                points, [&](double x) { return scatter::EvaluatePolynomial(coefficients, x); });
            EXPECT_NEAR(row.r2, statistics.determination, 1e-7);
        }
        ExpectCoefficients(row.coefficients, coefficients, XScale(set));
    }
}

TEST(Regression, OrderPlusOnePointsAreInterpolated)
{
    for (int order = 2; order <= 6; ++order) {
        SCOPED_TRACE(order);
        const RegressionSet& set = SetNamed("exact" + std::to_string(order));
        const PlotPointSet points = PointsOf(set.x, set.y);
        std::vector<double> coefficients;
        ASSERT_TRUE(scatter::FitPolynomial(points, order, coefficients));
        for (size_t i = 0; i < points.Size(); ++i)
            EXPECT_NEAR(points.y[i], scatter::EvaluatePolynomial(coefficients, points.x[i]), 1e-9);
        const scatter::FitStatistics statistics = scatter::ComputeFitStatistics(
            points, [&](double x) { return scatter::EvaluatePolynomial(coefficients, x); });
        tstring text = scatter::PolynomialEquationText(L"B", coefficients, statistics.determination);
        EXPECT_NE(std::wstring::npos, std::wstring(text.c_str()).find(L"[r\u00B2 = 1.0000]")) << text.c_str();
        // One point fewer is not enough; the coefficients stay.
        const PlotPointSet fewer = PointsOf(std::vector<float>(set.x.begin(), set.x.end() - 1),
                                            std::vector<float>(set.y.begin(), set.y.end() - 1));
        std::vector<double> kept = coefficients;
        EXPECT_FALSE(scatter::FitPolynomial(fewer, order, kept));
        EXPECT_EQ(coefficients, kept);
    }
}

TEST(Regression, EquationTextsAreExact)
{
    const scatter::LinearFit line = scatter::FitLine(PointsOf({1, 2, 3}, {3, 5, 7}));
    ASSERT_TRUE(line.fitted);
    EXPECT_STREQ(L"'B' = 2 'A' +1 [r\u00B2 = 1.0000]",
                 scatter::LinearEquationText(L"B", line.slope, L"A", line.intercept, line.statistics.determination).c_str());
    EXPECT_STREQ(L"'B' = 0.5x^2 -2x +1 [r\u00B2 = 0.9876]",
                 scatter::PolynomialEquationText(L"B", {1, -2, 0.5}, 0.98761).c_str());
    // The runtime's exponent form: three digits, upper case for the intercept.
    EXPECT_STREQ(L"'Average' = 1.23e+005 'Speed' -4.57E-005 [r\u00B2 = 0.5000]",
                 scatter::LinearEquationText(L"Average", 123456, L"Speed", -0.0000457, 0.5).c_str());
    EXPECT_STREQ(L"'Y' = 1.5x^3 +0x^2 -1E+006x +0.001 [r\u00B2 = 0.0000]",
                 scatter::PolynomialEquationText(L"Y", {0.001, -1e6, 0, 1.5}, 0).c_str());
}

TEST(Regression, PointSetsThatCannotCarryACurveAreNotFitted)
{
    // Two points: a line through them exists but is not shown.
    EXPECT_FALSE(scatter::FitLine(PointsOf({1, 2}, {3, 5})).fitted);
    // All X equal: no slope, no polynomial.
    const PlotPointSet upright = PointsOf({4, 4, 4, 4}, {1, 2, 3, 4});
    EXPECT_FALSE(scatter::FitLine(upright).fitted);
    std::vector<double> coefficients{7, 7, 7};
    EXPECT_FALSE(scatter::FitPolynomial(upright, 2, coefficients));
    EXPECT_EQ((std::vector<double>{7, 7, 7}), coefficients);
    // Two distinct X values hold no quadratic.
    EXPECT_FALSE(scatter::FitPolynomial(PointsOf({1, 1, 2, 2}, {0, 1, 2, 3}), 2, coefficients));
    // All Y equal: a flat line that fits exactly.
    const scatter::LinearFit flat = scatter::FitLine(PointsOf({1, 2, 3, 4}, {5, 5, 5, 5}));
    ASSERT_TRUE(flat.fitted);
    EXPECT_DOUBLE_EQ(0.0, flat.slope);
    EXPECT_DOUBLE_EQ(1.0, flat.statistics.determination);
    // Invalid points take no part.
    PlotPointSet points = PointsOf({1, 2, 3, 100}, {3, 5, 7, -50});
    points.Invalidate(3);
    const scatter::LinearFit valid = scatter::FitLine(points);
    EXPECT_NEAR(2.0, valid.slope, 1e-12);
}

TEST(Regression, AnInvalidPointLeavesTheLineExactlyAsWithoutIt)
{
    // A set where all points are valid and the same set with a far point
    // after them marked invalid are summed by different loops: the line and
    // its r^2 must agree to the last bit, for odd and even counts alike.
    for (const RegressionSet& set : RegressionSets()) {
        SCOPED_TRACE(set.name);
        const PlotPointSet all = PointsOf(set.x, set.y);
        std::vector<float> x = set.x, y = set.y;
        x.push_back(1e6f);
        y.push_back(-1e6f);
        PlotPointSet marked = PointsOf(x, y);
        marked.Invalidate(x.size() - 1);
        const scatter::LinearFit expected = scatter::FitLine(all), actual = scatter::FitLine(marked);
        EXPECT_EQ(expected.fitted, actual.fitted);
        EXPECT_EQ(expected.slope, actual.slope);
        EXPECT_EQ(expected.intercept, actual.intercept);
        EXPECT_EQ(expected.statistics.determination, actual.statistics.determination);
        EXPECT_EQ(expected.statistics.residualSquares, actual.statistics.residualSquares);
    }
}
