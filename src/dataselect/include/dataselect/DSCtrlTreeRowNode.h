#pragma once
// The tree a range panel's list shows: one node per group row and per range,
// merged by text (two log files with an outing of the same text share one
// group node), range nodes sorted by start time, each group open or closed.
// A range node belongs to one log file: equally named laps of two log files
// under one group each keep a node, so neither is hidden.
// Nodes outlive rebuilds of the rows: a rebuild marks every node stale, the
// rows revive the nodes they still need, and the rest are pruned.
#include <windows.h>

#include <array>
#include <map>
#include <memory>
#include <ranges>
#include <vector>

#include "core/tstring.h"

class CColorSchemeEntryRef;
class CDSCtrlColumn;
class CDSCtrlSecondaryRow;
class CDSCtrlSelectionRow;
struct DSCtrlDrawContext;

class CTreeRowNode {
public:
    // Flags.
    static constexpr unsigned char kStale = 1;
    static constexpr unsigned char kSortChildren = 2;

    using CellRects = std::array<RECT, 3>;

    // A group node.
    CTreeRowNode(const tstring& name, const CColorSchemeEntryRef* background, const CColorSchemeEntryRef* text);
    // A range node showing the row of the log file of that path.
    CTreeRowNode(const tstring& name, CDSCtrlSecondaryRow* row, const tstring& logPath,
                 const CColorSchemeEntryRef* background, const CColorSchemeEntryRef* text);
    virtual ~CTreeRowNode();
    CTreeRowNode(const CTreeRowNode&) = delete;
    CTreeRowNode& operator=(const CTreeRowNode&) = delete;

    const tstring& GetName() const { return m_name; }
    // The name as the list shows it: the ranges of one heading that come
    // from more than one log file (logs of one driver, date and time) each
    // carry their file's name, which alone tells them apart. Set as the
    // visible nodes are collected.
    const tstring& GetShownName() const { return m_shownName.empty() ? m_name : m_shownName; }
    bool IsGroup() const { return m_group; }
    CDSCtrlSecondaryRow* GetRow() const { return m_row; }
    void SetRow(CDSCtrlSecondaryRow* row) { m_row = row; }
    CTreeRowNode* GetParent() const { return m_parent; }
    void SetParent(CTreeRowNode* parent) { m_parent = parent; }
    CTreeRowNode* GetRoot();
    // -1 for the root, 0 for its children, and so on.
    int GetDepth() const;
    // Takes the child and answers it.
    CTreeRowNode* AddChild(std::unique_ptr<CTreeRowNode> child);
    // The children in display order, as plain pointers.
    auto GetChildren() const
    {
        return m_children | std::views::transform([](const std::unique_ptr<CTreeRowNode>& child) { return child.get(); });
    }
    // The first group child of that name.
    CTreeRowNode* FindChild(const tstring& name) const;
    // The first range child of that name and log file.
    CTreeRowNode* FindRangeChild(const tstring& name, const tstring& logPath) const;
    bool Contains(const CTreeRowNode* node) const;
    unsigned char GetFlags() const { return m_flags; }
    // Marking a subtree stale also forgets the rows shown: the rows are
    // rebuilt, and populating gives each revived node its new row.
    void SetFlags(unsigned char flags, bool recursive);
    // Deletes the stale children and sorts the marked ones' children.
    void Prune();
    void SortChildren();
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    bool IsCollapsed() const { return m_group && m_collapsed; }
    void ToggleCollapsed()
    {
        if (m_group) m_collapsed = !m_collapsed;
    }
    bool IsRowEnabled() const;
    COLORREF GetBackgroundColor() const;
    COLORREF GetTextColor() const;
    // The three hit rectangles of the node in that column (created with
    // every coordinate -1).
    CellRects& GetCellRects(const CDSCtrlColumn* column);
    // The nodes the list shows, in display order (the root itself is not
    // listed).
    void CollectVisible(std::vector<CTreeRowNode*>& items, bool showDisabled);
    // The log-file rows of the ranges below (or of) the node, each once.
    void CollectSelectionRows(std::vector<CDSCtrlSelectionRow*>& rows) const;
    void DrawCell(DSCtrlDrawContext& context, CDSCtrlColumn* column);
    bool ClickCell(POINT point, CDSCtrlColumn* column);

    // Both show a range and a starts before b.
    static bool CompareStartTimes(const CTreeRowNode* a, const CTreeRowNode* b);

private:
    tstring m_name;
    tstring m_shownName;
    tstring m_logPath;                      // range nodes: the log file shown
    CDSCtrlSecondaryRow* m_row = nullptr;   // not owned
    CTreeRowNode* m_parent = nullptr;       // not owned
    std::vector<std::unique_ptr<CTreeRowNode>> m_children;  // display order
    int m_index = 0;
    bool m_group;
    bool m_collapsed = false;
    const CColorSchemeEntryRef* m_background;   // not owned; the panel's
    const CColorSchemeEntryRef* m_text;         // not owned; the panel's
    std::map<const CDSCtrlColumn*, CellRects> m_rects;
    unsigned char m_flags = 0;
};
