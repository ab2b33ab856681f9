/*
 * Draws the cells of a tree list of groups and ranges and answers clicks on them, with one class
 * for each kind of column. NodeRange leads from a node through its row to the range, GetCellText
 * turns that into text, and the drawing methods choose the colours and paint. Drawing also stores
 * the rectangles of the expand box and the swatch in the node. The click methods test the point
 * against these, so they depend on the last drawing. Selections go through the data ports, while
 * colours and the overlay state come from m_panel.
 */
#include "dataselect/DSCtrlColumns.h"

#include <commctrl.h>

#include "core/TextConversion.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "display/rangekey/RangeKey.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "ui/gdi/BrushSelector.h"
#include "ui/gdi/PenSelector.h"
#include "platform/controls/ListViewCtrl.h"

namespace {

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const COLORREF old = SetBkColor(dc, color);
    // With ETO_OPAQUE and no text this fills the rectangle in the background colour, without a
    // brush to create and delete.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

bool PointIn(const RECT& rect, POINT point)
{
    // The right and bottom edges are outside, so touching rectangles do not both match and an
    // empty one matches no point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The closed (plus) or open (minus) expand box of a group.
void DrawExpandBox(HDC dc, const RECT& box, bool collapsed, COLORREF color)
{
    const int size = 9;
    const int left = box.left + (kDSCtrlImageSize - size) / 2, top = box.top + (kDSCtrlImageSize - size) / 2;
    CPenSelector pen(dc, color);
    platform::ScopedSelectObject brush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, left, top, left + size, top + size);
    // The odd size gives one middle pixel: 9 / 2 = 4, with four pixels on either side.
    const int middleX = left + size / 2, middleY = top + size / 2;
    MoveToEx(dc, left + 2, middleY, nullptr);
    // LineTo leaves out its end point, so the stroke covers pixels 2 to 6 of the nine and is
    // centred on 4.
    LineTo(dc, left + size - 2, middleY);
    if (collapsed) {
        MoveToEx(dc, middleX, top + 2, nullptr);
        LineTo(dc, middleX, top + size - 2);
    }
}

} // namespace

CRange* CDSCtrlColumn::NodeRange(CTreeRowNode* node)
{
    CDSCtrlSecondaryRow* row = node ? node->GetRow() : nullptr;
    return row ? row->GetRowRange() : nullptr;
}

// Selection colours apply while the list has the focus; without it a selected row looks like the
// others. ownBackground chooses between the node's own background and the panel's common data
// background.
void CDSCtrlColumn::GetCellColors(CTreeRowNode* node, const DSCtrlDrawContext& context, bool ownBackground,
                                  COLORREF& text, COLORREF& background) const
{
    if ((context.state & LVIS_SELECTED) && context.hasFocus) {
        text = m_panel->GetColor(kSelectionForeground);
        background = m_panel->GetColor(kSelectionBackground);
        return;
    }
    text = node->GetTextColor();
    background = ownBackground ? node->GetBackgroundColor() : m_panel->GetColor(kDataBackground);
}

// Paints one line of text, centred vertically, in two layers: the whole cell in cellBackground,
// then just the area behind the text in textBackground. The two differ where a column marks the
// text alone, as the time column does.
void CDSCtrlColumn::DrawCellText(DSCtrlDrawContext& context, COLORREF text, COLORREF textBackground,
                                 COLORREF cellBackground, const RECT& cell, int indent, const tstring& value)
{
    RECT area = cell;
    area.left += indent;
    const UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
    // DT_CALCRECT draws nothing; it sets area to the size of the text. The const_cast is allowed
    // because the text would be changed only with DT_MODIFYSTRING, which is not given.
    DrawTextExW(context.dc, const_cast<wchar_t*>(value.c_str()), -1, &area, format | DT_CALCRECT, nullptr);
    const int height = area.bottom - area.top;
    // A cell from 100 to 120 with text 14 high gives (20 - 14) / 2 + 100 = 103, so the text runs
    // from 103 to 117.
    area.top = (cell.bottom - cell.top - height) / 2 + cell.top;
    area.bottom = area.top + height;
    area.right += 1;
    // Long text measures wider than the cell. Without this limit the second call would find room
    // for all of it, set no ellipsis and run into the next column.
    if (area.right > cell.right) area.right = cell.right;
    FillSolid(context.dc, cell, cellBackground);
    FillSolid(context.dc, area, textBackground);
    const int oldMode = SetBkMode(context.dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(context.dc, text);
    DrawTextExW(context.dc, const_cast<wchar_t*>(value.c_str()), -1, &area, format, nullptr);
    SetTextColor(context.dc, oldColor);
    SetBkMode(context.dc, oldMode);
}

void CDSCtrlColumn::DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context)
{
    COLORREF text = 0, background = 0;
    GetCellColors(node, context, false, text, background);
    DrawCellText(context, text, background, background, context.cell, 0, GetCellText(node));
}

