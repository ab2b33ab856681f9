#pragma once
// A trace's trend line: fitted to the trace's points when first shown or
// asked for after a collection, drawn as a curve across the plot, and its
// equation shown in a box of its own row at the bottom of the plot, blended
// over the points.
#include <windows.h>

#include <vector>

#include "core/tstring.h"
#include "scatter/traces/PlotTrace.h"

class CPlotTrace::CRegression {
public:
    explicit CRegression(CPlotTrace* trace) : m_trace(trace) {}
    virtual ~CRegression() = default;
    CRegression(const CRegression&) = delete;
    CRegression& operator=(const CRegression&) = delete;

    virtual bool Fit(const PlotPointSet& points) = 0;
    virtual void DrawCurve(HDC dc, int output) = 0;
    virtual void DrawEquation(HDC dc, int boxWidth, int output);
    virtual int GetEquationWidth(HDC dc);
    virtual void UpdateEquationText() = 0;
    virtual void DrawEquationText(HDC dc, RECT* box);
    virtual void CalcFitStatistics(const PlotPointSet& points);
    virtual double Evaluate(double x) = 0;

    bool IsFitted() const { return m_fitted; }
    double GetResidualSquares() const { return m_residualSquares; }
    double GetDetermination() const { return m_determination; }
    const tstring& GetEquationText() const { return m_text; }

protected:
    CPlotTrace* GetTrace() const { return m_trace; }
    // "Average" in the average tile mode, else the Y channel's name part.
    tstring LeftHandName() const;
    // The client pixel of a curve point.
    POINT PixelOf(double x, double y) const;

    bool m_fitted = false;
    double m_residualSquares = 0.0;
    double m_determination = 0.0;
    tstring m_text;

private:
    CPlotTrace* m_trace;   // not owned; owns this object
};

class CPlotTrace::CLinearRegression : public CPlotTrace::CRegression {
public:
    using CRegression::CRegression;
    bool Fit(const PlotPointSet& points) override;
    void DrawCurve(HDC dc, int output) override;
    void UpdateEquationText() override;
    double Evaluate(double x) override { return m_slope * x + m_intercept; }

    double GetSlope() const { return m_slope; }
    double GetIntercept() const { return m_intercept; }

private:
    double m_slope = 0.0;
    double m_intercept = 0.0;
};

class CPlotTrace::CPolynomialRegression : public CPlotTrace::CRegression {
public:
    CPolynomialRegression(CPlotTrace* trace, int order);
    bool Fit(const PlotPointSet& points) override;
    void DrawCurve(HDC dc, int output) override;
    int GetEquationWidth(HDC dc) override;
    void UpdateEquationText() override;
    void DrawEquationText(HDC dc, RECT* box) override;
    double Evaluate(double x) override;

    int GetOrder() const { return m_order; }
    const std::vector<double>& GetCoefficients() const { return m_coefficients; }

private:
    int m_order;
    std::vector<double> m_coefficients;
};
