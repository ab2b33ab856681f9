/*
 * Runs the channels tool: a window that lists the channels of one data layer and offers the
 * selected one to others through its query, add and remove events. A port change, a notice from
 * the channel block or LookUpLayer sets bits in m_flags and calls Update, which first finds the
 * layer and then refills the view. m_layer, m_block and the subscription to the block change
 * together. CChannelsTool creates the window, joins it to the session root and connects its events
 * to the hand-over, and its destructor takes this apart again.
 */
#include "dataselect/ChannelsWindow.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelView.h"
#include "core/AppContext.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "dataselect/ChannelMenu.h"
#include "dataselect/SessionRoot.h"
#include "display/ports/DataPort.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/host/IAppContext.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/window/Callbacks.h"
#include "platform/controls/ListViewCtrl.h"

using namespace channel_menu;

namespace {

constexpr int kChannelsName = 11131;
constexpr wchar_t kSortPreference[] = L"ChannelsWindowSort";
constexpr wchar_t kViewPreference[] = L"ChannelsWindowView";
// The host's table: the list presentation unless the user chose the tree.
constexpr int kViewDefault = CChannelView::kListView;
constexpr int kSortDefault = CChannelView::kAlphabetic;
// The channel block's notices: a channel added or removed (0x8), the
// block's content changed (0x100), and its destruction.
constexpr DWORD kBlockEvents = 0x108;
// Not part of the kBlockEvents mask, which is 0x100 + 0x8; OnNotify tests this bit separately.
constexpr DWORD kDestroyed = 0x4;

std::unique_ptr<IChannelsTool> MakeChannelsTool(CDelvarSession* session)
{
    return std::make_unique<CChannelsTool>(session);
}

IPrefsMgr* Preferences()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrefsMgr() : nullptr;
}

template <class T>
void FillCell(T* window)
{
    window->m_alignX.Assign(3);
    window->m_alignY.Assign(3);
    window->m_stretchX.Assign(1);
    window->m_stretchY.Assign(1);
}

} // namespace

CChannelsWindowView::CChannelsWindowView(CChannelsWindow* owner) : m_owner(owner)
{
    SetLabel(L"Channels");
}

CChannelsWindowView::~CChannelsWindowView()
{
    // Done here, while this class's part of the object still exists, because DestroyWindow sends
    // messages to the view before it returns.
    if (m_hWnd) DestroyWindow();
}

LRESULT CChannelsWindowView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    // An answer of -1 to WM_CREATE makes the creation fail, so the owner is not told of such a
    // window.
    if (result != -1) m_owner->OnViewCreated();
    return result;
}

CChannelsWindow::CChannelsWindow(CDelvarSession* session)
    : m_session(session), m_main(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Main", kRangeListPort))),
      m_view(std::make_unique<CChannelsWindowView>(this)), m_channelView(new CChannelView()),
      m_activation(new CVxlButton()), m_channelMenu(std::make_unique<CChannelMenu>())
{
    SetName(L"Channels");
    FillCell(m_channelView);
    m_view->AddChild(m_channelView);
    // Enter in the search box presses it; it is never shown.
    m_activation->SetVisible(false);
    m_activation->m_y.Assign(1);
    m_view->AddChild(m_activation);
    m_channelView->SetDefaultButton(m_activation);
    m_activation->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelsWindow::OnActivated));
    // Both events end in OnActivated, which tells them apart by the sender.
    m_channelView->ChannelActivatedEvent.AppendHandler(MakeEventHandler(this, &CChannelsWindow::OnActivated));
    m_channelView->ChannelContextMenuEvent.AppendHandler(MakeEventHandler(this, &CChannelsWindow::OnContextMenu));

    // The actions are the channel view's, so that its tool bar and keys
    // reach them.
    CActionList* list = m_channelView->GetActions();
    AddChannelMenuActions<CChannelsWindow>(list, this,
                                           {&CChannelsWindow::OnChannelProperties, &CChannelsWindow::OnAddRemoveChannel,
                                            &CChannelsWindow::OnEditMaths, &CChannelsWindow::OnChannelStatus});
    if (CVxlAction* properties = list->FindAction(kChannelProperties))
        m_channelView->GetToolBar()->AddButton(std::make_unique<CVxlToolBarButton>(properties, true, false));
    ApplyPreferences();
    // QueryChannelEvent has no handler yet, so the code is 0 and the add or remove action starts
    // disabled.
    UpdateActions();
}

CChannelsWindow::~CChannelsWindow()
{
    // The block can outlive this window and would otherwise go on notifying an observer that is
    // gone.
    Unsubscribe();
}

tstring CChannelsWindow::GetDefaultNameFormat()
{
    return LoadResourceString(kChannelsName);
}

HWND CChannelsWindow::GetWindow()
{
    return m_view ? m_view->m_hWnd : nullptr;
}

void CChannelsWindow::Terminate()
{
    CControl::Terminate();
    // This ends the native window; the view object stays until m_view is released, so code that
    // runs later still has to test m_hWnd.
    if (m_view && m_view->m_hWnd) m_view->DestroyWindow();
}

