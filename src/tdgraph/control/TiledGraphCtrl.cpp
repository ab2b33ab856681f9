/*
 * Divides the plot of a graph into a grid of tiles, either one per trace or a single one, and lays
 * out, draws and hit-tests the key in each. The setters store a setting, flag the sizes for
 * updating and repaint; UpdateTiles derives rows and columns from the mode and the trace count.
 * GetTileRect turns that grid into rectangles, and the key methods all start from these through
 * LayOutTileKey, so drawing and hit testing agree on where a key lies.
 */
#include "tdgraph/control/TiledGraphCtrl.h"

#include <algorithm>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace tdgraph;

namespace {

constexpr int kCycleLayoutOrder = 110;
constexpr int kOneTilePerTrace = 1;

// Nearest integer, ties to even: the processor's default rounding.
int RoundToInt(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

CTiledGraphCtrl::CTiledGraphCtrl(bool hasColorLegend) : CGraphCtrlActiveTrace(hasColorLegend) {}

void CTiledGraphCtrl::Initialise()
{
    CGraphCtrlActiveTrace::Initialise();
    CActionList* actions = GetActions();
    // An action that is already there is left as it is, so initialising again does not add a
    // second one.
    if (actions->FindAction(kCmdCycleLayout)) return;
    CVxlAction* action = actions->AddAction(kCmdCycleLayout, -1, 0);
    action->SetKey('g');
    action->SetModifiers(0);
    action->OnExecute.SetOwned(MakeActionEvent(this, &CTiledGraphCtrl::OnCycleLayout));
}

int CTiledGraphCtrl::OnCycleLayout(CVxlAction*)
{
    CycleLayout();
    return 1;
}

void CTiledGraphCtrl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CGraphCtrlActiveTrace::BuildControlMenu(menu);
    auto item = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdCycleLayout));
    item->SetOrder(kCycleLayoutOrder);
    menu->AddChild(std::move(item));
}

// ---- settings ----

void CTiledGraphCtrl::SetTileMode(int mode)
{
    if (mode == m_tileMode) return;
    m_tileMode = mode;
    // The grid must match the new mode before the size updates and the repaint use it.
    UpdateTiles();
    AddUpdateFlags(kUpdateWidth | kUpdateHeight);
    Invalidate();
}

void CTiledGraphCtrl::SetTileActiveChannel(bool on)
{
    if (on == m_tileActiveChannel) return;
    m_tileActiveChannel = on;
    Invalidate();
}

void CTiledGraphCtrl::SetAutoColumns(bool on)
{
    if (on == m_autoColumns) return;
    m_autoColumns = on;
    AddUpdateFlags(kUpdateWidth | kUpdateHeight);
    Invalidate();
}

void CTiledGraphCtrl::SetColumnCount(int count)
{
    // A manual count is accepted only while automatic columns are off. Zero and negative counts
    // are refused because UpdateTiles divides by m_columns.
    if (m_autoColumns || count <= 0 || count == m_columns) return;
    m_columns = count;
    AddUpdateFlags(kUpdateWidth | kUpdateHeight);
    Invalidate();
}

void CTiledGraphCtrl::CycleLayout()
{
    // Any mode other than 0 goes back to 0, so the command toggles between two layouts.
    SetTileMode(m_tileMode == 0 ? kOneTilePerTrace : 0);
}

bool CTiledGraphCtrl::Load(IChunkReader* reader)
{
    if (!CGraphControl::Load(reader)) return false;
    int value = 0;
    bool flag = false;
    if (reader->ReadInt("TileMode", value)) SetTileMode(value);
    // Unlike the other settings, a missing one is not left as it was: it turns the option off.
    SetTileActiveChannel(reader->ReadBool("TileActiveChan", flag) && flag);
    // Must come before the column count, since SetColumnCount ignores its argument while automatic
    // columns are on.
    if (reader->ReadBool("TileAutoCols", flag)) SetAutoColumns(flag);
    if (reader->ReadInt("TileCols", value)) SetColumnCount(value);
    return true;
}

void CTiledGraphCtrl::Save(IChunkWriter* writer)
{
    CGraphCtrlActiveTrace::Save(writer);
    writer->WriteInt("TileMode", m_tileMode);
    writer->WriteBool("TileActiveChan", m_tileActiveChannel);
    writer->WriteBool("TileAutoCols", m_autoColumns);
    writer->WriteInt("TileCols", m_columns);
}

