/*
 * Builds a panel with presentation buttons, a search box and a switch between a channel tree and a
 * channel list, and fills it from the data layer. A new layer, filter or set of options leads to
 * Rebuild, which drops the recorded walks; typing leads to ShowSearch, which can reuse them. Both
 * end in filling the presentation of the current view mode through a builder. The setters may be
 * called before Create, since filling does nothing without a window and Create rebuilds. Choices
 * made in the tree or list go out as events carrying this view and the channel.
 */
#include "channels/views/ChannelView.h"

#include <windowsx.h>

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelTreeView.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "interfaces/window/IVxlDialog.h"
#include "ui/window/PrivateMessages.h"

namespace {

constexpr BYTE kCheckStyle = 1;

struct Presentation {
    int command;
    int bitmap;
    int viewMode;
    int sortMode;
};

// One entry for each toolbar button. The list appears in alphabetic order only, and SetViewMode
// keeps to that.
const Presentation kPresentations[] = {
    {IDS_VIEW_CATEGORY_ALPHABETIC, IDB_VIEW_CATEGORY_ALPHABETIC, CChannelView::kTreeView, CChannelView::kAlphabetic},
    {IDS_VIEW_CATEGORY_LOGGED, IDB_VIEW_CATEGORY_LOGGED, CChannelView::kTreeView, CChannelView::kLoggedOrder},
    {IDS_VIEW_LIST_ALPHABETIC, IDB_VIEW_LIST_ALPHABETIC, CChannelView::kListView, CChannelView::kAlphabetic},
};

// Returns the window, so that the next assignment can be chained to the call.
template <class T>
T* Placed(T* window, int x, int y)
{
    window->m_x.Assign(x);
    window->m_y.Assign(y);
    return window;
}

} // namespace

// The search words are made once here and reused for each channel asked about.
CChannelView::CTextFilter::CTextFilter(const tstring& search) : CChannelFilter(L"Search"), m_words(search) {}

bool CChannelView::CTextFilter::Accepts(CChannel* channel)
{
    return m_words.MatchesTitleOf(channel);
}

CChannelView::CChannelView()
    : m_searchBox(new CVxlEdit), m_clearButton(new CVxlButton), m_toolBar(new CVxlToolBar), m_tree(new CChannelTreeView),
      m_list(new CChannelListView), m_switchPanel(new CVxlSwitchPanel)
{
    channels_layout::FillCell(this);
    m_defaultCX.Assign(180);
    m_defaultCY.Assign(200);
    m_marginSize.Assign(1);
    SetActionHandler(this);
    BuildChildren();
    CreateActions();
}

// A grid of three columns: the toolbar spans row 0, row 1 holds the label, search box and clear
// button, and row 2 holds the switched tree and list across all three.
void CChannelView::BuildChildren()
{
    Placed(m_toolBar, 0, 0)->m_spanX.Assign(3);
    m_toolBar->m_alignX.Assign(3);
    m_toolBar->m_stretchX.Assign(1);
    AddChild(m_toolBar);

    auto* label = Placed(new CVxlStatic, 0, 1);
    label->SetLabel(LoadResourceString(IDS_SEARCH_LABEL).c_str());
    AddChild(label);
    Placed(m_searchBox, 1, 1)->m_alignX.Assign(3);
    m_searchBox->m_stretchX.Assign(1);
    AddChild(m_searchBox);
    Placed(m_clearButton, 2, 1)->m_tabStop.Assign(false);
    m_clearButton->m_shrinkToFitX.Assign(true);
    m_clearButton->SetLabel(LoadResourceString(IDS_SEARCH_CLEAR).c_str());
    AddChild(m_clearButton);

    channels_layout::FillCell(Placed(m_switchPanel, 0, 2));
    m_switchPanel->m_spanX.Assign(3);
    // The order sets the panel numbers ShowPresentation uses: tree 0, list 1.
    for (CVxlWindow* presentation : {static_cast<CVxlWindow*>(m_tree), static_cast<CVxlWindow*>(m_list)}) {
        channels_layout::FillCell(presentation);
        presentation->m_defaultCX.Assign(10);
        presentation->m_defaultCY.Assign(10);
        m_switchPanel->AddChild(presentation);
    }
    AddChild(m_switchPanel);
    SetFocusChild(m_searchBox);

    m_searchBox->ChangeEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnSearchChanged));
    m_searchBox->ReturnEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnSearchReturn));
    // Gaining and losing the focus share a handler, as OfferDefaultButton looks up where the focus
    // is.
    m_searchBox->SetFocusEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnSearchFocus));
    m_searchBox->KillFocusEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnSearchFocus));
    m_clearButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnClear));
    m_tree->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnTreeContextMenu));
    m_tree->DblClkEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnTreeDoubleClick));
    m_tree->KeyDownEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnTreeKeyDown));
    m_list->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnListContextMenu));
    // A double click, and Enter or Space while no default button is set.
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CChannelView::OnListActivated));
}

