#pragma once
// The channel browser: a search box, a tool bar with three presentations
// (categories alphabetic, categories in logged order, the alphabetic list)
// and the channels of one data layer as a tree or a list, narrowed by the
// words of the search and by an optional filter of the owner. It reports
// the channel the user activates (double click, Enter) and the channel a
// context menu was asked for. Layouts create it as "CChannelView".
//
// Every change of the layer, filter, options, presentation or search text
// rebuilds the whole presentation. A search keystroke walks the titles the
// view recorded at the last walk, unless a block changed since; Rebuild
// records them again.

#include <vector>

#include "channels/views/ChannelTitleIndex.h"
#include "channels/views/SearchWords.h"
#include "data/ChannelFilter.h"
#include "ui/controls/ActionHandler.h"
#include "ui/controls/VxlView.h"
#include "ui/window/Event.h"

class CChannel;
class CChannelListView;
class CChannelTreeView;
class CDataLayer;
class CVxlAction;
class CVxlButton;
class CVxlEdit;
class CVxlSwitchPanel;
class CVxlToolBar;
class IVxlPushButton;

class CChannelView : public CVxlView, public CActionHandler {
public:
    // Options.
    static constexpr int kShowDetails = 1;       // the source's "Details" block too
    static constexpr int kShowSetupSheet = 2;    // its setup-sheet block too, with string details
    static constexpr int kMultipleSelection = 4;

    // Presentations and orders.
    static constexpr int kTreeView = 0;
    static constexpr int kListView = 1;
    static constexpr int kAlphabetic = 0;
    static constexpr int kLoggedOrder = 1;

    // The search box's words as a filter named "Search".
    class CTextFilter : public CChannelFilter {
    public:
        explicit CTextFilter(const tstring& search);
        bool Accepts(CChannel* channel) override;

    private:
        CSearchWords m_words;
    };

    CChannelView();

    HWND Create() override;
    // The search box gets the focus with its text selected.
    HWND SetFocus() override;

    CChannelFilter* GetChannelFilter() const { return m_filter; }
    // Not owned; it must outlive the view.
    void SetChannelFilter(CChannelFilter* filter);
    // Enter in the search box (or the list) presses the button; none lets
    // Enter reach the dialog.
    void SetDefaultButton(CVxlButton* button);
    int GetOptions() const { return m_options; }
    void SetOptions(int options);
    int GetSortMode() const { return m_sortMode; }
    // Takes effect at the next rebuild.
    void SetSortMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    // The list always starts alphabetic.
    void SetViewMode(int mode);
    tstring GetSearchText();
    void SetSearchText(const tstring& text);
    CDataLayer* GetDataLayer() const { return m_layer; }
    void SetDataLayer(CDataLayer* layer);
    // Walks the layer's blocks again (for owners that changed channels).
    void Rebuild();

    CChannel* GetSelectedChannel();
    void SelectChannel(CChannel* channel);
    // The tree's channel, or the list's selected rows in row order.
    void GetSelectedChannels(std::vector<CChannel*>& channels);
    // The channel when the presentation shows exactly one (a search that
    // left one match); null otherwise.
    CChannel* GetOnlyChannel();

    CVxlToolBar* GetToolBar() const { return m_toolBar; }
    CVxlEdit* GetSearchBox() const { return m_searchBox; }
    CChannelTreeView* GetTreeView() const { return m_tree; }
    CChannelListView* GetListView() const { return m_list; }

    // CActionHandler
    HWND GetAcceleratorWindow() override { return m_hWnd; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // (view, null, channel)
    CEvent ChannelActivatedEvent;
    // (view, channel, packed screen point)
    CEvent ChannelContextMenuEvent;

private:
    void BuildChildren();
    void CreateActions();
    // The presentation for the search text, from the recorded titles.
    void ShowSearch();
    void RebuildTree(const CSearchWords& words);
    void RebuildList(const CSearchWords& words);
    // The layer's channels, then the log's details and setup sheet when the
    // options show them (the setup sheet with its text details).
    template <class Builder>
    void VisitShownBlocks(const CSearchWords& words, Builder& builder);
    void ShowPresentation();
    void UpdateChecks();
    void Activate();
    void OfferDefaultButton();

    int OnSearchChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnSearchReturn(INT_PTR, INT_PTR, INT_PTR);
    int OnSearchFocus(INT_PTR, INT_PTR, INT_PTR);
    int OnClear(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeContextMenu(INT_PTR, INT_PTR item, INT_PTR point);
    int OnTreeDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeKeyDown(INT_PTR, INT_PTR key, INT_PTR);
    int OnListContextMenu(INT_PTR, INT_PTR row, INT_PTR point);
    int OnListActivated(INT_PTR, INT_PTR, INT_PTR);
    int OnPresentation(CVxlAction* action);

    CDataLayer* m_layer = nullptr;        // not owned
    CChannelFilter* m_filter = nullptr;   // not owned
    int m_sortMode = kAlphabetic;
    int m_viewMode = kTreeView;
    int m_options = 0;
    CVxlEdit* m_searchBox;                // the children are owned by the view
    CVxlButton* m_clearButton;
    CVxlToolBar* m_toolBar;
    CChannelTreeView* m_tree;             // owned by the switch panel
    CChannelListView* m_list;
    CVxlSwitchPanel* m_switchPanel;
    CVxlButton* m_defaultButton = nullptr;   // not owned
    CChannelTitleIndex m_titles;
};