// ---- tiles ----

int CTiledGraphCtrl::GetTileCount()
{
    // A graph without traces still has one tile, so callers never see a count of zero.
    return m_tileMode == kOneTilePerTrace ? std::max(GetTraceCount(), 1) : 1;
}

int CTiledGraphCtrl::CalcAutoColumnCount()
{
    return GetTileCount() < 2 ? 1 : 2;
}

void CTiledGraphCtrl::UpdateTiles()
{
    const int tiles = GetTileCount();
    if (tiles <= 1) {
        m_rows = m_columns = 1;
        return;
    }
    if (m_autoColumns) m_columns = CalcAutoColumnCount();
    // Rounds up so that a partly filled last row counts: 5 tiles in 2 columns give (5 + 2 - 1) / 2
    // = 3 rows.
    m_rows = (tiles + m_columns - 1) / m_columns;
}

RECT CTiledGraphCtrl::GetTileRect(int tile)
{
    const RECT plot = GetGraphRect();
    // Guards the divisions below against a grid that has not been worked out yet.
    const int columns = std::max(m_columns, 1), rows = std::max(m_rows, 1);
    // A plot narrower than its gaps gives empty tiles, never inverted ones.
    const float width = std::max(
        0.0f, static_cast<float>(plot.right - plot.left - (columns - 1) * kTileGapAcross) / static_cast<float>(columns));
    const float height = std::max(
        0.0f, static_cast<float>(plot.bottom - plot.top - (rows - 1) * kTileGapDown) / static_cast<float>(rows));
    // Tiles run left to right, then down: with 2 columns, tile 3 lies in column 1 of row 1, both
    // counted from zero.
    const int column = tile % columns, row = tile / columns;
    RECT r;
    // The offset is rounded once from the unrounded tile size, so rounding errors do not add up
    // from row to row. The same holds for the columns below.
    r.top = plot.top + RoundToInt(static_cast<float>(row) * (height + kTileGapDown));
    r.bottom = r.top + RoundToInt(height);
    r.left = plot.left + RoundToInt(static_cast<float>(column) * (width + kTileGapAcross));
    r.right = r.left + RoundToInt(width);
    return r;
}

CGraphCtrlActiveTrace::KeyLayout CTiledGraphCtrl::LayOutTileKey(HDC dc, int tile)
{
    const int count = GetTraceCount();
    if (count <= 0) return KeyLayout{};
    const RECT area = GetTileRect(tile);
    // The tile number doubles as the trace index here, and the key holds that one trace.
    if (m_tileMode == kOneTilePerTrace) return LayOutKey(dc, area, tile, 1, 1);
    if (m_tileMode == 0) return LayOutKey(dc, area, 0, count, count);
    return LayOutKey(dc, area, 0, 0, count);
}

RECT CTiledGraphCtrl::CalcTileKeyRect(HDC dc, int tile)
{
    return LayOutTileKey(dc, tile).rect;
}

// Returns the index of the trace whose key entry is at the point, or -1 if there are no traces or
// no key is hit.
int CTiledGraphCtrl::HitTestKey(int x, int y)
{
    const int count = GetTraceCount();
    if (count <= 0) return -1;
    platform::ClientDC dc(GetWindow());
    const int tiles = GetTileCount();
    for (int tile = 0; tile < tiles; ++tile) {
        const RECT key = CalcTileKeyRect(dc, tile);
        if (!::PtInRect(&key, POINT{x, y})) continue;
        // With one tile per trace the whole key belongs to that trace; otherwise the row under the
        // point decides.
        return m_tileMode == kOneTilePerTrace ? tile : KeyRowAt(key, count, x, y);
    }
    return -1;
}

void CTiledGraphCtrl::DrawTileKey(HDC dc, int tile, bool print)
{
    const int count = GetTraceCount();
    if (count <= 0) return;
    const KeyLayout key = LayOutTileKey(dc, tile);
    const int height = key.rect.bottom - key.rect.top;
    // A single-trace key is one row of full height. A shared key divides its height evenly, so 60
    // pixels for 4 traces give rows of 15; the count cannot be zero after the check above.
    if (m_tileMode == kOneTilePerTrace)
        DrawKeyRows(dc, key.rect, height, tile, 1, print);
    else
        DrawKeyRows(dc, key.rect, height / count, 0, count, print);
}
