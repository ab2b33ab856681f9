/*
 * Fits a line or a polynomial to a trace's points, then draws the curve and its equation. Fit must
 * come first: it stores the coefficients, the statistics and the equation text, which the drawing
 * and measuring methods read later. A failed fit leaves m_fitted false, so no curve is drawn and
 * the text says that there is no fit. The shared base places the equations in rows up from the
 * bottom of the plot, while the polynomial supplies its own measuring and drawing for raised
 * exponents.
 */
#include "scatter/regression/PlotRegression.h"

#include <algorithm>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "scatter/control/PlotControl.h"
#include "scatter/regression/RegressionFits.h"
#include "scatter/traces/PlotMainTrace.h"
#include "ui/window/BackBuffer.h"

using namespace scatter;

namespace {

constexpr int kEquationAlpha = 132;
constexpr UINT kEquationFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
constexpr int kOverlayIndent = 16;

// Font, text colour, background mode and alignment of an equation for a
// scope.
class EquationPaint {
public:
    // The Set calls return the previous values, so the members hold what the destructor must put
    // back. DrawTextW relies on left and top alignment, and so does the TextOutW call for
    // exponents.
    EquationPaint(HDC dc, COLORREF color)
        : m_dc(dc), m_font(dc, GetPlotFont(kEquationFont)), m_color(::SetTextColor(dc, color)),
          m_mode(::SetBkMode(dc, TRANSPARENT)), m_align(::SetTextAlign(dc, TA_LEFT | TA_TOP))
    {}
    ~EquationPaint()
    {
        ::SetTextAlign(m_dc, m_align);
        ::SetBkMode(m_dc, m_mode);
        ::SetTextColor(m_dc, m_color);
    }
    // A copy would restore the device context a second time, so copying is ruled out.
    EquationPaint(const EquationPaint&) = delete;
    EquationPaint& operator=(const EquationPaint&) = delete;

private:
    HDC m_dc;   // not owned
    platform::ScopedSelectObject m_font;
    COLORREF m_color;
    int m_mode;
    UINT m_align;
};

int TextWidth(HDC dc, const wchar_t* text, int length)
{
    // Starts at zero, so a measurement that fails counts as no width.
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text, length, &size);
    return size.cx;
}

} // namespace

// Names the left side of the equation. Averaged tiling has no single Y channel to name, and a
// trace without Y data gives an empty channel name.
tstring CPlotTrace::CRegression::LeftHandName() const
{
    CPlotControl* control = m_trace->GetControl();
    if (control->GetTileMode() == kTileAverage) return L"Average";
    return ChannelNamePart(m_trace->GetYData() ? m_trace->GetYData()->GetChannelName() : tstring());
}

POINT CPlotTrace::CRegression::PixelOf(double x, double y) const
{
    return m_trace->PixelOf(static_cast<float>(x), static_cast<float>(y));
}

// Measures the residuals through the curve's own Evaluate, so the coefficients must be final
// before this is called.
void CPlotTrace::CRegression::CalcFitStatistics(const PlotPointSet& points)
{
    const FitStatistics statistics = ComputeFitStatistics(points, [this](double x) { return Evaluate(x); });
    m_residualSquares = statistics.residualSquares;
    m_determination = statistics.determination;
}

// Measures with the equation font selected, as the width depends on it. The 6 extra pixels leave 3
// on each side of the text: 100 pixels of text on an overlay need 100 + 16 + 6 = 122.
int CPlotTrace::CRegression::GetEquationWidth(HDC dc)
{
    platform::ScopedSelectObject font(dc, GetPlotFont(kEquationFont));
    return TextWidth(dc, m_text.c_str(), static_cast<int>(m_text.length())) + (m_trace->IsOverlay() ? kOverlayIndent : 0) +
           6;
}

void CPlotTrace::CRegression::DrawEquationText(HDC dc, RECT* box)
{
    ::DrawTextW(dc, m_text.c_str(), -1, box, kEquationFormat);
}

