#pragma once
// The cells of the report table and the atoms they show: texts, range-key
// swatches with a text, name/value blocks and the bar of a contiguous run.
// Sizes are measured once and cached until a cell changes, so that
// repainting and scrolling measure no text.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/tstring.h"

class CRangeKeyItem;
class CRptHeaderNode;
class CRptTblCell;

namespace reports {
constexpr const char* kNormalFontName = "reporttable.normal_font";
constexpr const char* kBoldFontName = "reporttable.bold_font";
constexpr int kOutputScreen = 0;
constexpr int kOutputPrint = 1;
// Between a cell's frame and its bounds on every side.
constexpr int kCellPadding = 2;
} // namespace reports

// Creates (removes) the table's two named fonts in the host's font manager.
void RegisterReportTableFonts();
void UnregisterReportTableFonts();
// The named font, none when the font manager has none; during a layout pass
// the one the pass looked up.
HFONT GetReportTableFont(bool bold);
// The same asked of the font manager.
HFONT LookUpReportTableFont(bool bold);
// Text measurements made by atoms since the process started.
long ReportTableMeasureCount();

// What a cell needs of the panel that holds it.
class IReportTablePanel {
public:
    // The frame of a range of columns and rows, paddings included.
    virtual RECT GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const = 0;
    virtual COLORREF GetDefaultBackground(int output) const = 0;
    virtual COLORREF GetDefaultTextColor(int output) const = 0;

protected:
    ~IReportTablePanel() = default;
};

class CRptTblCellAtom {
public:
    explicit CRptTblCellAtom(CRptTblCell* owner, UINT format = DT_LEFT) : m_owner(owner), m_format(format) {}
    virtual ~CRptTblCellAtom() = default;
    CRptTblCellAtom(const CRptTblCellAtom&) = delete;
    CRptTblCellAtom& operator=(const CRptTblCellAtom&) = delete;

    virtual SIZE Measure(HDC dc) = 0;
    virtual void Draw(HDC dc, int output) = 0;
    virtual int GetSortKey() const { return 100; }
    virtual void GetText(tstring& text) const { text.clear(); }

    void SetFormat(UINT format) { m_format = format; }
    UINT GetFormat() const { return m_format; }
    SIZE GetSize() const { return m_size; }
    // The cell's rectangle for the atom, from the offset down.
    void SetRect(const RECT& cell, int top);
    const RECT& GetRect() const { return m_rect; }

protected:
    CRptTblCell* m_owner;   // not owned
    SIZE m_size{0, 0};
    UINT m_format;
    RECT m_rect{};
};

class CRptTblCellSimpleTextAtom : public CRptTblCellAtom {
public:
    CRptTblCellSimpleTextAtom(CRptTblCell* owner, const tstring& text) : CRptTblCellAtom(owner, DT_CENTER), m_text(text) {}
    SIZE Measure(HDC dc) override;
    void Draw(HDC dc, int output) override;
    void GetText(tstring& text) const override { text = m_text; }
    const tstring& Text() const { return m_text; }
    void SetText(const tstring& text) { m_text = text; }
    // The text with the size it measured at before, so that drawing it
    // again measures nothing.
    void SetMeasuredText(std::wstring_view text, SIZE size)
    {
        m_text.assign(text.data(), text.size());
        m_size = size;
    }
    // The size of the text with a blank each side, in the font.
    static SIZE MeasureSpaced(HDC dc, HFONT font, std::wstring_view text);

private:
    tstring m_text;
};

class CRptTblCellKeyItemAtom : public CRptTblCellSimpleTextAtom {
public:
    static constexpr int kGap = 4;
    static constexpr int kSwatch = 11;

    CRptTblCellKeyItemAtom(CRptTblCell* owner, const tstring& text, CRangeKeyItem* item)
        : CRptTblCellSimpleTextAtom(owner, text), m_item(item)
    {
    }
    SIZE Measure(HDC dc) override;
    void Draw(HDC dc, int output) override;
    int GetSortKey() const override;

private:
    CRangeKeyItem* m_item;   // not owned; may be null
    int m_textWidth = 0;     // the text alone, measured with the atom
};

class CRptTblCellNameValAtom : public CRptTblCellAtom {
public:
    static constexpr int kColumnGap = 8;
    explicit CRptTblCellNameValAtom(CRptTblCell* owner) : CRptTblCellAtom(owner, DT_LEFT) {}
    void AddNameValue(const tstring& name, const tstring& value) { m_pairs.push_back({name, value, 0}); }
    SIZE Measure(HDC dc) override;
    void Draw(HDC dc, int output) override;

private:
    struct Pair {
        tstring name, value;
        int height;
    };
    std::vector<Pair> m_pairs;
    int m_nameWidth = 0;
};

