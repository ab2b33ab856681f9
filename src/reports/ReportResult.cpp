#include "reports/ReportResult.h"

#include <algorithm>

#include "data/markers/TimeText.h"
#include "reports/FixedText.h"
#include "reports/RangeFormula.h"

const tstring& CRptExtraValue::GetText()
{
    if (m_dirty) {
        FormatFixed(m_text, m_value, m_decimals);
        m_dirty = false;
    }
    return m_text;
}

void CRptResult::operator delete(CRptResult* cell, std::destroying_delete_t)
{
    const bool inArena = cell->m_inArena;
    cell->~CRptResult();
    if (!inArena) ::operator delete(cell);
}

CRptNumericResult::CRptNumericResult(const CRptNumericResult& other)
    : CRptResult(other.HasTime(), other.GetTime()), m_kind(other.m_kind), m_float(other.m_float), m_timeValue(other.m_timeValue)
{
}

const tstring& CRptNumericResult::GetText()
{
    if (m_dirty) {
        if (m_kind == kFloatValue)
            FormatFixed(m_text, m_float, m_decimals);
        else
            m_text = FormatTimeValue(m_timeValue, TF_MMSSHH);
        m_dirty = false;
    }
    return m_text;
}

std::wstring_view CRptNumericResult::GetShownText(wchar_t (&scratch)[kFixedCharsCapacity])
{
    if (m_dirty && m_kind == kFloatValue) {
        const int length = FormatFixedChars(scratch, m_float, m_decimals);
        if (length >= 0) return {scratch, static_cast<size_t>(length)};
    }
    return GetText();
}

void CRptNumericResult::SetFloatValue(float value, int decimals)
{
    m_float = value;
    m_decimals = decimals;
    m_dirty = true;
}

void CRptNumericResult::SetTimeValue(double value)
{
    m_timeValue = value;
    m_dirty = true;
}

bool CRptNumericResult::IsLessThan(const CRptNumericResult& other) const
{
    if (m_kind != other.m_kind) return false;
    return m_kind == kFloatValue ? other.m_float > m_float : other.m_timeValue > m_timeValue;
}

bool CRptNumericResult::IsGreaterThan(const CRptNumericResult& other) const
{
    if (m_kind != other.m_kind) return false;
    return m_kind == kFloatValue ? other.m_float < m_float : other.m_timeValue < m_timeValue;
}

void CRptNumericResult::AddValue(const CRptNumericResult& other)
{
    if (m_kind != other.m_kind) return;
    if (m_kind == kFloatValue)
        m_float += other.m_float;
    else
        m_timeValue += other.m_timeValue;
    m_dirty = true;
}

CRptFormulaResult::CRptFormulaResult(CRangeFormula* formula, bool hasTime, double time)
    : CRptNumericResult(formula->GetKind() == CRangeFormula::kFloat ? kFloatValue : kTimeValue, hasTime, time),
      m_formula(formula)
{
}

void CRptMatrix::Clear()
{
    // Column by column: generators make a column's cells one after the
    // other, so they are visited in the order they lie in memory.
    for (size_t column = 0; column < m_columns; ++column)
        for (CRptRow& row : m_rows) delete row[column];
    m_rows.clear();
    m_columns = 0;
}

void CRptMatrix::Grow(size_t rows, size_t columns)
{
    // Every row is kept m_columns long, so a cell inside the matrix costs
    // no walk over the rows.
    if (columns > m_columns) {
        m_columns = columns;
        for (CRptRow& row : m_rows) row.resize(columns, nullptr);
    }
    if (m_rows.size() < rows) m_rows.resize(rows, CRptRow(m_columns, nullptr));
}

void CRptMatrix::Set(size_t row, size_t column, std::unique_ptr<CRptResult> cell)
{
    Grow(row + 1, column + 1);
    delete m_rows[row][column];
    m_rows[row][column] = cell.release();
}

void CRptMatrix::InsertRow(size_t row)
{
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(std::min(row, m_rows.size())), CRptRow(m_columns, nullptr));
}

CRptResult* CRptMatrix::At(size_t row, size_t column) const
{
    if (row >= m_rows.size() || column >= m_rows[row].size()) return nullptr;
    return m_rows[row][column];
}