void CPlotTrace::CRegression::DrawEquation(HDC dc, int boxWidth, int output)
{
    CPlotControl* control = m_trace->GetControl();
    if (!control->GetSettings().GetShowRegEquation()) return;
    EquationPaint paint(dc, m_trace->GetColor(output));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int overlays = m_trace->GetOverlayCount();
    const int position = m_trace->GetOverlayIndex();
    // Rows count upwards from 0 at the bottom. With two overlays, position 0 gets row 2 and
    // position 2 gets row 0, so the equations read downwards in position order.
    int row = overlays - position;
    if (control->GetTileMode() == kTileOverlapped && !control->GetTileActiveChannel()) {
        const int traces = control->GetTraceCount();
        const int index = std::max(0, control->FindTrace(m_trace->GetYData() ? m_trace->GetYData()->GetChannelName()
                                                                              : tstring()));
        // Overlapped traces share one rectangle, so each gets its own block of overlays + 1 rows.
        // With 3 traces and 1 overlay, the first trace at position 0 takes row 2 * 2 + 1 = 5, and
        // the last trace's overlay takes row 0. A trace that is not found counts as the first.
        row = (overlays + 1) * (traces - index - 1) + overlays - position;
    }
    const RECT& rect = m_trace->GetRect();
    const int height = metrics.tmHeight;
    // Each row is one pixel taller than the font. At height 15, row 2 starts 48 pixels above the
    // bottom edge and ends 32 above it.
    RECT box{rect.left, rect.bottom - (row + 1) * (height + 1), rect.left + boxWidth, 0};
    box.bottom = box.top + height + 1;
    // A width of zero or less skips the translucent background; the text is still drawn
    // afterwards, over the blended fill if there is one.
    if (boxWidth > 0) {
        CAlphaBackBuffer back(kEquationAlpha);
        back.Resize(dc, boxWidth, height + 1);
        if (HDC backDC = back.GetDC()) {
            platform::Brush fill = platform::Brush::Solid(control->GetKindColor(kChnlegBackground, output));
            const RECT all{0, 0, boxWidth, height + 1};
            ::FillRect(backDC, &all, fill);
            back.Blit(dc, box.left, box.top);
        }
    }
    box.left += 3 + (m_trace->IsOverlay() ? kOverlayIndent : 0);
    DrawEquationText(dc, &box);
}

// ---- line ----

bool CPlotTrace::CLinearRegression::Fit(const PlotPointSet& points)
{
    const LinearFit fit = FitLine(points);
    m_fitted = fit.fitted;
    m_slope = fit.slope;
    m_intercept = fit.intercept;
    // The statistics are taken over only from a successful fit. After a failure the old values may
    // remain, but the equation text tests m_fitted before it uses them.
    if (m_fitted) {
        m_residualSquares = fit.statistics.residualSquares;
        m_determination = fit.statistics.determination;
    }
    UpdateEquationText();
    return m_fitted;
}

void CPlotTrace::CLinearRegression::DrawCurve(HDC dc, int output)
{
    if (!m_fitted) return;
    float x1 = 0, x2 = 0;
    // Two points are enough for a straight line, so it is evaluated just at both ends of the
    // visible X range.
    GetTrace()->GetControl()->GetHorzTicks()->GetRange(x1, x2);
    const POINT from = PixelOf(x1, static_cast<float>(Evaluate(x1)));
    const POINT to = PixelOf(x2, static_cast<float>(Evaluate(x2)));
    // The stock pen takes its colour from the device context, so there is no pen to create or
    // delete. The old colour is put back after drawing.
    platform::ScopedSelectObject pen(dc, ::GetStockObject(DC_PEN));
    const COLORREF old = ::SetDCPenColor(dc, GetTrace()->GetColor(output));
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
    ::SetDCPenColor(dc, old);
}

void CPlotTrace::CLinearRegression::UpdateEquationText()
{
    if (!m_fitted) {
        m_text = kNoFitText;
        return;
    }
    CPlotControl* control = GetTrace()->GetControl();
    m_text = LinearEquationText(LeftHandName(), m_slope, ChannelNamePart(control->GetXChannel()), m_intercept,
                                m_determination);
}

// ---- polynomial ----

CPlotTrace::CPolynomialRegression::CPolynomialRegression(CPlotTrace* trace, int order)
    : CRegression(trace), m_order(order), m_coefficients(static_cast<size_t>(std::max(order, 0)) + 1, 0.0)
{}

