#pragma once
// Result cells of a report: a value with the marks summary generators give
// it (flags and colours), the time in the log it belongs to, and the values
// of extra channels at that time.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "core/tstring.h"
#include "reports/CellArena.h"

class CChannelDescriptor;
class CRangeFormula;
class CRptNumericResult;
class CReportRange;

namespace reports {
// Marks of summary generators.
constexpr int kMarkRowMinimum = 1;
constexpr int kMarkNearMinimum = 2;
constexpr int kMarkRowMaximum = 4;
constexpr int kMarkRollingMinimum = 8;
constexpr int kMarkTotal = 16;
constexpr int kMarkFastestTotal = 32;
} // namespace reports

// The value of an extra channel at the time of a result.
class CRptExtraValue {
public:
    CRptExtraValue(CChannelDescriptor* descriptor, float value, int decimals)
        : m_descriptor(descriptor), m_value(value), m_decimals(decimals)
    {
    }
    CChannelDescriptor* GetDescriptor() const { return m_descriptor; }
    float GetValue() const { return m_value; }
    // "%.*f" of the decimals and the value, made when first asked for.
    const tstring& GetText();

private:
    CChannelDescriptor* m_descriptor;   // not owned
    float m_value;
    int m_decimals;
    tstring m_text;
    bool m_dirty = true;
};

class CRptResult {
public:
    CRptResult(bool hasTime, double time) : m_time(time), m_state(hasTime ? kHasTime : 0) {}
    virtual ~CRptResult() = default;
    CRptResult(const CRptResult&) = delete;
    CRptResult& operator=(const CRptResult&) = delete;
    // Deleting a cell runs its destructor and gives its memory back unless
    // an arena holds it.
    void operator delete(CRptResult* cell, std::destroying_delete_t);

    // A cell in the arena's storage, owned and deleted like any other; the
    // arena must outlive it.
    template <class Cell, class... Args>
    static std::unique_ptr<Cell> MakeIn(CCellArena& arena, Args&&... args)
    {
        Cell* cell = arena.Make<Cell>(std::forward<Args>(args)...);
        static_cast<CRptResult*>(cell)->m_state |= kInArena;
        return std::unique_ptr<Cell>(cell);
    }

    virtual const tstring& GetText() = 0;
    // The float a cell's text writes in its decimals (as FormatFixed does),
    // so that a table of many cells writes and measures a text only when
    // it needs it; false for a cell whose text is something else.
    virtual bool GetShownNumber(float& value, int& decimals) const { return false; }
    // A time cell's text as GetText shows it, written into out (which holds
    // kTimeTextCapacity characters) without being kept; gives its length,
    // or -1 for a cell whose text is something else.
    virtual int WriteShownTime(wchar_t* out) const { return -1; }
    virtual double GetTimeValue() const { return 0.0; }
    virtual float GetFloatValue() const { return 0.0f; }
    // The cell as a numeric one, or null.
    virtual CRptNumericResult* AsNumericResult() { return nullptr; }

    // Marks of the reports namespace.
    int GetFlags() const { return m_flags; }
    void AddFlags(int flags) { m_flags = static_cast<unsigned char>(m_flags | flags); }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetLineColor() const { return m_lineColor; }
    void SetLineColor(COLORREF color) { m_lineColor = color; }
    bool HasTime() const { return (m_state & kHasTime) != 0; }
    double GetTime() const { return m_time; }
    CReportRange* GetReportRange() const { return m_range; }
    void SetReportRange(CReportRange* range) { m_range = range; }
    using ExtraValues = std::vector<std::unique_ptr<CRptExtraValue>>;
    void AddExtraValue(std::unique_ptr<CRptExtraValue> value) { Rare().extras.push_back(std::move(value)); }
    std::span<const std::unique_ptr<CRptExtraValue>> GetExtraValues() const
    {
        if (!m_rare) return {};
        return m_rare->extras;
    }

protected:
    // A text made when first asked for (a table writes its own); valid until
    // the value changes.
    struct Text {
        tstring text;
        bool valid = false;
    };
    Text& GetTextCache() { return Rare().text; }
    void ForgetText()
    {
        if (m_rare) m_rare->text.valid = false;
    }

private:
    // What few cells have: a report holds a great many, and a cell of
    // fewer bytes leaves more of them in the cache.
    struct RareParts {
        ExtraValues extras;
        Text text;
    };
    RareParts& Rare()
    {
        if (!m_rare) m_rare = std::make_unique<RareParts>();
        return *m_rare;
    }

