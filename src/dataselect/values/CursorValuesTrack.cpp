// The Values window's panes: the table above and, in track-based profiles,
// a small track position graph below, split by a bar the user can move;
// "Show Track" shows or hides the lower pane.
#include "dataselect/values/CursorValuesControl.h"

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "dataselect/values/CursorValuesView.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/splitter/VxlHSplitterPanel.h"

namespace {

constexpr int kShowTrack = 13948;
constexpr int kShowTrackBitmap = 6526;
constexpr char kTrackName[] = "CursorWindowTrack";

} // namespace

// Holds a reference of its own on the control until the destructor. The control may be null, in
// profiles without a track graph, and the pane is then empty.
CVxlTrackView::CVxlTrackView(IControl* control) : m_control(control)
{
    if (m_control) m_control->AddRef();
    m_defaultCY.Assign(80);
}

CVxlTrackView::~CVxlTrackView()
{
    // The window goes first, while the control is still referenced, because the WM_DESTROY handler
    // calls it.
    if (m_hWnd) DestroyWindow();
    if (m_control) m_control->Release();
}

LRESULT CVxlTrackView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    // A result of -1 means that the window's creation failed, so there is no parent to put the
    // control's window in.
    if (result != -1 && m_control) m_control->CreateControlWindow(m_hWnd);
    return result;
}

bool CVxlTrackView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (mapId == 0 && m_control) {
        if (message == WM_SIZE) {
            // The base class handles the new size first; then the control's window is stretched
            // over the whole client area.
            CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
            if (HWND window = m_control->GetWindow()) {
                RECT client{};
                ::GetClientRect(m_hWnd, &client);
                ::MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
            }
            return true;
        }
        // A parent gets WM_DESTROY before its children are destroyed, so the control can still
        // take down its own window in order here.
        if (message == WM_DESTROY) m_control->DestroyControlWindow();
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Track-based profiles (circuit and rally) show where the cursor is on the
// track under the table.
void CCursorValuesControl::CreateTrackGraph()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    // The action exists in every profile, checked but disabled, and is enabled only once there is
    // a graph. Its check alone therefore doesn't tell whether a track is shown; ShowsTrack tests
    // the graph too.
    CVxlAction* show = GetActions()->AddAction(kShowTrack, kShowTrackBitmap, 1);
    show->OnExecute = MakeActionEvent(this, &CCursorValuesControl::OnShowTrack);
    show->SetChecked(true);
    show->SetEnabled(false);
    if (!profile || !profile->IsTrackProfile()) return;
    auto* graph = new CTrackPosGraph(false);
    // This reference is the one ReleaseTrackGraph gives back; the track pane takes its own.
    graph->AddRef();
    graph->Initialise();
    graph->SetName(L"CursorWindowTrack");
    graph->SetShowSectionLabels(false);
    // Hosted: its menu is its properties and the track editor, and it
    // takes the session's colours.
    graph->SetHostSession(m_session);
    m_trackGraph = graph;
    show->SetEnabled(true);
}

// Terminate must come before the reference is given up. The pointer is cleared because the other
// methods test it to see whether there is a track.
void CCursorValuesControl::ReleaseTrackGraph()
{
    if (!m_trackGraph) return;
    m_trackGraph->Terminate();
    m_trackGraph->Release();
    m_trackGraph = nullptr;
}

bool CCursorValuesControl::ShowsTrack() const
{
    CVxlAction* show = const_cast<CCursorValuesControl*>(this)->GetActions()->FindAction(kShowTrack);
    return m_trackGraph && show && show->IsChecked();
}

// Does nothing before the panel exists; CreateWindowIn applies the action's state once it has
// built the panes. Without a graph the lower pane stays hidden whatever is asked.
void CCursorValuesControl::ShowTrackPane(bool show)
{
    if (m_panel) m_panel->SetSinglePaneMode(show && m_trackGraph ? CVxlHSplitterPanel::kBothPanes : 0);
}

