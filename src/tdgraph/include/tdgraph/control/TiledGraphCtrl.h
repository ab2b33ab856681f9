#pragma once
// A graph whose plot area can be split into tiles, one per trace, laid out
// in columns with 10 pixels across and 18 down between them; each tile has
// a key of its own. Mode 0 draws every trace in one plot, mode 1 tiles
// them; derived plots may add modes of their own.
#include "tdgraph/control/GraphCtrlActiveTrace.h"

namespace tdgraph {
constexpr int kCmdCycleLayout = 13862;
constexpr int kTileGapAcross = 10;
constexpr int kTileGapDown = 18;
} // namespace tdgraph

class CTiledGraphCtrl : public CGraphCtrlActiveTrace {
public:
    explicit CTiledGraphCtrl(bool hasColorLegend);

    virtual int GetTileMode() { return m_tileMode; }
    virtual void SetTileMode(int mode);
    virtual bool GetTileActiveChannel() { return m_tileActiveChannel; }
    virtual void SetTileActiveChannel(bool on);
    virtual bool GetAutoColumns() { return m_autoColumns; }
    virtual void SetAutoColumns(bool on);
    virtual int GetColumnCount() { return m_columns; }
    // Taken only with automatic columns off and a positive count.
    virtual void SetColumnCount(int count);
    virtual int CalcAutoColumnCount();
    virtual RECT GetTileRect(int tile);
    virtual RECT CalcTileKeyRect(HDC dc, int tile);
    virtual void DrawTileKey(HDC dc, int tile, bool print);
    virtual int GetTileCount();
    virtual void UpdateTiles();
    virtual void CycleLayout();

    int GetRowCount() const { return m_rows; }

    // The key entry (in mode 1 the tile) under a client point; -1 for none.
    int HitTestKey(int x, int y) override;

    // IControl
    void Initialise() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    void BuildControlMenu(CVxlPopupMenu* menu) override;

private:
    int OnCycleLayout(CVxlAction*);
    KeyLayout LayOutTileKey(HDC dc, int tile);

    int m_tileMode = 1;
    bool m_tileActiveChannel = false;
    bool m_autoColumns = true;
    int m_rows = 1;
    int m_columns = 1;
};
