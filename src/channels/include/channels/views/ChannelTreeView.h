#pragma once
// The channels of a data layer as a tree: one bold folder per named channel
// block that shows a channel (folders nest as the blocks do), the channels
// by the name part of their ids. Channels are dragged out of it with the
// drag protocol of CDragCursor; giving it the focus selects the first
// channel when none is selected.

#include <utility>
#include <vector>

#include "data/IChannelAction.h"
#include "display/window/DragCursor.h"
#include "ui/controls/VxlTree.h"

class CChannel;
class CChannelFilter;

class CChannelTreeView : public CVxlTree {
public:
    // Fills a tree from channel blocks. Each level of the walk is a named
    // block; its folder is made when the first channel inside it (at any
    // depth) is shown, before its existing siblings.
    class CBuilder : public IChannelAction {
    public:
        CBuilder(CChannelTreeView* tree, CChannelFilter* filter);

        // String details are shown only with this set (for the setup-sheet
        // block).
        void SetIncludeStringDetails(bool include) { m_includeStringDetails = include; }
        // The folder of a level, made on demand; the root for level 0.
        HTREEITEM GetLevelItem(int level);

        int EnterBlock(CChannelBlock* block) override;
        void VisitChannel(CChannel* channel) override;
        void VisitStringDetail(CChannel* channel) override;
        void VisitNumericDetail(CChannel* channel) override;
        int LeaveBlock(CChannelBlock* block) override;

    private:
        CChannelTreeView* m_tree;            // not owned
        CChannelFilter* m_filter;            // not owned; may be none
        bool m_includeStringDetails = false;
        std::vector<std::pair<tstring, HTREEITEM>> m_levels;
    };

    CChannelTreeView();

    // The caret item's channel; null for none or a folder.
    CChannel* GetSelectedChannel();
    // Selects the first item (depth first) that shows the channel and
    // scrolls to it; false when none does. A null channel changes nothing.
    bool SelectChannel(CChannel* channel);
    // With no channel selected, selects the deepest first descendant of the
    // root (always a channel: folders exist only with channels inside).
    void SelectFirstLeafIfNone();
    // The channel of the only channel item shown; null for none or several.
    CChannel* GetOnlyChannel();
    // Sorts each folder's children with the view's comparison (top-level
    // items keep their order).
    void SortFolders(int sortMode);

    CDragCursor& GetDragCursor() { return m_drag; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void RefreshSelection();
    void BeginDrag(HTREEITEM item);
    bool IsFolder(HTREEITEM item);
    void SortBelow(HTREEITEM item, int sortMode);

    CDragCursor m_drag;
    std::vector<CChannel*> m_selection;   // at most one
};