class CRptTblCellContigLineAtom : public CRptTblCellAtom {
public:
    static constexpr int kMargin = 1;
    static constexpr int kBarWidth = 3;
    static constexpr SIZE kSize{kBarWidth + 2 * kMargin, 10};
    explicit CRptTblCellContigLineAtom(CRptTblCell* owner) : CRptTblCellAtom(owner) {}
    SIZE Measure(HDC) override { return m_size = kSize; }
    void Draw(HDC dc, int output) override;
    void GetText(tstring&) const override {}
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }
    void SetRectDirect(const RECT& rect) { m_rect = rect; }

private:
    COLORREF m_color = 0;
};

// A cell's own background and text colours, where it has them (else its
// panel's), and its weight.
class CRptTblCellLook {
public:
    void SetBackgroundColor(COLORREF color)
    {
        m_ownBackground = true;
        m_background = color;
    }
    void SetTextColor(COLORREF color)
    {
        m_ownText = true;
        m_text = color;
    }
    bool IsBold() const { return m_bold; }
    bool HasOwnBackground() const { return m_ownBackground; }
    COLORREF GetBackgroundOn(const IReportTablePanel& panel, int output) const
    {
        return m_ownBackground ? m_background : panel.GetDefaultBackground(output);
    }
    COLORREF GetTextColorOn(const IReportTablePanel& panel, int output) const
    {
        return m_ownText ? m_text : panel.GetDefaultTextColor(output);
    }

protected:
    // True when the weight changes.
    bool ChangeBold(bool bold)
    {
        if (m_bold == bold) return false;
        m_bold = bold;
        return true;
    }

private:
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_text = 0;
    bool m_ownBackground = false;
    bool m_ownText = false;
    bool m_bold = false;
};

class CRptTblCell : public CRptTblCellLook {
public:
    static constexpr int kAtomGap = 8;

    explicit CRptTblCell(IReportTablePanel* panel) : m_panel(panel) {}
    virtual ~CRptTblCell() = default;
    CRptTblCell(const CRptTblCell&) = delete;
    CRptTblCell& operator=(const CRptTblCell&) = delete;

    // Cached until the cell changes.
    SIZE GetMeasuredSize(HDC dc);
    // Stores the bounds (inside the padding) and places the atoms.
    virtual void SetBounds(const RECT& bounds);
    virtual void Draw(HDC dc, const RECT* clip, int output);
    virtual void GetText(tstring& text) const = 0;

    void SetBold(bool bold);
    // Another cell's colours and weight.
    void SetLook(const CRptTblCellLook& look);
    COLORREF GetBackground(int output) const { return GetBackgroundOn(*m_panel, output); }
    COLORREF GetTextColor(int output) const { return GetTextColorOn(*m_panel, output); }
    HFONT GetFont() const { return GetReportTableFont(IsBold()); }
    void SetHeaderNode(CRptHeaderNode* node) { m_node = node; }
    CRptHeaderNode* GetHeaderNode() const { return m_node; }
    void SetPosition(int x, int y, int spanX, int spanY);
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetSpanX() const { return m_spanX; }
    int GetSpanY() const { return m_spanY; }
    const RECT& GetFrame() const { return m_frame; }
    const RECT& GetBounds() const { return m_bounds; }
    void MarkSizeDirty() { m_sizeDirty = true; }
    bool IsSizeDirty() const { return m_sizeDirty; }

protected:
    virtual SIZE Measure(HDC dc) = 0;
    virtual void DrawAtoms(HDC dc, int output) = 0;

    IReportTablePanel* m_panel;   // not owned

private:
    CRptHeaderNode* m_node = nullptr;   // not owned
    bool m_sizeDirty = true;
    SIZE m_size{0, 0};
    int m_x = 0, m_y = 0, m_spanX = 1, m_spanY = 1;
    RECT m_frame{};
    RECT m_bounds{};
};

class CRptTblHeaderCell : public CRptTblCell {
public:
    CRptTblHeaderCell(IReportTablePanel* panel, CRptTblHeaderCell* parent) : CRptTblCell(panel), m_parent(parent) {}

    CRptTblHeaderCell* AddChildCell();
    CRptTblCellAtom* AddAtom(std::unique_ptr<CRptTblCellAtom> atom);
    void SortChildCells();
    void GetText(tstring& text) const override;
    void SetBounds(const RECT& bounds) override;
    void Draw(HDC dc, const RECT* clip, int output) override;

