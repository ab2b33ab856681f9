#pragma once
// The numeric list: several channels with their values at the cursor in a
// report list (name with unit, value, optionally the value at the datum and
// the difference), each row in its channel's colour, an indented row per
// overlay under its channel while overlays are shown. The child list view
// draws the screen; printing draws a copy of the table.
#include <vector>

#include "gauges/Gauge.h"
#include "platform/controls/ListViewCtrl.h"
#include "platform/window/ContainedWindow.h"

class CVxlAction;

class CNumericListGauge : public CGauge, private platform::MessageMap {
public:
    static constexpr RECT kInitialGrid{0, 0, 60, 30};
    // Update flag: the columns are built again.
    static constexpr DWORD kListColumns = 0x10000;
    // Columns of the list.
    static constexpr int kNameColumn = 0;
    static constexpr int kValueColumn = 1;
    static constexpr int kDatumColumn = 2;
    static constexpr int kDeltaColumn = 3;
    // Commands of the component.
    static constexpr int kCmdShowDatum = 6960;
    static constexpr int kCmdShowDelta = 6961;
    static constexpr int kCmdRemoveChannel = 6414;

    CNumericListGauge();
    ~CNumericListGauge() override;

    const char* GetTypeName() override { return "Vexlo.List"; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void Initialise() override;
    void SetName(const tstring& name) override;
    HWND CreateControlWindow(HWND parent) override;
    void DestroyControlWindow() override;
    void OnColorSchemesChanged(CComponentColorScheme* scheme) override;
    void Invalidate() override;
    void CalcCaptionLayout() override;
    HFONT GetGaugeFont(bool useDefault) override;
    void SetGaugeData(const GaugeDataList& list) override;
    void DropChannel(CChannel* channel) override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    void UpdateControlMenu() override;
    CVxlToolBar* GetControlBar() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    void PrintFrame(HDC dc) override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    bool GetShowDatum() const;
    bool GetShowDelta() const;
    void SetShowDatum(bool show);
    void SetShowDelta(bool show);
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    HWND GetListWindow() const { return m_hook.m_hWnd; }

    int ToggleDatum(CVxlAction* = nullptr);
    int ToggleDelta(CVxlAction* = nullptr);
    int RemoveSelectedChannel(CVxlAction* = nullptr);

private:
    using ListView = platform::ListViewCtrlT<platform::Window>;
    static constexpr int kColumnCount = 4;

    // The list view's own messages (map 1).
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    ListView List() const { return ListView(m_hook.m_hWnd); }
    CVxlAction* Action(int id);
    int ShownColumnCount() const;
    int WantedColumnCount() const;
    void BuildColumns();
    // One row as the list shows it: its gauge data and the text of each column.
    struct ShownRow {
        CGaugeData* data = nullptr;
        tstring texts[kColumnCount];
    };
    void FillRows();
    void CollectRows(CGaugeData* data, bool overlay, std::vector<ShownRow>& rows);
    bool SameRows(const std::vector<ShownRow>& rows) const;
    // The text of a value, datum or delta cell the list asks for.
    void ShowRowText(LVITEMW& item) const;
    bool IsListed(const CGaugeData* data) const;
    CGaugeData* RowData(int row) const;
    void RemoveRowChannel(int row);
    int RowAt(POINT point) const;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void PrintTable(HDC dc, RECT r);

    platform::ContainedWindow m_hook;
    int m_widths[kColumnCount] = {180, 50, 50, 50};
    // What the list shows now (it holds as many items): a cursor move that
    // keeps the rows only repaints them (refilling or setting every row each
    // frame costs more than the frame has). The rows and the header (while
    // the list lives) are known here rather than asked of the list: every
    // message to it passes its hook, a round trip to the Wine server each.
    std::vector<ShownRow> m_shown;
    int m_shownColumns = 0;
    HWND m_header = nullptr;
};