bool CChannelsWindow::LoadFrom(IChunkReader*)
{
    ApplyPreferences();
    return true;
}

void CChannelsWindow::SaveTo(IChunkWriter* writer)
{
    // The child is written without content. The sort and view modes go to the preferences instead,
    // which is why LoadFrom ignores its reader.
    if (writer) writer->CreateChild("ChannelsWindow");
    StorePreferences();
}

void CChannelsWindow::ApplyPreferences()
{
    IPrefsMgr* prefs = Preferences();
    const int sort = prefs ? prefs->GetIntOr(kSortPreference, kSortDefault) : kSortDefault;
    const int view = prefs ? prefs->GetIntOr(kViewPreference, kViewDefault) : kViewDefault;
    // Any stored number other than kLoggedOrder counts as alphabetic, and the view mode is treated
    // alike, so an unknown preference cannot reach the view.
    m_channelView->SetSortMode(sort == CChannelView::kLoggedOrder ? sort : CChannelView::kAlphabetic);
    // The list presentation starts alphabetic.
    m_channelView->SetViewMode(view == CChannelView::kTreeView ? view : CChannelView::kListView);
}

// Takes the modes from the channel view as they stand now, so it has to run while that view
// exists. Without a preferences manager nothing is kept.
void CChannelsWindow::StorePreferences()
{
    IPrefsMgr* prefs = Preferences();
    if (!prefs) return;
    prefs->SetInt(kSortPreference, m_channelView->GetSortMode());
    prefs->SetInt(kViewPreference, m_channelView->GetViewMode());
    prefs->SavePref(kSortPreference, 1);
    prefs->SavePref(kViewPreference, 1);
}

void CChannelsWindow::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CControl::OnDataPortChanged(sender, port, flags);
    // Asks for a look-up but not for a refill: Update refills when the layer turns out to be
    // another one, so a move between ranges of the same layer leaves the list alone.
    m_flags |= kLookUp;
    Update();
}

void CChannelsWindow::OnNotify(ISubject* subject, DWORD event)
{
    // The cast makes both sides point to the ISubject part, so the addresses can be compared. Late
    // notices from a block that was already left are dropped here.
    if (!subject || subject != static_cast<ISubject*>(m_block)) return;
    if (event & kDestroyed) {
        // The block is going: forget it without unsubscribing.
        m_block = nullptr;
        m_layer = nullptr;
        m_flags |= kLookUp;
    }
    // Needed after a destruction too. If the look-up then finds no layer, that equals the cleared
    // m_layer and asks for no refill, and the old channels would stay listed.
    m_flags |= kRefill;
    Update();
}

void CChannelsWindow::LookUpLayer()
{
    m_flags |= kLookUp;
    Update();
}

void CChannelsWindow::Unsubscribe()
{
    // Clearing m_block afterwards makes a second call harmless, such as the one from the
    // destructor.
    if (m_block) m_block->Unsubscribe(this, 0);
    m_block = nullptr;
}

void CChannelsWindow::Update()
{
    // Makes the first call look up the layer even if its caller asked for less.
    if (m_flags & kFirstUpdate) {
        m_flags |= kLookUp;
        m_flags &= ~kFirstUpdate;
    }
    if (m_flags & kLookUp) {
        // The layer of the first range of the "Main" selection; without a
        // bound port (a window outside a worksheet's root), the profile's.
        CRange* first = nullptr;
        auto* port = dynamic_cast<CDataPortT<CRangeList>*>(m_main->GetPort());
        CRangeList* ranges = nullptr;
        if (port && port->GetValue(&ranges) && ranges && !ranges->empty()) first = ranges->front();
        // The profile is asked when there is no port of this type, not when the port is merely
        // empty: a bound port without ranges leaves first null, and the list is emptied.
        if (!port && m_session && m_session->GetProfile()) first = m_session->GetProfile()->GetFirstRange();
        CDataLayer* layer = first ? first->GetDataLayer() : nullptr;
        if (layer != m_layer) {
            // Has to come before m_block is replaced, since it works on the old block.
            Unsubscribe();
            m_layer = layer;
            m_block = layer ? layer->GetChannelBlock() : nullptr;
            if (m_block) m_block->Subscribe(this, kBlockEvents);
            m_flags |= kRefill;
        }
        m_flags &= ~kLookUp;
    }
    // Comes after the look-up, which may have set this bit, so that one call does both steps.
    if (m_flags & kRefill) {
        m_channelView->SetDataLayer(m_layer);
        m_flags &= ~kRefill;
    }
}

void CChannelsWindow::OnViewCreated()
{
    // Update may have run and cleared kRefill before the window existed, so the layer is handed
    // over again now.
    m_channelView->SetDataLayer(m_layer);
}

// Reads the rows from the list control itself, so the channels come in the order shown. The result
// is empty while there is no list window, and rows without item data are skipped.
std::vector<CChannel*> CChannelsWindow::GetShownChannels() const
{
    std::vector<CChannel*> shown;
    HWND list = m_channelView->GetListView() ? m_channelView->GetListView()->GetHwnd() : nullptr;
    if (!list) return shown;
    const platform::ListViewCtrl view(list);
    const int count = view.GetItemCount();
    for (int i = 0; i < count; ++i)
        if (auto* channel = reinterpret_cast<CChannel*>(view.GetItemData(i))) shown.push_back(channel);
    return shown;
}