bool CPlotTrace::CPolynomialRegression::Fit(const PlotPointSet& points)
{
    // The fit writes the coefficients first; the statistics then evaluate the finished polynomial
    // at the points, so this order matters.
    m_fitted = FitPolynomial(points, m_order, m_coefficients);
    if (m_fitted) CalcFitStatistics(points);
    UpdateEquationText();
    return m_fitted;
}

double CPlotTrace::CPolynomialRegression::Evaluate(double x)
{
    return EvaluatePolynomial(m_coefficients, x);
}

void CPlotTrace::CPolynomialRegression::DrawCurve(HDC dc, int output)
{
    if (!m_fitted) return;
    const RECT& rect = GetTrace()->GetRect();
    CPlotTicks* horizontal = GetTrace()->GetControl()->GetHorzTicks();
    std::vector<POINT> vertices;
    vertices.reserve(static_cast<size_t>(std::max(0L, rect.right - rect.left + 1)));
    // Takes one vertex per pixel column, both edges included: a rectangle from 10 to 110 gives 101
    // vertices.
    for (int px = rect.left; px <= rect.right; ++px) {
        const double x = horizontal->PixelToValue(px - rect.left - 1);
        POINT vertex = PixelOf(x, Evaluate(x));
        // Converting to a value and back can round to a neighbouring column. Fixing x to the
        // column keeps the vertices evenly spaced from left to right.
        vertex.x = px;
        vertices.push_back(vertex);
    }
    // An inverted rectangle, with right less than left, yields no vertices.
    if (vertices.empty()) return;
    platform::ScopedSelectObject pen(dc, ::GetStockObject(DC_PEN));
    const COLORREF old = ::SetDCPenColor(dc, GetTrace()->GetColor(output));
    ::Polyline(dc, vertices.data(), static_cast<int>(vertices.size()));
    ::SetDCPenColor(dc, old);
}

void CPlotTrace::CPolynomialRegression::UpdateEquationText()
{
    m_text = m_fitted ? PolynomialEquationText(LeftHandName(), m_coefficients, m_determination) : tstring(kNoFitText);
}

// Carets are markers and are not drawn, so they are left out of the measured text. Exponents are
// counted at the full font size here.
int CPlotTrace::CPolynomialRegression::GetEquationWidth(HDC dc)
{
    tstring plain;
    for (wchar_t ch : m_text) {
        if (ch != L'^') plain += ch;
    }
    platform::ScopedSelectObject font(dc, GetPlotFont(kEquationFont));
    return TextWidth(dc, plain.c_str(), static_cast<int>(plain.length())) + (GetTrace()->IsOverlay() ? kOverlayIndent : 0) +
           6;
}

void CPlotTrace::CPolynomialRegression::DrawEquationText(HDC dc, RECT* box)
{
    platform::ScopedSelectObject font(dc, GetPlotFont(kEquationFont));
    // Drawing moves the left edge along piece by piece, so a copy is used and the caller's box
    // stays unchanged.
    RECT place = *box;
    const wchar_t* text = m_text.c_str();
    const int length = static_cast<int>(m_text.length());
    int at = 0;
    // Splits the text at carets. For "x^2 + 1" it draws "x", raises "2", then goes on with " + 1".
    while (at < length) {
        int end = at;
        while (end < length && text[end] != L'^') ++end;
        ::DrawTextW(dc, text + at, end - at, &place, kEquationFormat);
        // The advance is measured while the font that drew the piece is still selected; the raised
        // character below is handled the same way.
        place.left += TextWidth(dc, text + at, end - at);
        // Ends the loop when no caret is left, or when a caret is the last character and has
        // nothing to raise.
        if (end + 1 >= length) break;
        // The one character after a caret stands raised, in the small font.
        ::SelectObject(dc, GetPlotFont(kEquationSuperscriptFont));
        ::TextOutW(dc, place.left, place.top, text + end + 1, 1);
        place.left += TextWidth(dc, text + end + 1, 1);
        ::SelectObject(dc, GetPlotFont(kEquationFont));
        // Skips the caret and one raised character, so an exponent must be a single digit. The
        // display page's highest order of 6 keeps to that.
        at = end + 2;
    }
}
