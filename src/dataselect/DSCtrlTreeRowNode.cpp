/*
 * Keeps the list's display tree, whose headings and lap nodes can outlast the rows behind them.
 * For a refresh the tree is marked stale, the rows unmark or add their nodes, Prune removes what
 * stayed stale and sorts, and CollectVisible flattens the rest into list order. Parents own their
 * children; m_row is only borrowed from the row tree.
 */
#include "dataselect/DSCtrlTreeRowNode.h"

#include <algorithm>

#include "core/tpath.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlColumns.h"
#include "dataselect/DSCtrlRow.h"
#include "display/colors/ColorScheme.h"

CTreeRowNode::CTreeRowNode(const tstring& name, const CColorSchemeEntryRef* background, const CColorSchemeEntryRef* text)
    : m_name(name), m_group(true), m_background(background), m_text(text)
{
}

CTreeRowNode::CTreeRowNode(const tstring& name, CDSCtrlSecondaryRow* row, const tstring& logPath,
                           const CColorSchemeEntryRef* background, const CColorSchemeEntryRef* text)
    : m_name(name), m_logPath(logPath), m_row(row), m_group(false), m_background(background), m_text(text)
{
}

CTreeRowNode::~CTreeRowNode() = default;

CTreeRowNode* CTreeRowNode::GetRoot()
{
    CTreeRowNode* node = this;
    while (node->m_parent) node = node->m_parent;
    return node;
}

int CTreeRowNode::GetDepth() const
{
    // Starting at -1 leaves the root out of the count: its children have depth 0 and theirs 1.
    int depth = -1;
    for (const CTreeRowNode* node = m_parent; node; node = node->m_parent) ++depth;
    return depth;
}

