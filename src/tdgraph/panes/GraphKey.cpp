#include "tdgraph/panes/GraphKey.h"

#include <algorithm>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

void CXYKeyValue::SetValue(int decimals, double v)
{
    valid = true;
    value = v;
    text.Format(L"%.*f", decimals, v);
}

void CXYKeyValue::SetNotAvailable()
{
    valid = false;
    text = L"N/A";
}

void CXYKeyRow::SetStats(int decimals, double minimum, double minimumAt, double maximum, double maximumAt,
                         double average)
{
    statsValid = true;
    minimumText.Format(L"%.*f", decimals, minimum);
    maximumText.Format(L"%.*f", decimals, maximum);
    averageText.Format(L"%.*f", decimals, average);
    minimumTime = minimumAt;
    maximumTime = maximumAt;
}

void CXYKeyRow::ClearStats()
{
    statsValid = false;
    minimumText = maximumText = averageText = L"N/A";
    minimumTime = maximumTime = 0.0;
}

tstring CXYKeyRow::GetValueText(bool datumShown, int decimals) const
{
    // The first value is the trace at the cursor in both parts.
    const CXYKeyValue& first = a;
    const CXYKeyValue& second = datumShown ? atDatum : b;
    tstring text = first.text;
    if (!datumShown && !hasCompared) return text;
    if (!first.valid) return text;
    text += L"  " + second.text;
    if (second.valid) {
        tstring difference;
        difference.Format(L"  %.*f", decimals, first.value - second.value);
        text += difference;
    }
    return text;
}

CXYKeyRow* CXYGraphKey::AddRow(CXYTrace* trace)
{
    if (!trace) return nullptr;
    if (CXYKeyRow* row = FindRow(trace)) return row;
    m_rows.push_back(std::make_unique<CXYKeyRow>(trace));
    return m_rows.back().get();
}

void CXYGraphKey::RemoveRow(CXYTrace* trace)
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [trace](const std::unique_ptr<CXYKeyRow>& row) { return row->GetTrace() == trace; }),
                 m_rows.end());
}

void CXYGraphKey::RemoveAllRows()
{
    m_rows.clear();
}

CXYKeyRow* CXYGraphKey::FindRow(const CXYTrace* trace) const
{
    for (const auto& row : m_rows) {
        if (row->GetTrace() == trace) return row.get();
    }
    return nullptr;
}

void CXYGraphKey::SetDatumShown(bool shown)
{
    m_datumShown = shown;
}

CXYKeyRow* CXYGraphKey::RowAt(POINT point) const
{
    for (const auto& row : m_rows) {
        if (::PtInRect(&row->nameRect, point)) return row.get();
    }
    return nullptr;
}

void CXYGraphKey::Draw(HDC dc, bool print)
{
    CXYControl* control = m_pane->GetControl();
    if (m_rows.empty() || !(m_pane->GetDrawFlags() & kDrawKey) || !control->GetShowDataLegend()) return;
    CXYLayout* layout = m_pane->GetContainer() ? m_pane->GetContainer()->GetLayout() : nullptr;
    if (!layout) return;
    platform::ScopedSelectObject selectFont(dc, GetGraphFont(kKeyFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    m_rowHeight = metrics.tmHeight;
    const int valueWidth = 12 * metrics.tmAveCharWidth;
    const int nameWidth = 28 * metrics.tmAveCharWidth;
    const bool wide = m_datumShown || m_rows.front()->hasCompared;
    const int valuesWidth = wide ? 3 * valueWidth + 68 : valueWidth + 20;
    const RECT place = layout->GetKeyRect(m_pane);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const bool showValues = control->GetShowKeyValues();
    const bool showStats = control->GetShowKeyStats();
    const int statsWidth = 3 * valueWidth + 68;
    // The background behind the names and values.
    RECT background{place.left, place.top, place.left + (showValues ? nameWidth + valuesWidth + 14 : nameWidth + 10),
                    place.top + GetHeight()};
    HBRUSH fill = ::CreateSolidBrush(control->GetKindColor(kChnlegBackground, print));
    ::FillRect(dc, &background, fill);
    RECT statsBackground{place.right - statsWidth, place.top, place.right, place.top + GetHeight()};
    if (showStats) ::FillRect(dc, &statsBackground, fill);
    ::DeleteObject(fill);
    int index = 0;
    for (const auto& row : m_rows) {
        CXYTrace* trace = row->GetTrace();
        const int top = place.top + index * m_rowHeight;
        row->nameRect = RECT{place.left + 10, top, place.left + nameWidth, top + m_rowHeight};
        if (m_pane->IsActivePane() && m_pane->GetActiveTrace() == trace) {
            RECT mark{place.left + 2, (row->nameRect.top + row->nameRect.bottom) / 2 - 1, place.left + 6,
                      (row->nameRect.top + row->nameRect.bottom) / 2 + 3};
            HBRUSH brush = ::CreateSolidBrush(control->GetKindColor(kCptDataForeground, print));
            ::FillRect(dc, &mark, brush);
            ::DeleteObject(brush);
        }
        platform::ScopedSelectObject strike(dc, trace->IsVisible() ? nullptr : GetGraphFont(kKeyStrikeoutFont));
        ::SetTextColor(dc, trace->GetColor(print));
        RECT name = row->nameRect;
        ::DrawTextW(dc, trace->GetTitle().c_str(), -1, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (showValues) {
            RECT values{place.left + nameWidth + 14, top, place.left + nameWidth + 14 + valuesWidth, top + m_rowHeight};
            const tstring text = row->GetValueText(m_datumShown, trace->GetDisplayDPS());
            ::DrawTextW(dc, text.c_str(), -1, &values, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (showStats) {
            RECT cell{place.right - statsWidth, top, place.right - statsWidth + valueWidth + 20, top + m_rowHeight};
            for (const tstring* text : {&row->minimumText, &row->maximumText, &row->averageText}) {
                ::DrawTextW(dc, text->c_str(), -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                ::OffsetRect(&cell, valueWidth + 20, 0);
            }
        }
        ++index;
    }
    ::SetBkMode(dc, oldMode);
}