bool CDSCtrlColumn::SelectMain(CTreeRowNode* node)
{
    CRange* range = NodeRange(node);
    // A range implies a node with a row, so the lines below use both without a further test.
    // Disabled rows cannot be selected.
    if (!range || !node->IsRowEnabled()) return false;
    CDSCtrlDataPort* main = m_panel->GetDataPort(kMainPort);
    main->SelectRange(node->GetRow()->GetSelectionRow(), range, true);
    main->ZoomDefault();
    // The result is false after a selection too; of the click methods here, the expand box toggle
    // is the one that returns true.
    return false;
}

tstring CDSCtrlLabelColumn::GetCellText(CTreeRowNode* node)
{
    return node ? node->GetShownName() : tstring();
}

void CDSCtrlLabelColumn::DrawGroupCell(CTreeRowNode* node, DSCtrlDrawContext& context)
{
    RECT cell = {};
    // LVIR_BOUNDS gives the rectangle of the whole row, so a group's name can run across all
    // columns instead of ending with the first.
    platform::ListViewCtrl(context.list).GetItemRect(context.item, &cell, LVIR_BOUNDS);
    const int indent = node->GetDepth() * kDSCtrlLevelIndent;
    COLORREF text = 0, background = 0;
    GetCellColors(node, context, true, text, background);
    DrawCellText(context, text, background, background, cell, indent + kDSCtrlImageSize, node->GetName());
    // A reference into the node: what is stored here is what ClickGroupCell tests later.
    RECT& box = node->GetCellRects(this)[0];
    if (node->GetChildren().empty()) {
        // A group without children shows no box. The empty rectangle also replaces one left from
        // when it had some, so a click there does nothing.
        box = RECT{0, 0, 0, 0};
        return;
    }
    box = RECT{cell.left + indent, cell.top, cell.left + indent + kDSCtrlImageSize, cell.top + kDSCtrlImageSize};
    DrawExpandBox(context.dc, box, node->IsCollapsed(), text);
}

void CDSCtrlLabelColumn::DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context)
{
    COLORREF text = 0, background = 0;
    GetCellColors(node, context, true, text, background);
    // One level less than the node's depth puts the text under the name of its group: a range at
    // depth 1 starts at kDSCtrlImageSize, as does a group's name at depth 0.
    const int indent = (node->GetDepth() - 1) * kDSCtrlLevelIndent + kDSCtrlImageSize;
    DrawCellText(context, text, background, background, context.cell, indent, node->GetShownName());
}

bool CDSCtrlLabelColumn::ClickGroupCell(CTreeRowNode* node, POINT point)
{
    if (!PointIn(node->GetCellRects(this)[0], point)) return false;
    node->ToggleCollapsed();
    return true;
}

CDSCtrlDataPortColumn::CDSCtrlDataPortColumn(CDSCtrlRangePanel* panel, CDSCtrlDataPort* port)
    : CDSCtrlColumn(panel, tstring(port ? port->GetTitle() : tstring())), m_port(port)
{
}

void CDSCtrlDataPortColumn::Refresh()
{
    m_panel->OnPortRangeChanged(this);
}

bool CDSCtrlDataPortColumn::InPort(CTreeRowNode* node) const
{
    CRange* range = NodeRange(node);
    return range && m_port && m_port->Contains(range);
}

