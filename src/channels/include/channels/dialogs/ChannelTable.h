#pragma once
// The Channel Editor's table: a column per entry of the column table, the
// rows of a data source in groups, sorted by the clicked column (the colour
// column does not sort). Overridden values are drawn bold, the colour
// column as a swatch (framed in black when overridden) and the channel
// facts on grey; rows are dragged out with the drag protocol of CDragCursor.

#include <vector>

#include "channels/dialogs/ChannelRows.h"
#include "display/window/DragCursor.h"
#include "platform/controls/ListViewGroups.h"
#include "platform/gdi/Font.h"
#include "ui/controls/VxlListView.h"

class CChannelDialog::CListView : public CVxlListView {
public:
    // The background of the columns of channel facts.
    static constexpr COLORREF kReadOnlyBackground = RGB(240, 240, 240);
    static constexpr int kSwatchWidth = 18;

    explicit CListView(CChannelPage* page);

    int GetSortColumn() const { return m_sortColumn; }
    // The sort column's arrow format; ascending (0x200) without one.
    int GetSortFormat();
    HFONT GetBoldFont();

    // Puts the rows in the order they show: the groups in order, each
    // group's rows sorted by the sort column.
    void SortRows(const std::deque<CBuilder::Group>& groups, std::vector<CBuilder::Row>& rows);
    // Whether the list shows these groups and sorted rows, texts included.
    bool Shows(const std::deque<CBuilder::Group>& groups, const std::vector<CBuilder::Row>& rows) const;
    // Replaces the rows, sorted; the channel's row (if any) is selected.
    void ShowRows(const std::deque<CBuilder::Group>& groups, std::vector<CBuilder::Row>& rows, CChannel* select);
    // Removes every row and group.
    void Clear();
    // The first selected row's channel; none without one.
    CChannel* GetSelectedChannel();
    // The first row that shows a channel; -1 when none does.
    int FirstChannelRow();

    // Header texts (their own rows where the list shows no groups itself).
    platform::ListViewGroups& GetGroups() { return m_groups; }
    CDragCursor& GetDragCursor() { return m_drag; }

    void CreateHwnd() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    int OnColumnClick(INT_PTR, INT_PTR column, INT_PTR);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void DrawSwatch(NMLVCUSTOMDRAW* draw, CChannel* channel, CColumn* column);
    // The grey of the channel-fact columns' area, to the right edge: all of
    // it (before the rows are drawn) or what the rows leave.
    void PaintReadOnlyArea(HDC dc, bool outsideRows);
    void CollectSelection();

    CChannelPage* m_page;   // not owned
    int m_sortColumn = 0;
    platform::Font m_boldFont;
    CDragCursor m_drag;
    std::vector<CChannel*> m_dragged;
    platform::ListViewGroups m_groups;
    // What ShowRows last put in the list.
    std::deque<CBuilder::Group> m_shownGroups;
    std::vector<CBuilder::Row> m_shownRows;
};
