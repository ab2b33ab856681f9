#pragma once
// The columns of a range panel's list. Each column draws its cells itself
// and decides what a click in a cell does: the name column shows the tree
// with its expand boxes, the time column the lap times (untrusted laps and
// each group's fastest lap marked), one swatch column per data port, and the
// difference to the fastest lap, the time offset and the distance offset.
// A cell's text is also kept as the list item's text.
#include <windows.h>

#include "core/tstring.h"

class CDSCtrlDataPort;
class CDSCtrlRangePanel;
class CRange;
class CTreeRowNode;

// What a column needs to draw one cell; the panel fills it per item.
struct DSCtrlDrawContext {
    HDC dc = nullptr;
    RECT cell = {};
    int item = -1;
    UINT state = 0;          // LVIS_SELECTED and LVIS_FOCUSED of the item
    bool hasFocus = false;   // the list has the keyboard focus
    HWND list = nullptr;
};

constexpr int kDSCtrlImageSize = 16;
constexpr int kDSCtrlLevelIndent = 10;
constexpr COLORREF kDSCtrlMarkColor = RGB(255, 128, 64);

class CDSCtrlColumn {
public:
    CDSCtrlColumn(CDSCtrlRangePanel* panel, const tstring& title) : m_panel(panel), m_title(title) {}
    virtual ~CDSCtrlColumn() = default;
    CDSCtrlColumn(const CDSCtrlColumn&) = delete;
    CDSCtrlColumn& operator=(const CDSCtrlColumn&) = delete;

    const tstring& GetTitle() const { return m_title; }
    // The width the column takes when no width was saved for it.
    virtual int GetDefaultWidth() const { return 24; }
    virtual void DrawGroupCell(CTreeRowNode*, DSCtrlDrawContext&) {}
    virtual void DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context);
    // True only when the tree's expansion changed.
    virtual bool ClickGroupCell(CTreeRowNode*, POINT) { return false; }
    virtual bool ClickRangeCell(CTreeRowNode*, POINT) { return false; }
    virtual CDSCtrlDataPort* GetDataPort() const { return nullptr; }
    // The text of the cell (empty for cells that show none).
    virtual tstring GetCellText(CTreeRowNode* node) = 0;

    void DrawCellText(DSCtrlDrawContext& context, COLORREF text, COLORREF textBackground, COLORREF cellBackground,
                      const RECT& cell, int indent, const tstring& value);

protected:
    // The selection colours for the selected item of a focused list; else
    // the node's own colours (name column) or its text colour on the data
    // background.
    void GetCellColors(CTreeRowNode* node, const DSCtrlDrawContext& context, bool ownBackground, COLORREF& text,
                       COLORREF& background) const;
    // The range of a range node's row.
    static CRange* NodeRange(CTreeRowNode* node);
    // The range made Main by a click on an enabled range row's name or time.
    bool SelectMain(CTreeRowNode* node);

    CDSCtrlRangePanel* m_panel;   // not owned
    tstring m_title;
};

class CDSCtrlLabelColumn : public CDSCtrlColumn {
public:
    using CDSCtrlColumn::CDSCtrlColumn;
    int GetDefaultWidth() const override { return 100; }
    void DrawGroupCell(CTreeRowNode* node, DSCtrlDrawContext& context) override;
    void DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context) override;
    bool ClickGroupCell(CTreeRowNode* node, POINT point) override;
    bool ClickRangeCell(CTreeRowNode* node, POINT) override { return SelectMain(node); }
    tstring GetCellText(CTreeRowNode* node) override;
};

class CDSCtrlDataPortColumn : public CDSCtrlColumn {
public:
    CDSCtrlDataPortColumn(CDSCtrlRangePanel* panel, CDSCtrlDataPort* port);
    int GetDefaultWidth() const override { return 20; }
    void DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context) override;
    bool ClickRangeCell(CTreeRowNode* node, POINT point) override;
    CDSCtrlDataPort* GetDataPort() const override { return m_port; }
    // The port's ranges changed.
    void Refresh();
    // The port's initial when the row is enabled and its range in the port.
    tstring GetCellText(CTreeRowNode* node) override;

private:
    bool InPort(CTreeRowNode* node) const;

    CDSCtrlDataPort* m_port;   // not owned; the panel's
};

class CDSCtrlSummaryColumn : public CDSCtrlColumn {
public:
    using CDSCtrlColumn::CDSCtrlColumn;
    int GetDefaultWidth() const override { return 80; }
    void DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context) override;
};

class CDSCtrlTimeSummaryColumn : public CDSCtrlSummaryColumn {
public:
    using CDSCtrlSummaryColumn::CDSCtrlSummaryColumn;
    int GetDefaultWidth() const override { return 64; }
    void DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context) override;
    bool ClickRangeCell(CTreeRowNode* node, POINT) override { return SelectMain(node); }
    tstring GetCellText(CTreeRowNode* node) override;
};

class CDSCtrlDeltaSummaryColumn : public CDSCtrlSummaryColumn {
public:
    using CDSCtrlSummaryColumn::CDSCtrlSummaryColumn;
    tstring GetCellText(CTreeRowNode* node) override;
};

class CDSCtrlTimeOffsetSummaryColumn : public CDSCtrlSummaryColumn {
public:
    using CDSCtrlSummaryColumn::CDSCtrlSummaryColumn;
    tstring GetCellText(CTreeRowNode* node) override;
};

class CDSCtrlDistanceOffsetSummaryColumn : public CDSCtrlSummaryColumn {
public:
    using CDSCtrlSummaryColumn::CDSCtrlSummaryColumn;
    tstring GetCellText(CTreeRowNode* node) override;
};
