/*
 * Holds the values of report cells, turns them into text on demand and stores the cells in a grid.
 * Setting or adding to a value drops the cached text, and the next GetText formats it again. The
 * grid keeps a single row in one vector and changes to one vector per column when a second row
 * comes, so code inside it has to look at the row count to know which form is in use. Cells may
 * lie in an arena, which their delete operator takes into account.
 */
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

// The cells of a section-times report fill a line of 64 bytes each.
static_assert(sizeof(CRptFormulaResult) <= 64);

void CRptResult::operator delete(CRptResult* cell, std::destroying_delete_t)
{
    // Read before the destructor runs, since the cell's members are gone afterwards. A destroying
    // delete has to call the destructor itself; for an arena cell nothing else follows, as its
    // memory belongs to the arena.
    const bool inArena = (cell->m_state & kInArena) != 0;
    cell->~CRptResult();
    if (!inArena) ::operator delete(cell);
}

// The decimals are not carried over, so AddDeltaColumn passes them again through SetFloatValue.
CRptNumericResult::CRptNumericResult(const CRptNumericResult& other)
    : CRptResult(other.HasTime(), other.GetTime()), m_kind(other.m_kind), m_float(other.m_float), m_timeValue(other.m_timeValue)
{
}

const tstring& CRptNumericResult::GetText()
{
    Text& cache = GetTextCache();
    if (!cache.valid) {
        if (m_kind == kFloatValue) {
            FormatFixed(cache.text, m_float, m_decimals);
        } else {
            wchar_t text[kTimeTextCapacity];
            cache.text.assign(text, static_cast<size_t>(WriteShownTime(text)));
        }
        cache.valid = true;
    }
    return cache.text;
}

// Returns the number of characters written, or -1 for a float, in which case out is left
// untouched.
int CRptNumericResult::WriteShownTime(wchar_t* out) const
{
    return m_kind == kFloatValue ? -1 : FormatTimeChars(out, m_timeValue, TF_MMSSHH);
}

bool CRptNumericResult::GetShownNumber(float& value, int& decimals) const
{
    if (m_kind != kFloatValue) return false;
    value = m_float;
    decimals = m_decimals;
    return true;
}

void CRptNumericResult::SetFloatValue(float value, int decimals)
{
    m_float = value;
    // Kept in a signed char, so the number is clamped before the cast: 300 becomes 127 instead of
    // wrapping round to 44.
    m_decimals = static_cast<signed char>(std::clamp(decimals, -128, 127));
    ForgetText();
}

void CRptNumericResult::SetTimeValue(double value)
{
    m_timeValue = value;
    ForgetText();
}

bool CRptNumericResult::IsLessThan(const CRptNumericResult& other) const
{
    // Cells of different kinds have no order: both this and IsGreaterThan return false for them.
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
    ForgetText();
}

CRptFormulaResult::CRptFormulaResult(CRangeFormula* formula, bool hasTime, double time)
    : CRptNumericResult(formula->GetKind() == CRangeFormula::kFloat ? kFloatValue : kTimeValue, hasTime, time),
      m_formula(formula)
{
}

void CRptMatrix::Clear()
{
    // In the order generators made them, which is the order they lie in an
    // arena.
    m_row.clear();
    for (Cells& column : m_columns) column.clear();
    m_columns.clear();
    m_columnCount = 0;
    m_rows = 0;
}

void CRptMatrix::SplitIntoColumns()
{
    // The columns are still empty here, so push_back puts each cell at row 0. A gap in the row
    // leaves its column empty instead of storing a null.
    m_columns.resize(m_columnCount);
    for (size_t c = 0; c < m_row.size(); ++c)
        if (m_row[c]) m_columns[c].push_back(std::move(m_row[c]));
    m_row.clear();
}

void CRptMatrix::Grow(size_t rows, size_t columns)
{
    m_columnCount = std::max(m_columnCount, columns);
    // The split has to come before m_rows is raised, since m_rows is what tells the two forms
    // apart.
    if (rows > 1 && m_rows <= 1) SplitIntoColumns();
    m_rows = std::max(m_rows, rows);
    if (m_rows > 1) m_columns.resize(m_columnCount);
}

void CRptMatrix::Set(size_t row, size_t column, std::unique_ptr<CRptResult> cell)
{
    if (row >= m_rows || column >= m_columnCount) Grow(row + 1, column + 1);
    // The one row takes room for every column known so far at once, as a
    // column does for every row.
    Cells& cells = m_rows <= 1 ? m_row : m_columns[column];
    // With one row of 3 columns, setting row 1, column 4 first grows the grid to 2 rows and 5
    // columns; the old cells become row 0 of their columns, and the new one goes to index 1 of
    // column 4.
    const size_t at = m_rows <= 1 ? column : row;
    if (at >= cells.size()) cells.resize(m_rows <= 1 ? m_columnCount : m_rows);
    cells[at] = std::move(cell);
}

void CRptMatrix::InsertRow(size_t row)
{
    // A row past the end is taken as an append. Columns too short to reach the row have nothing to
    // shift and stay as they are.
    row = std::min(row, m_rows);
    if (m_rows == 1) SplitIntoColumns();
    ++m_rows;
    for (Cells& cells : m_columns)
        if (row < cells.size()) cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(row), nullptr);
}
