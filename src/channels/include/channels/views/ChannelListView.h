#pragma once
// The channels of a data layer as a flat list, one row per channel name
// (the first channel visited of each name), with an image telling an
// ordinary, a maths, a setup-sheet and a details channel apart. Channels are
// dragged out of it with the drag protocol of CDragCursor; giving it the
// focus selects the first row when none is selected.

#include <set>
#include <vector>

#include "data/IChannelAction.h"
#include "display/window/DragCursor.h"
#include "ui/controls/VxlListView.h"

class CChannel;
class CChannelFilter;

class CChannelListView : public CVxlListView {
public:
    // The images of the rows.
    static constexpr int kChannelImage = 0;
    static constexpr int kMathsImage = 1;
    static constexpr int kSetupSheetImage = 2;
    static constexpr int kDetailsImage = 3;

    struct Row {
        CChannel* channel;
        tstring name;
        int image;
        bool operator==(const Row&) const = default;
    };

    // Collects the rows of the channels visited, the first of each name.
    class CBuilder : public IChannelAction {
    public:
        explicit CBuilder(CChannelFilter* filter);

        // String details are listed only with this set (for the setup-sheet
        // block).
        void SetIncludeStringDetails(bool include) { m_includeStringDetails = include; }

        int EnterBlock(CChannelBlock* block) override;
        void VisitChannel(CChannel* channel) override;
        void VisitStringDetail(CChannel* channel) override;
        void VisitNumericDetail(CChannel* channel) override;
        int LeaveBlock(CChannelBlock* block) override { return 0; }

        std::vector<Row>& GetRows() { return m_rows; }

    private:
        CChannelFilter* m_filter;            // not owned; may be none
        bool m_includeStringDetails = false;
        std::vector<Row> m_rows;
        std::set<tstring> m_names;
    };

    CChannelListView();

    // The image of a channel's row.
    static int ImageOf(CChannel* channel);
    // The one column and the four images, the first time (no columns yet).
    void PrepareColumns();
    // Shows the rows in the order of the sort mode. A list that shows those
    // rows already is left alone, so a keystroke that leaves the same rows
    // redraws nothing; false then.
    bool ShowRows(std::vector<Row>& rows, int sortMode);

    CChannel* GetSelectedChannel();
    // The selected rows' channels in row order.
    const std::vector<CChannel*>& GetSelectedChannels();
    // Selects and focuses the first row of the channel and scrolls the row
    // before it fully into view; false when no row shows it.
    bool SelectChannel(CChannel* channel);
    void SelectFirstIfNone();
    // The channel of the only row; null for none or several.
    CChannel* GetOnlyChannel() const;

    CDragCursor& GetDragCursor() { return m_drag; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void RefreshSelection();
    // After a press on a row: starts the drag the list did not report.
    void FollowPressForDrag(LPARAM point);

    CDragCursor m_drag;
    std::vector<CChannel*> m_selection;
    std::vector<Row> m_shown;   // what ShowRows last put in the list
};