    static constexpr unsigned char kHasTime = 1;
    static constexpr unsigned char kInArena = 2;

    double m_time;
    std::unique_ptr<RareParts> m_rare;
    CReportRange* m_range = nullptr;   // not owned
    COLORREF m_color = RGB(255, 255, 255);
    COLORREF m_lineColor = 0;
    // The last bytes, so that a derived cell's small members fill the rest
    // of the line of eight.
    unsigned char m_flags = 0;   // the marks take six bits
    unsigned char m_state;
};

class CRptNumericResult : public CRptResult {
public:
    static constexpr int kFloatValue = 1;
    static constexpr int kTimeValue = 2;

    CRptNumericResult(int kind, bool hasTime, double time)
        : CRptResult(hasTime, time), m_kind(static_cast<unsigned char>(kind))
    {
    }
    // Kind, value, has-time and time of the other cell; a float starts
    // with 0 decimal places.
    explicit CRptNumericResult(const CRptNumericResult& other);

    const tstring& GetText() override;
    bool GetShownNumber(float& value, int& decimals) const override;
    int WriteShownTime(wchar_t* out) const override;
    CRptNumericResult* AsNumericResult() override { return this; }
    double GetTimeValue() const override { return m_kind == kTimeValue ? m_timeValue : 0.0; }
    float GetFloatValue() const override { return m_kind == kFloatValue ? m_float : 0.0f; }
    virtual int GetKind() const { return m_kind; }

    void SetFloatValue(float value, int decimals);
    void SetTimeValue(double value);
    int GetDecimals() const { return m_decimals; }
    // Both of one kind and the other's value greater (smaller).
    bool IsLessThan(const CRptNumericResult& other) const;
    bool IsGreaterThan(const CRptNumericResult& other) const;
    // Adds the other's value when the kinds agree.
    void AddValue(const CRptNumericResult& other);

private:
    // Small members first, into the bytes the base leaves free.
    unsigned char m_kind;
    signed char m_decimals = 0;   // shown decimals are few
    float m_float = 0.0f;
    double m_timeValue = 0.0;   // microseconds
};

class CRptFormulaResult : public CRptNumericResult {
public:
    CRptFormulaResult(CRangeFormula* formula, bool hasTime, double time);
    CRangeFormula* GetFormula() const { return m_formula; }

private:
    CRangeFormula* m_formula;   // not owned: the results' formula cache holds it
};

class CRptFormulaChannelResult : public CRptFormulaResult {
public:
    CRptFormulaChannelResult(CRangeFormula* formula, CChannelDescriptor* descriptor, bool hasTime, double time)
        : CRptFormulaResult(formula, hasTime, time), m_descriptor(descriptor)
    {
    }
    CChannelDescriptor* GetDescriptor() const { return m_descriptor; }

private:
    CChannelDescriptor* m_descriptor;   // not owned
};

// The numeric cell behind a result, or null. Summary generators ask it of
// every cell of a row: a virtual call costs far less than a cast.
inline CRptNumericResult* AsNumeric(CRptResult* cell) { return cell ? cell->AsNumericResult() : nullptr; }

// Cells held in a row of their own (not owned).
using CRptRow = std::vector<CRptResult*>;

class CRptCells;

// A matrix of owned cells (made in an arena or on the heap: deleting one
// knows which); rows grow padded with nulls. Kept column by
// column: reports make, read and delete a column's cells one after the
// other, and a walk down a column of rows would touch a line of memory per
// cell.
class CRptMatrix {
public:
    CRptMatrix() = default;
    ~CRptMatrix() { Clear(); }
    CRptMatrix(const CRptMatrix&) = delete;
    CRptMatrix& operator=(const CRptMatrix&) = delete;