    CRptTblHeaderCell* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetChildren() const { return m_children; }
    const std::vector<std::unique_ptr<CRptTblCellAtom>>& GetAtoms() const { return m_atoms; }
    // Depth of the subtree: 1 for a cell without children.
    int GetDepth() const;
    int GetLeafCount() const;

protected:
    SIZE Measure(HDC dc) override;
    void DrawAtoms(HDC dc, int output) override;

private:
    CRptTblHeaderCell* m_parent;   // not owned
    std::vector<std::unique_ptr<CRptTblHeaderCell>> m_children;
    std::vector<std::unique_ptr<CRptTblCellAtom>> m_atoms;
};

// The texts of a body's cells end to end, kept until the cells go, so that
// a large table holds no string of its own per cell.
class CRptTblTextPool {
public:
    // Where the text now lies.
    uint32_t Add(std::wstring_view text);
    std::wstring_view View(uint32_t start, uint32_t length) const { return {m_chars.data() + start, length}; }
    // Keeps the storage for the next table.
    void Clear() { m_chars.clear(); }

private:
    std::vector<wchar_t> m_chars;
};

// A value of the table's body where a row leaf meets a column leaf: its
// text, colours, weight and contiguous-run bar, measured once until it
// changes. The body keeps one for every row and column but draws only
// those on screen, each through a drawn cell.
class CRptTblBodyCell : public CRptTblCellLook {
public:
    CRptTblBodyCell(IReportTablePanel* panel, CRptTblTextPool* texts, CRptTblHeaderCell* row, CRptTblHeaderCell* column)
        : m_panel(panel), m_texts(texts), m_row(row), m_column(column)
    {
    }
    // Marks the size dirty only when the text changes.
    void SetText(std::wstring_view text);
    // A float's text in its decimals (as FormatFixed writes it), written
    // when first asked for: a large table shows and measures few of them.
    void SetNumber(float value, int decimals);
    void GetText(tstring& text) const
    {
        const std::wstring_view shown = Text();
        text.assign(shown.data(), shown.size());
    }
    // Valid until another text of the body is set or first written.
    std::wstring_view Text() const
    {
        if (m_numberUnwritten) WriteNumber();
        return m_texts->View(m_textStart, m_textLength);
    }
    void SetBold(bool bold);
    void SetContigLine(COLORREF color);
    bool HasContigLine() const { return m_hasLine; }
    COLORREF GetContigLineColor() const { return m_lineColor; }
    COLORREF GetBackground(int output) const { return GetBackgroundOn(*m_panel, output); }
    COLORREF GetTextColor(int output) const { return GetTextColorOn(*m_panel, output); }
    CRptTblHeaderCell* GetRowLeaf() const { return m_row; }
    CRptTblHeaderCell* GetColumnLeaf() const { return m_column; }

    // The cell's size, cached until it changes.
    SIZE GetMeasuredSize(HDC dc);
    // The text's size as last measured (with its blanks).
    SIZE GetTextSize() const { return m_textSize; }
    // Where the grid puts it: the frame of its row and column, and that
    // frame inside the padding.
    RECT GetFrame() const;
    RECT GetBounds() const;

    // A cell of a text of that size, with or without a bar.
    static SIZE CellSize(SIZE text, bool line);

private:
    void WriteNumber() const;

    IReportTablePanel* m_panel;    // not owned
    CRptTblTextPool* m_texts;      // not owned
    CRptTblHeaderCell* m_row;      // not owned
    CRptTblHeaderCell* m_column;   // not owned
    mutable uint32_t m_textStart = 0;
    mutable uint32_t m_textLength = 0;
    float m_number = 0.0f;
    COLORREF m_lineColor = 0;
    SIZE m_textSize{0, 0};
    int m_decimals = 0;
    mutable bool m_numberUnwritten = false;   // the text is m_number's, not yet in the pool
    bool m_sizeDirty = true;
    bool m_hasLine = false;
};

// A body value as drawn: a cell with the value's text atom and, for a
// contiguous run, its bar, placed in the value's frame.
class CRptTblDrawnBodyCell : public CRptTblCell {
public:
    explicit CRptTblDrawnBodyCell(IReportTablePanel* panel) : CRptTblCell(panel), m_text(this, tstring()), m_line(this) {}
    // Takes on the value, already measured, in its place on the grid.
    void Show(const CRptTblBodyCell& value);
    void GetText(tstring& text) const override { text = m_text.Text(); }
    void SetBounds(const RECT& bounds) override;

protected:
    SIZE Measure(HDC dc) override;
    void DrawAtoms(HDC dc, int output) override;

private:
    CRptTblCellSimpleTextAtom m_text;
    CRptTblCellContigLineAtom m_line;
    bool m_hasLine = false;
};