void CChannelView::CreateActions()
{
    for (const Presentation& presentation : kPresentations) {
        CVxlAction* action = GetActions()->AddAction(presentation.command, presentation.bitmap, kCheckStyle);
        action->OnExecute.SetOwned(MakeActionEvent(this, &CChannelView::OnPresentation));
        m_toolBar->AddButton(std::make_unique<CVxlToolBarButton>(action, false, false));
    }
}

HWND CChannelView::Create()
{
    if (m_hWnd) return m_hWnd;
    // The base window comes first: the rebuild below fills only a control that has a window.
    if (!CVxlView::Create()) return nullptr;
    ShowPresentation();
    Rebuild();
    UpdateChecks();
    return m_hWnd;
}

HWND CChannelView::SetFocus()
{
    HWND focused = CVxlView::SetFocus();
    // With the whole text selected, the first character typed replaces the old search.
    if (GetFocusChild() == m_searchBox && m_searchBox->GetHwnd())
        m_searchBox->SetSel(0, -1, true);
    return focused;
}

void CChannelView::SetChannelFilter(CChannelFilter* filter)
{
    m_filter = filter;
    Rebuild();
}

void CChannelView::SetDefaultButton(CVxlButton* button)
{
    m_defaultButton = button;
    // The box asks for Return only while there is a button for OnSearchReturn to press.
    m_searchBox->m_wantReturn.Assign(button != nullptr);
    m_list->SetDefaultButton(button);
}

void CChannelView::SetOptions(int options)
{
    m_options = options;
    m_list->m_singleSelection.Assign((options & kMultipleSelection) == 0);
    Rebuild();
}

void CChannelView::SetSortMode(int mode)
{
    // What is already shown keeps its order; the mode is read at the next rebuild.
    m_sortMode = mode;
    UpdateChecks();
}

void CChannelView::SetViewMode(int mode)
{
    m_viewMode = mode;
    // The list has no logged order among the presentations, so that sort mode would leave no
    // button checked.
    if (mode == kListView) m_sortMode = kAlphabetic;
    ShowPresentation();
    Rebuild();
    UpdateChecks();
}

tstring CChannelView::GetSearchText()
{
    return m_searchBox->GetText();
}

void CChannelView::SetSearchText(const tstring& text)
{
    m_searchBox->SetText(text);
    // Without a window the box tells nobody; the next Create rebuilds.
}

void CChannelView::SetDataLayer(CDataLayer* layer)
{
    m_layer = layer;
    Rebuild();
}

void CChannelView::Rebuild()
{
    // Forces a new walk of the blocks, whereas ShowSearch on its own replays recordings whose
    // revision still matches.
    m_titles.Invalidate();
    ShowSearch();
}

void CChannelView::ShowSearch()
{
    const CSearchWords words(GetSearchText());
    if (m_viewMode == kTreeView) RebuildTree(words);
    else if (m_viewMode == kListView) RebuildList(words);
}

// Needs a data layer; both callers test for it. The order counts: the list keeps the first channel
// of a name, so one in the layer's own block wins over a namesake in the details or the setup
// sheet.
template <class Builder>
void CChannelView::VisitShownBlocks(const CSearchWords& words, Builder& builder)
{
    m_titles.Accept(m_layer->GetChannelBlock(), words, &builder);
    CDataSource* source = m_layer->GetDataSource();
    if (!source) return;
    if (m_options & kShowDetails) m_titles.Accept(source->GetDetailsChannelBlock(), words, &builder);
    if (m_options & kShowSetupSheet) {
        // Set only after the other blocks have been visited, so that it affects the string details
        // of the setup sheet alone.
        builder.SetIncludeStringDetails(true);
        m_titles.Accept(source->GetSetupSheetChannelBlock(), words, &builder);
    }
}

void CChannelView::RebuildTree(const CSearchWords& words)
{
    if (!m_tree->GetHwnd()) return;
    m_tree->SetRedraw(false);
    m_tree->DeleteAllItems();
    if (m_layer) {
        CChannelTreeView::CBuilder builder(m_tree, m_filter);
        VisitShownBlocks(words, builder);
        m_tree->SortFolders(m_sortMode);
        // Comes after the sort, so that the first leaf is taken from the final order.
        if (::GetFocus() == m_tree->GetHwnd()) m_tree->SelectFirstLeafIfNone();
    }
    m_tree->SetRedraw(true);
    m_tree->Invalidate();
}

void CChannelView::RebuildList(const CSearchWords& words)
{
    if (!m_list->GetHwnd()) return;
    CChannelListView::CBuilder builder(m_filter);
    // Without a layer the builder stays empty, and ShowRows then clears the list.
    if (m_layer) VisitShownBlocks(words, builder);
    m_list->ShowRows(builder.GetRows(), m_sortMode);
    if (m_layer && ::GetFocus() == m_list->GetHwnd()) m_list->SelectFirstIfNone();
}

void CChannelView::ShowPresentation()
{
    // Any mode other than the tree shows panel 1, the list.
    m_switchPanel->SetActivePanel(m_viewMode != kTreeView ? 1 : 0);
}