tstring CDSCtrlDataPortColumn::GetCellText(CTreeRowNode* node)
{
    if (!node || !node->GetRow() || !node->IsRowEnabled() || !InPort(node)) return tstring();
    // The first letter of the title, such as M for Main, marks a range that is in the port. An
    // empty title gives an empty text. DrawRangeCell does not use this; it paints a swatch.
    return m_title.substr(0, 1);
}

void CDSCtrlDataPortColumn::DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context)
{
    // A column without a port is drawn as an overlay column with nothing in it.
    const int kind = m_port ? m_port->GetKind() : kOverlayPort;
    const bool inPort = InPort(node);
    COLORREF background = node->GetBackgroundColor();
    // A focused selection comes first. Next, an overlay column takes the range background while
    // overlays are off. Otherwise the node's own colour stays.
    if ((context.state & LVIS_SELECTED) && context.hasFocus)
        background = m_panel->GetColor(kSelectionBackground);
    else if (kind != kMainPort && !m_panel->ShowsOverlays())
        background = m_panel->GetColor(kRangeBackground);
    FillSolid(context.dc, context.cell, background);
    // A disabled row gets the bare background. Its stored box is not updated, so it is the row
    // test in ClickRangeCell that refuses a click there.
    if (!node->IsRowEnabled()) return;

    const RECT& cell = context.cell;
    // Slot 2 belongs to this column's click test, as slot 0 does to the label column's.
    RECT& box = node->GetCellRects(this)[2];
    const int left = cell.left + (cell.right - cell.left) / 2 - kDSCtrlImageSize / 2;
    box = RECT{left, cell.top, left + kDSCtrlImageSize, cell.top + kDSCtrlImageSize};
    const int width = CRangeKeyItem::GetSwatchWidth(), height = CRangeKeyItem::GetSwatchHeight();
    RECT swatch;
    // The added 1 rounds an odd remainder up: an image of 16 and a swatch of 11 leave 5, and (5 +
    // 1) / 2 gives 3 instead of 2.
    swatch.left = (kDSCtrlImageSize - width + 1) / 2 + box.left;
    swatch.top = (kDSCtrlImageSize - height + 1) / 2 + box.top;
    swatch.right = swatch.left + width;
    swatch.bottom = swatch.top + height;

    CRangeKeyItem* item = m_panel->FindRangeKeyItem(kind, NodeRange(node));
    // The range key decides the shape if it has an item for this range; otherwise the kind of the
    // port does.
    const int shape = item ? item->GetKind() : kind;
    const COLORREF outline = m_panel->GetColor(kDataForeground);
    const COLORREF empty = m_panel->GetColor(kDataBackground);
    // Without a range key the port's range shows in the data foreground.
    const COLORREF fill = inPort ? (item ? item->GetColor(0) : outline) : empty;
    CPenSelector pen(context.dc, outline);
    if (shape == kMainPort) {
        CBrushSelector brush(context.dc, fill);
        Ellipse(context.dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
        return;
    }
    {
        // The null brush leaves the interior alone, and the block puts the previous brush back
        // before the fill.
        platform::ScopedSelectObject brush(context.dc, GetStockObject(NULL_BRUSH));
        RoundRect(context.dc, swatch.left, swatch.top, swatch.right, swatch.bottom, 2, 2);
    }
    RECT inside = swatch;
    // One pixel in on each side keeps the outline just drawn from being painted over.
    InflateRect(&inside, -1, -1);
    FillSolid(context.dc, inside, fill);
    // The label and its colour come from the range key item, so there is none to draw without it.
    if (!inPort || !item) return;
    const tstring label = FromUtf8(item->GetLabel());
    platform::ScopedSelectObject font(context.dc, CRangeKeyItem::GetSwatchFont());
    const int oldMode = SetBkMode(context.dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(context.dc, item->GetTextColor(0));
    DrawTextW(context.dc, label.c_str(), -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    SetTextColor(context.dc, oldColor);
    SetBkMode(context.dc, oldMode);
}

bool CDSCtrlDataPortColumn::ClickRangeCell(CTreeRowNode* node, POINT point)
{
    CRange* range = NodeRange(node);
    // The range test comes before the node is used, since a null node has no range. A click beside
    // the swatch box is ignored.
    if (!m_port || !range || !node->IsRowEnabled() || !PointIn(node->GetCellRects(this)[2], point)) return false;
    CDSCtrlSelectionRow* fileRow = node->GetRow()->GetSelectionRow();
    if (m_port->GetKind() == kMainPort || m_panel->ShowsOverlays()) {
        m_port->SelectRange(fileRow, range, true);
        if (m_port->GetKind() == kMainPort) m_port->ZoomDefault();
    } else {
        // Clicking an overlay box while overlays are off turns them on first and then selects the
        // range with ForceSelectRange, so one click does both. The main column does not come here.
        m_panel->SetShowOverlays(true);
        m_port->ForceSelectRange(fileRow, range, true);
    }
    return false;
}

void CDSCtrlSummaryColumn::DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context)
{
    COLORREF text = 0, background = 0;
    GetCellColors(node, context, false, text, background);
    const tstring value = GetCellText(node);
    // An empty text still needs the cell filled, or what was drawn there before would remain.
    if (value.empty()) {
        FillSolid(context.dc, context.cell, background);
        return;
    }
    DrawCellText(context, text, background, background, context.cell, 0, value);
}

namespace {

// The cached fastest range of the group above a range node.
CRange* GroupFastest(CTreeRowNode* node)
{
    CDSCtrlSecondaryRow* row = node ? node->GetRow() : nullptr;
    CDSCtrlPrimaryRow* parent = row ? row->GetParentRow() : nullptr;
    return parent ? parent->GetFastestRange() : nullptr;
}

} // namespace

tstring CDSCtrlTimeSummaryColumn::GetCellText(CTreeRowNode* node)
{
    CRange* range = NodeRange(node);
    return range ? FormatTimeValue(range->GetDuration(), TF_MMSSHH) : tstring();
}

void CDSCtrlTimeSummaryColumn::DrawRangeCell(CTreeRowNode* node, DSCtrlDrawContext& context)
{
    COLORREF text = 0, background = 0;
    GetCellColors(node, context, false, text, background);
    CRange* range = NodeRange(node);
    // A missing or untrusted range gets the mark colour as its text colour. If it is also the
    // fastest one, the text colour is replaced below, as it would vanish on a field of the same
    // colour.
    if (!range || !range->IsTrusted()) text = kDSCtrlMarkColor;
    COLORREF textBackground = background;
    // Compares the range objects, not their durations, so of two equal times just the cached one
    // is marked. Testing range first keeps a missing range from matching a missing fastest one.
    if (range && range == GroupFastest(node)) {
        // Background-coloured text on the orange field; on a selected row
        // the selection's own text colour, since its background colour
        // does not stand out against orange.
        const bool selected = (context.state & LVIS_SELECTED) && context.hasFocus;
        textBackground = kDSCtrlMarkColor;
        text = selected ? m_panel->GetColor(kSelectionForeground) : background;
    }
    DrawCellText(context, text, textBackground, background, context.cell, 0, GetCellText(node));
}

tstring CDSCtrlDeltaSummaryColumn::GetCellText(CTreeRowNode* node)
{
    CRange* fastest = GroupFastest(node);
    if (!fastest) return tstring();
    CRange* range = NodeRange(node);
    // A range of 62.5 in a group whose fastest is 61.2 shows 1.3; the fastest range itself shows
    // zero.
    const double delta = range ? range->GetDuration() - fastest->GetDuration() : 0.0;
    return L"     " + FormatTimeValue(delta, TF_MMSSHH);
}

tstring CDSCtrlTimeOffsetSummaryColumn::GetCellText(CTreeRowNode* node)
{
    CRange* range = NodeRange(node);
    return range ? FormatTimeValue(range->GetOffsetTime(), TF_MMSSHH) : tstring();
}

tstring CDSCtrlDistanceOffsetSummaryColumn::GetCellText(CTreeRowNode* node)
{
    CRange* range = NodeRange(node);
    // Two decimals, so 1234.5 shows as 1234.50. Without a range the cell stays empty rather than
    // showing 0.00.
    return range ? FormatString(L"%.2f", static_cast<double>(range->GetOffsetDistance())) : tstring();
}