    void Clear();
    // At least rows rows, each at least columns long.
    void Grow(size_t rows, size_t columns);
    // Replaces (and deletes) the cell there; grows first.
    void Set(size_t row, size_t column, std::unique_ptr<CRptResult> cell);
    // An empty row before the row at the index (appended past the end).
    void InsertRow(size_t row);
    // Null outside the cells.
    CRptResult* At(size_t row, size_t column) const
    {
        if (column >= m_columnCount) return nullptr;
        if (m_rows <= 1) return row == 0 && column < m_row.size() ? m_row[column].get() : nullptr;
        const Cells& cells = m_columns[column];
        return row < cells.size() ? cells[row].get() : nullptr;
    }
    size_t GetRowCount() const { return m_rows; }
    size_t GetColumnCount() const { return m_columnCount; }
    bool IsEmpty() const { return m_rows == 0; }
    // A row (as long as there are columns) and a column (one cell per row),
    // read in place: valid until the matrix changes.
    CRptCells Row(size_t row) const;
    CRptCells Column(size_t column) const;

private:
    using Cells = std::vector<std::unique_ptr<CRptResult>>;
    // The cells of the one row into columns of their own, as a second comes.
    void SplitIntoColumns();

    // A matrix of one row (the totals row of thousands of laps) keeps its
    // cells side by side rather than a list of one cell for every column;
    // with more rows, each column's cells as far as its last one.
    Cells m_row;
    std::vector<Cells> m_columns;
    size_t m_columnCount = 0;
    size_t m_rows = 0;
};

// A line of cells, as summary generators see it: a row or a column of a
// matrix or a row of cells of its own, read in place (not owned). A report
// of thousands of laps holds large rows: copying one for every pass over it
// costs more than the pass.
class CRptCells {
public:
    // The row must outlive the view.
    CRptCells(const CRptRow& cells) : m_cells(cells.data()), m_stored(cells.size()), m_size(cells.size()) {}

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CRptResult* operator[](size_t i) const
    {
        if (m_matrix) return m_matrix->At(m_row, i);
        if (i >= m_stored) return nullptr;
        return m_owned ? m_owned[i].get() : m_cells[i];
    }

    class const_iterator {
    public:
        using value_type = CRptResult*;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const CRptCells* line, size_t i) : m_line(line), m_i(i) {}
        CRptResult* operator*() const { return (*m_line)[m_i]; }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_i;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_i == other.m_i; }

    private:
        const CRptCells* m_line = nullptr;
        size_t m_i = 0;
    };
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    friend bool operator==(const CRptCells& a, const CRptCells& b)
    {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

private:
    friend class CRptMatrix;
    CRptCells(const CRptMatrix& matrix, size_t row) : m_matrix(&matrix), m_row(row), m_size(matrix.GetColumnCount()) {}
    // A column's cells padded with nulls to size.
    CRptCells(const std::unique_ptr<CRptResult>* cells, size_t stored, size_t size)
        : m_owned(cells), m_stored(std::min(stored, size)), m_size(size)
    {
    }

    const CRptMatrix* m_matrix = nullptr;   // a row of it, else a column's cells or a row's
    size_t m_row = 0;
    const std::unique_ptr<CRptResult>* m_owned = nullptr;
    CRptResult* const* m_cells = nullptr;
    size_t m_stored = 0;
    size_t m_size = 0;
};

inline CRptCells CRptMatrix::Row(size_t row) const { return CRptCells(*this, row); }

inline CRptCells CRptMatrix::Column(size_t column) const
{
    if (m_rows <= 1) return column < m_row.size() ? CRptCells(&m_row[column], 1, m_rows) : CRptCells(nullptr, 0, m_rows);
    if (column >= m_columnCount) return CRptCells(nullptr, 0, m_rows);
    return CRptCells(m_columns[column].data(), m_columns[column].size(), m_rows);
}