void CChannelView::UpdateChecks()
{
    for (const Presentation& presentation : kPresentations) {
        // Both must match: the tree in logged order checks the second button only.
        if (CVxlAction* action = GetActions()->FindAction(presentation.command))
            action->SetChecked(m_viewMode == presentation.viewMode && m_sortMode == presentation.sortMode);
    }
}

CChannel* CChannelView::GetSelectedChannel()
{
    if (m_viewMode == kTreeView) return m_tree->GetSelectedChannel();
    if (m_viewMode == kListView) return m_list->GetSelectedChannel();
    return nullptr;
}

void CChannelView::SelectChannel(CChannel* channel)
{
    if (m_viewMode == kTreeView) m_tree->SelectChannel(channel);
    else if (m_viewMode == kListView) m_list->SelectChannel(channel);
}

void CChannelView::GetSelectedChannels(std::vector<CChannel*>& channels)
{
    channels.clear();
    if (m_viewMode == kTreeView) {
        if (CChannel* channel = m_tree->GetSelectedChannel()) channels.push_back(channel);
    } else if (m_viewMode == kListView) {
        // Copied, because the list's own vector changes with its next refresh.
        channels = m_list->GetSelectedChannels();
    }
}

CChannel* CChannelView::GetOnlyChannel()
{
    if (m_viewMode == kTreeView) return m_tree->GetOnlyChannel();
    if (m_viewMode == kListView) return m_list->GetOnlyChannel();
    return nullptr;
}

void CChannelView::Activate()
{
    if (CChannel* channel = GetSelectedChannel())
        ChannelActivatedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, reinterpret_cast<INT_PTR>(channel));
}

void CChannelView::OfferDefaultButton()
{
    IVxlDialog* dialog = GetDialog();
    if (!dialog) return;
    // The dialog is given this view's button only while the search box has the focus in a visible
    // view; otherwise its default is set to null.
    const bool searching = ::GetFocus() == m_searchBox->GetHwnd() && m_visible.GetValue();
    dialog->SetDefaultButton(searching ? m_defaultButton : nullptr);
}

int CChannelView::OnSearchChanged(INT_PTR, INT_PTR, INT_PTR)
{
    ShowSearch();
    return 0;
}

int CChannelView::OnSearchReturn(INT_PTR, INT_PTR, INT_PTR)
{
    // Runs the button's own click handlers, with the button given as the sender.
    if (m_defaultButton && m_defaultButton->ClickEvent.HasHandlers())
        m_defaultButton->ClickEvent.Fire(reinterpret_cast<INT_PTR>(m_defaultButton), 0, 0);
    return 0;
}

int CChannelView::OnSearchFocus(INT_PTR, INT_PTR, INT_PTR)
{
    // Answered once the focus has moved.
    if (m_hWnd) PostMessage(kMsgOfferDefaultButton);
    return 0;
}

// With text in the box, the change event leads to ShowSearch and the recordings can be reused;
// with an empty box the blocks are walked again.
int CChannelView::OnClear(INT_PTR, INT_PTR, INT_PTR)
{
    // Clearing a box that is empty already changes no text, which would
    // rebuild nothing.
    if (GetSearchText().empty()) Rebuild();
    else SetSearchText(tstring());
    return 0;
}

int CChannelView::OnTreeContextMenu(INT_PTR, INT_PTR item, INT_PTR point)
{
    HTREEITEM treeItem = reinterpret_cast<HTREEITEM>(item);
    // No event goes out for a point outside the items or for an item that carries no channel.
    if (auto* channel = treeItem ? reinterpret_cast<CChannel*>(m_tree->GetItemData(treeItem)) : nullptr)
        ChannelContextMenuEvent.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(channel), point);
    return 0;
}

int CChannelView::OnTreeDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    Activate();
    return 0;
}

int CChannelView::OnTreeKeyDown(INT_PTR, INT_PTR key, INT_PTR)
{
    if (key == VK_RETURN) Activate();
    return 0;
}

int CChannelView::OnListContextMenu(INT_PTR, INT_PTR row, INT_PTR point)
{
    // Only a row of 0 or more is looked up; -1 yields no event.
    if (auto* channel = row >= 0 ? reinterpret_cast<CChannel*>(m_list->GetItemData(static_cast<int>(row))) : nullptr)
        ChannelContextMenuEvent.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(channel), point);
    return 0;
}

int CChannelView::OnListActivated(INT_PTR, INT_PTR, INT_PTR)
{
    Activate();
    return 0;
}

int CChannelView::OnPresentation(CVxlAction* action)
{
    for (const Presentation& presentation : kPresentations) {
        if (presentation.command != action->GetId()) continue;
        // Both modes are set before the one rebuild, which reads them together; SetViewMode would
        // already rebuild with the old sort mode.
        m_viewMode = presentation.viewMode;
        m_sortMode = presentation.sortMode;
        ShowPresentation();
        Rebuild();
        UpdateChecks();
    }
    return 0;
}

bool CChannelView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    // Posted by OnSearchFocus, so by now the focus has moved and GetFocus gives its new holder.
    if (mapId == 0 && message == kMsgOfferDefaultButton) {
        OfferDefaultButton();
        result = 0;
        return true;
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
