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

    class CBuilder : public IChannelAction {
    public:
        CBuilder(CChannelListView* list, CChannelFilter* filter);

        // String details are listed only with this set (for the setup-sheet
        // block).
        void SetIncludeStringDetails(bool include) { m_includeStringDetails = include; }

        int EnterBlock(CChannelBlock* block) override;
        void VisitChannel(CChannel* channel) override;
        void VisitStringDetail(CChannel* channel) override;
        void VisitNumericDetail(CChannel* channel) override;
        int LeaveBlock(CChannelBlock* block) override { return 0; }

    private:
        CChannelListView* m_list;            // not owned
        CChannelFilter* m_filter;            // not owned; may be none
        bool m_includeStringDetails = false;
        int m_rows;                          // rows in the list so far
        std::set<tstring> m_names;
    };

    CChannelListView();

    // The image of a channel's row.
    static int ImageOf(CChannel* channel);
    // The one column and the four images, the first time (no columns yet).
    void PrepareColumns();

    CChannel* GetSelectedChannel();
    // The selected rows' channels in row order.
    const std::vector<CChannel*>& GetSelectedChannels();
    // Selects and focuses the first row of the channel and scrolls the row
    // before it fully into view; false when no row shows it.
    bool SelectChannel(CChannel* channel);
    void SelectFirstIfNone();

    CDragCursor& GetDragCursor() { return m_drag; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void RefreshSelection();
    // After a press on a row: starts the drag the list did not report.
    void FollowPressForDrag(LPARAM point);

    CDragCursor m_drag;
    std::vector<CChannel*> m_selection;
};