CChannel* CChannelsWindow::SelectedChannel() const
{
    return m_channelView->GetSelectedChannel();
}

ChannelEvents CChannelsWindow::Events()
{
    // The window itself goes along as the sender that the handlers receive.
    return {QueryChannelEvent, AddChannelEvent, RemoveChannelEvent, this};
}

int CChannelsWindow::QueryChannel(CChannel* channel)
{
    return Events().Query(channel);
}

void CChannelsWindow::UpdateActions()
{
    CChannel* channel = SelectedChannel();
    // With nothing selected the query answers 0 without firing, and the channel actions are
    // disabled.
    UpdateChannelActions(m_channelView->GetActions(), channel, QueryChannel(channel));
}

int CChannelsWindow::OnActivated(INT_PTR sender, INT_PTR, INT_PTR)
{
    // Enter in the search box takes the row named as typed, else the row
    // chosen, else the first row shown.
    if (sender == reinterpret_cast<INT_PTR>(m_activation)) {
        const std::vector<CChannel*> shown = GetShownChannels();
        const tstring typed = m_channelView->GetSearchText().ToLower();
        CChannel* chosen = SelectedChannel();
        if (!chosen && !shown.empty()) chosen = shown.front();
        // Both names are in lower case, so typing speed finds the row Speed. The loop does not
        // stop at a match: of several rows with the same name the last one wins.
        for (CChannel* channel : shown) {
            tstring name;
            channel->GetId().GetName(name);
            if (name.ToLower() == typed) chosen = channel;
        }
        // OnAddRemoveChannel works on the selection, so the chosen row has to be selected first.
        if (chosen && chosen != SelectedChannel()) m_channelView->SelectChannel(chosen);
    }
    OnAddRemoveChannel(nullptr);
    return 0;
}

int CChannelsWindow::OnAddRemoveChannel(CVxlAction*)
{
    CChannel* channel = SelectedChannel();
    if (!channel) return 0;
    Events().AddOrRemove(channel);
    // The channel may just have been added or removed, so the query is asked again and the action
    // can change its label.
    UpdateActions();
    return 0;
}

int CChannelsWindow::OnContextMenu(INT_PTR, INT_PTR channel, INT_PTR point)
{
    // The macros keep the sign of both halves, which matters on a monitor left of or above the
    // primary one, where coordinates are negative.
    const POINT screen{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    ShowChannelMenu(reinterpret_cast<CChannel*>(channel), screen);
    return 0;
}

void CChannelsWindow::ShowChannelMenu(CChannel* channel, POINT screen)
{
    if (!channel || !m_view->m_hWnd) return;
    // The code is queried for the channel given, but the handlers of the menu's actions work on
    // the selected channel, so callers should pass the selected one.
    m_channelMenu->Show(m_channelView->GetActions(), channel, QueryChannel(channel), m_view.get(), screen);
}

int CChannelsWindow::OnChannelProperties(CVxlAction*)
{
    EditChannelProperties(SelectedChannel(), m_view->m_hWnd, m_session);
    return 0;
}

int CChannelsWindow::OnEditMaths(CVxlAction*)
{
    EditChannelMaths(SelectedChannel(), m_view->m_hWnd);
    return 0;
}

int CChannelsWindow::OnChannelStatus(CVxlAction*)
{
    ShowChannelStatus(SelectedChannel(), GetChannelProfile(), m_view->m_hWnd);
    return 0;
}

CChannelsTool::CChannelsTool(CDelvarSession* session) : m_session(session), m_handOver(session)
{
    auto* window = new CChannelsWindow(session);
    // This is the tool's own reference; the destructor gives it back with Release.
    window->AddRef();
    window->Initialise();
    // Outside a session root the window still lists the profile's Main.
    JoinSessionRoot(session, window);
    m_window = window;
    m_handOver.Attach(m_window->QueryChannelEvent, m_window->AddChannelEvent, m_window->RemoveChannelEvent);
    // Follows the join, because a port bound by then takes precedence over the profile's first
    // range.
    m_window->LookUpLayer();
}

CChannelsTool::~CChannelsTool()
{
    // Reads the channel view's modes, so it comes before Terminate.
    m_window->StorePreferences();
    LeaveSessionRoot(m_session, m_window);
    // The handlers point to m_handOver, which goes with this object, while the window can live on
    // if someone else holds a reference to it.
    for (CEvent* event : {&m_window->QueryChannelEvent, &m_window->AddChannelEvent, &m_window->RemoveChannelEvent})
        event->Clear();
    m_window->Terminate();
    // Last use of the window: this may delete it.
    m_window->Release();
}

IVxlWindow* CChannelsTool::GetView()
{
    return m_window->GetView();
}

void CChannelsTool::Refresh()
{
    m_window->LookUpLayer();
}

void RegisterChannelsTool()
{
    SetChannelsToolFactory(&MakeChannelsTool);
}