int CCursorValuesControl::OnShowTrack(CVxlAction* action)
{
    // The check is flipped here first, and the pane then follows the new state.
    action->SetChecked(!action->IsChecked());
    ShowTrackPane(action->IsChecked());
    return 0;
}

// Can be called again: view and panel are built only if absent, and a window only if the panel has
// none. CreateTrackGraph has to come before the first call, since the track pane receives the
// graph when it is constructed.
HWND CCursorValuesControl::CreateWindowIn(HWND parent)
{
    if (!m_view) m_view = std::make_unique<CCursorValuesView>(this);
    if (!m_panel) {
        m_panel = new CVxlHSplitterPanel();
        m_panel->SetBarEdgeStyle(BF_TOP);
        m_view->m_y.Assign(0);
        m_panel->AddChild(m_view.get());
        auto* track = new CVxlTrackView(m_trackGraph);
        track->m_y.Assign(1);
        m_panel->AddChild(track);
        m_panel->SetProportionalPos(m_splitterPos);
        ShowTrackPane(ShowsTrack());
    }
    if (!m_panel->GetHwnd()) {
        m_panel->SetParentHwnd(parent);
        m_panel->Create();
    }
    return m_panel->GetHwnd();
}

HWND CCursorValuesControl::GetWindow()
{
    return m_panel ? m_panel->GetHwnd() : nullptr;
}

void CCursorValuesControl::DestroyPanes()
{
    if (!m_panel) return;
    // The table is the control's own: the panel deletes only the track pane.
    m_panel->RemoveChild(m_view.get());
    m_panel->Delete();
    m_panel = nullptr;
}

// While the panel exists its position counts, as the user may have moved the bar; otherwise it is
// the stored one that CreateWindowIn will apply.
int CCursorValuesControl::GetSplitterPos() const
{
    return m_panel ? m_panel->GetProportionalPos() : m_splitterPos;
}

// The track graph is a control of its own, so container, data source name and port calls are
// passed on to it before the base class handles them for the table.
void CCursorValuesControl::SetContainer(IControlContainer* container)
{
    if (m_trackGraph) m_trackGraph->SetContainer(container);
    CControl::SetContainer(container);
}

bool CCursorValuesControl::SetDataSourceName(const tstring& name)
{
    if (m_trackGraph) m_trackGraph->SetDataSourceName(name);
    return CControl::SetDataSourceName(name);
}

bool CCursorValuesControl::ConnectDataPorts()
{
    if (m_trackGraph) m_trackGraph->ConnectDataPorts();
    // Only the base class's result is returned; the graph's is not reported.
    return CControl::ConnectDataPorts();
}

bool CCursorValuesControl::DisconnectDataPorts()
{
    if (m_trackGraph) m_trackGraph->DisconnectDataPorts();
    return CControl::DisconnectDataPorts();
}

void CCursorValuesControl::SaveTrack(IChunkWriter* chunk)
{
    chunk->WriteBool("ShowTrack", ShowsTrack());
    if (!m_trackGraph) return;
    if (IChunkWriter* child = chunk->CreateChild("Control")) {
        // The type name is written ahead of the graph's own data, because LoadTrack uses it to
        // recognise the child.
        child->WriteStringA("Id", m_trackGraph->GetTypeName());
        m_trackGraph->Save(child);
    }
}

void CCursorValuesControl::LoadTrack(IChunkReader* chunk)
{
    // In a profile without a track graph the stored flag and graph settings are left unread.
    if (!m_trackGraph) return;
    bool show = true;
    // A chunk without the flag leaves the action and the pane as they are.
    if (chunk->ReadBool("ShowTrack", show)) {
        if (CVxlAction* action = GetActions()->FindAction(kShowTrack)) action->SetChecked(show);
        ShowTrackPane(show);
    }
    for (IChunkReader* child = chunk->GetFirstChild(); child; child = chunk->GetNextChild()) {
        std::string id;
        // Children of another name or type are passed over, so the graph reads only what a graph
        // of its own type saved.
        if (child->IsNamed("Control") && child->ReadString("Id", id) && id == m_trackGraph->GetTypeName())
            m_trackGraph->Load(child);
    }
}