CTreeRowNode* CTreeRowNode::AddChild(std::unique_ptr<CTreeRowNode> child)
{
    child->SetParent(this);
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

CTreeRowNode* CTreeRowNode::FindChild(const tstring& name) const
{
    for (const auto& child : m_children)
        if (child->m_group && child->m_name == name) return child.get();
    return nullptr;
}

CTreeRowNode* CTreeRowNode::FindRangeChild(const tstring& name, const tstring& logPath) const
{
    for (const auto& child : m_children)
        if (!child->m_group && child->m_name == name && child->m_logPath == logPath) return child.get();
    return nullptr;
}

bool CTreeRowNode::Contains(const CTreeRowNode* node) const
{
    if (node == this) return true;
    return std::any_of(m_children.begin(), m_children.end(), [node](const auto& child) { return child->Contains(node); });
}

void CTreeRowNode::SetFlags(unsigned char flags, bool recursive)
{
    // The flags replace the old ones, so a caller changing one bit starts from GetFlags(). The row
    // pointer is dropped only by a recursive stale mark, since the row may be deleted before
    // Populate sets a new one.
    m_flags = flags;
    if (!recursive) return;
    if (flags & kStale) m_row = nullptr;
    for (const auto& child : m_children) child->SetFlags(flags, true);
}

void CTreeRowNode::Prune()
{
    std::vector<std::unique_ptr<CTreeRowNode>> kept;
    for (auto& child : m_children) {
        // A stale node goes with its whole subtree. That loses no current lap, because Populate
        // unmarks a heading before it reaches the laps below. The node Prune is called on does not
        // sort its own children; its parent's Prune does.
        if (child->m_flags & kStale) {
            child.reset();
            continue;
        }
        child->Prune();
        if (child->m_flags & kSortChildren) child->SortChildren();
        kept.push_back(std::move(child));
    }
    m_children.swap(kept);
}

bool CTreeRowNode::CompareStartTimes(const CTreeRowNode* a, const CTreeRowNode* b)
{
    CRange* first = a->m_row ? a->m_row->GetRowRange() : nullptr;
    CRange* second = b->m_row ? b->m_row->GetRowRange() : nullptr;
    double start = 0, other = 0;
    return first && second && first->GetStartTimeChecked(start) && second->GetStartTimeChecked(other) && start < other;
}

// Nodes without a range compare equal to every node; a stable sort keeps
// that from breaking the ordering the sort relies on, as long as they are
// kept apart from the ranges: they go last.
void CTreeRowNode::SortChildren()
{
    auto ranged = std::stable_partition(m_children.begin(), m_children.end(), [](const auto& node) {
        double start = 0;
        return node->m_row && node->m_row->GetRowRange() && node->m_row->GetRowRange()->GetStartTimeChecked(start);
    });
    std::stable_sort(m_children.begin(), ranged,
                     [](const auto& a, const auto& b) { return CompareStartTimes(a.get(), b.get()); });
}

bool CTreeRowNode::IsRowEnabled() const
{
    if (m_group) return true;
    // A lap node without a row counts as disabled, and CollectVisible leaves it out even when
    // disabled laps are shown.
    return m_row && m_row->IsEnabled();
}

COLORREF CTreeRowNode::GetBackgroundColor() const
{
    return m_background ? m_background->GetColor(0) : GetSysColor(COLOR_WINDOW);
}

COLORREF CTreeRowNode::GetTextColor() const
{
    return m_text ? m_text->GetColor(0) : GetSysColor(COLOR_WINDOWTEXT);
}

CTreeRowNode::CellRects& CTreeRowNode::GetCellRects(const CDSCtrlColumn* column)
{
    auto found = m_rects.find(column);
    if (found == m_rects.end()) {
        CellRects rects;
        // A column asked for the first time gets empty rects, which contain no point.
        rects.fill(RECT{-1, -1, -1, -1});
        found = m_rects.emplace(column, rects).first;
    }
    return found->second;
}

void CTreeRowNode::CollectVisible(std::vector<CTreeRowNode*>& items, bool showDisabled)
{
    // The root has no parent, so it is neither listed nor treated as collapsed. Below a collapsed
    // node the children keep their old index and shown name.
    if (m_parent) {
        if (IsRowEnabled() || (m_row && showDisabled)) items.push_back(this);
        if (IsCollapsed()) return;
    }
    // All laps are checked before any is named, as the first needs its log's name too once a
    // second log turns up: Lap 3 from logs a and b becomes Lap 3 (a) and Lap 3 (b). With one log
    // the shown name is emptied, which removes an earlier suffix.
    const tstring* firstLog = nullptr;
    bool severalLogs = false;
    for (const auto& child : m_children) {
        if (child->m_group) continue;
        if (!firstLog) firstLog = &child->m_logPath;
        else severalLogs = severalLogs || child->m_logPath != *firstLog;
    }
    int index = 0;
    for (const auto& child : m_children) {
        if (!child->m_group)
            child->m_shownName = severalLogs ? child->m_name + L" (" + tpath(child->m_logPath).GetFileName() + L")" : tstring();
        // Children left out of the list are counted too, so the index is the place among siblings,
        // not in items.
        child->SetIndex(index++);
        child->CollectVisible(items, showDisabled);
    }
}

void CTreeRowNode::CollectSelectionRows(std::vector<CDSCtrlSelectionRow*>& rows) const
{
    if (m_row) {
        CDSCtrlSelectionRow* fileRow = m_row->GetSelectionRow();
        // Several laps usually lead to the same log, so each file row is added once, in the order
        // first met.
        if (fileRow && std::find(rows.begin(), rows.end(), fileRow) == rows.end()) rows.push_back(fileRow);
        return;
    }
    for (const auto& child : m_children) child->CollectSelectionRows(rows);
}

void CTreeRowNode::DrawCell(DSCtrlDrawContext& context, CDSCtrlColumn* column)
{
    // The node's kind decides, not m_row: a lap whose row is gone still goes to the range cell, so
    // the column may meet a null row.
    if (m_group)
        column->DrawGroupCell(this, context);
    else
        column->DrawRangeCell(this, context);
}

bool CTreeRowNode::ClickCell(POINT point, CDSCtrlColumn* column)
{
    return m_group ? column->ClickGroupCell(this, point) : column->ClickRangeCell(this, point);
}
