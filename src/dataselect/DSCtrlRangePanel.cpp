// The data-select panel: its window with the list, the ports and the
// component through which worksheet components bind to them, and the
// colours of the session's component scheme.
#include "dataselect/DSCtrlRangePanel.h"

#include <commctrl.h>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlCursor.h"
#include "dataselect/DSCtrlListHeader.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlStrings.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectControl.h"
#include "display/controls/ControlInterfaces.h"
#include "display/rangekey/RangeKey.h"
#include "markers/profile/ProfileDataView.h"
#include "platform/controls/ListViewCtrl.h"

namespace {

const wchar_t kPanelClass[] = L"VexloDSCtrlRangePanel";
constexpr int kListId = 100;
// Component colour-scheme entries of the colour roles, in role order.
constexpr int kColorEntries[kDSCtrlColorCount] = {kCptDataBackground,         kCptDataForeground,
                                                  kCptDataRangeBackground,    kCptDataHeadingBackground,
                                                  kCptDataHeadingForeground,  kCptDataHighlightBackground,
                                                  kCptDataHighlightForeground};

} // namespace

// The port source belongs to the panel, but the reference is counted on the component, so a client
// holding the source keeps the component alive. Once the panel has cleared m_panel in its
// destructor, the request goes to the base class like every other interface.
HRESULT STDMETHODCALLTYPE CDSCtrlRangePanel::CPanelComponent::QueryInterface(REFIID iid, void** out)
{
    if (out && m_panel && IsEqualIID(iid, IID_IDataPortSource)) {
        *out = m_panel->GetPortSource();
        AddRef();
        return S_OK;
    }
    return CControl::QueryInterface(iid, out);
}

void CDSCtrlRangePanel::CPanelComponent::OnTimeDistanceChanged()
{
    // The component can outlive the panel and can be without a container, so both are tested
    // before the mode is passed on.
    IControlContainer* container = GetContainer();
    if (m_panel && container) m_panel->OnTimeDistanceChanged(container->GetTimeDistanceMode());
}

// A panel whose component has no container counts as being in time mode.
bool CDSCtrlRangePanel::IsDistanceMode() const
{
    IControlContainer* container = m_component ? m_component->GetContainer() : nullptr;
    return container && container->GetTimeDistanceMode() != 0;
}

// The order of the steps matters: the ports take the address of m_source, whose owner is the
// component, so the component comes first, and CreateColumns makes one column for each port, so
// the ports must exist by then. No window is made here; that is left to Create.
CDSCtrlRangePanel::CDSCtrlRangePanel(CDataSelectControl* control, const CProfileDataView* view)
    : m_control(control), m_view(view), m_name(view ? view->GetTitle() : tstring()),
      m_colors{CColorSchemeEntryRef(kColorEntries[0]), CColorSchemeEntryRef(kColorEntries[1]),
               CColorSchemeEntryRef(kColorEntries[2]), CColorSchemeEntryRef(kColorEntries[3]),
               CColorSchemeEntryRef(kColorEntries[4]), CColorSchemeEntryRef(kColorEntries[5]),
               CColorSchemeEntryRef(kColorEntries[6])},
      m_cursorText(std::make_unique<CDSCtrlCursor>())
{
    m_showDisabled = m_control && m_control->GetDefaultShowDisabled();
    m_component = new CPanelComponent(this);
    // This is the panel's own reference, given back in the destructor.
    m_component->AddRef();
    m_component->SetName(m_name);
    m_source.m_owner = m_component;
    // GetDataPort uses the kind as an index into m_ports, so the ports must be added in the order
    // of their kinds.
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Main", kMainPort));
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Reference", kReferencePort));
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Overlay", kOverlayPort));
    CreateColumns();
    BindColors();
    // Components that bind before any log is open read empty lists.
    for (auto& port : m_ports) port->Notify(false);
}

// m_items and m_remembered point at nodes that m_root owns, so they are emptied before the tree
// goes. The header helper was built on the list and is dropped while that window still exists. The
// rows go last, after everything that refers to them.
CDSCtrlRangePanel::~CDSCtrlRangePanel()
{
    m_items.clear();
    m_remembered = nullptr;
    m_header.reset();
    if (m_window) {
        m_windowImpl.LetGo();
        m_windowImpl.DestroyWindow();
    }
    m_root.reset();
    // The ports let go of the ranges before the rows do.
    m_ports.clear();
    m_columns.clear();
    m_source.m_owner = nullptr;
    // Others may still hold references to the component after this Release. With m_panel cleared,
    // their later calls find no panel instead of a destroyed one.
    m_component->m_panel = nullptr;
    m_component->Release();
    m_rows.clear();
}

// False means that the window or its list could not be made. If only the list fails, m_window
// stays set and the destructor destroys it. The 100 by 100 sizes are provisional, since OnSize
// stretches the list over the whole client area on each WM_SIZE.
bool CDSCtrlRangePanel::Create(HWND parent)
{
    RECT rect{0, 0, 100, 100};
    m_window = m_windowImpl.Create(parent, &rect, m_name.c_str(), WS_CHILD | WS_CLIPCHILDREN);
    if (!m_window) return false;
    m_list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                             0, 0, 100, 100, m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                             GetModuleHandleW(nullptr), nullptr);
    if (!m_list) return false;
    platform::ListViewCtrl(m_list).SetExtendedListViewStyle(LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // A small image list makes the rows at least as high as the 16-pixel
    // expand boxes and swatches; no item shows an image. Without
    // LVS_SHAREIMAGELISTS the list destroys it with itself.
    HIMAGELIST images = ImageList_Create(kDSCtrlImageSize, kDSCtrlImageSize, ILC_COLOR32 | ILC_MASK, 1, 1);
    platform::ListViewCtrl(m_list).SetImageList(images, LVSIL_SMALL);
    m_header = std::make_unique<CDSCtrlListHeader>(this, m_list);
    // A click acts on its release (NM_CLICK): a Main or a swatch chosen by a
    // click that was not made on this list would be chosen by mistake.
    m_listClicks.Attach(m_list);
    // The constructor has already bound the colours, but there was no list to give them to; this
    // call binds them again and passes them to the list.
    OnColorSchemesChanged(nullptr);
    RebuildColumns();
    RefreshList();
    return true;
}

platform::WindowClassInfo CDSCtrlRangePanel::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = kPanelClass;
    return info;
}

// The list is a child and goes with its parent window, so both handles are cleared together. The
// tests of m_list elsewhere then turn list work into no-ops, and the destructor does not destroy
// the window a second time.
void CDSCtrlRangePanel::OnWindowGone()
{
    m_window = nullptr;
    m_list = nullptr;
}

bool CDSCtrlRangePanel::HandleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_NOTIFY:
        result = OnNotify(reinterpret_cast<NMHDR*>(lParam));
        return true;
    case WM_SIZE:
        // WM_SIZE can arrive while the window is still being created, before there is a list;
        // OnSize tests for that.
        OnSize(LOWORD(lParam), HIWORD(lParam));
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CDSCtrlRangePanel::OnNotify(NMHDR* header)
{
    if (!header) return 0;
    HWND listHeader = m_list ? platform::ListViewCtrl(m_list).GetHeader() : nullptr;
    // Header notifications come from the header itself or are passed on under the list's handle.
    // The HDN codes are unsigned and count downwards from HDN_FIRST, so HDN_LAST is the lower
    // bound of the range.
    if (header->hwndFrom == listHeader || (header->hwndFrom == m_list && header->code >= HDN_LAST && header->code <= HDN_FIRST)) {
        // A column the user sized keeps its width from now on.
        if (header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA) m_autoFit = false;
        return 0;
    }
    if (header->hwndFrom != m_list) return 0;
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case NM_CLICK:
        OnClick(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
        return 0;
    case LVN_ITEMCHANGED: {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // The exclusive-or leaves only the state bits that differ, so a change of focus alone does
        // not count as a change of selection.
        if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            OnSelectionChanged();
        return 0;
    }
    case LVN_KEYDOWN:
        OnKeyDown(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
        return 0;
    default:
        return 0;
    }
}

void CDSCtrlRangePanel::OnKeyDown(WORD key)
{
    // GetKeyState sets the high bit of a pressed key, which makes the value negative. Plain Enter
    // picks Main, Enter with Ctrl the Reference and Enter with Alt the Overlay. With both held the
    // Reference wins, because its test comes first. The letter keys act whatever modifiers are
    // down.
    const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    if (key == 'M' || (key == VK_RETURN && !control && !alt))
        SelectMainFromList();
    else if (key == 'R' || (key == VK_RETURN && control))
        SelectReferenceFromList();
    else if (key == 'O' || (key == VK_RETURN && alt))
        SelectOverlayFromList();
    else if (key == 'N')
        SelectNextRange();
    else if (key == 'P')
        SelectPreviousRange();
}

void CDSCtrlRangePanel::OnSize(int width, int height)
{
    if (m_list) MoveWindow(m_list, 0, 0, width, height, TRUE);
}

CDelvarSession* CDSCtrlRangePanel::Session() const
{
    return m_control ? m_control->GetSession() : nullptr;
}

// A missing control, session or profile reads as the flag not being set.
bool CDSCtrlRangePanel::HasProfileFlag(DWORD flag) const
{
    CDelvarSession* session = Session();
    CDelvarProfile* profile = session ? session->GetProfile() : nullptr;
    return profile && profile->HasFlag(flag);
}

bool CDSCtrlRangePanel::ListHasFocus() const
{
    return m_list && GetFocus() == m_list;
}

CDSCtrlDataPort* CDSCtrlRangePanel::GetDataPort(int kind) const
{
    // The index is checked here, so callers can pass a kind from outside, such as one read from a
    // saved session, and get null when there is no such port.
    return kind >= 0 && kind < static_cast<int>(m_ports.size()) ? m_ports[kind].get() : nullptr;
}

std::vector<CDSCtrlDataPort*> CDSCtrlRangePanel::GetDataPorts() const
{
    std::vector<CDSCtrlDataPort*> ports;
    for (const auto& port : m_ports) ports.push_back(port.get());
    return ports;
}

CRLDataPort* CDSCtrlRangePanel::GetPortRangeList(int kind) const
{
    CDSCtrlDataPort* port = GetDataPort(kind);
    return port ? port->GetRangeListPort() : nullptr;
}

// Colours ------------------------------------------------------------------

void CDSCtrlRangePanel::BindColors()
{
    CDelvarSession* session = Session();
    const CColorScheme* scheme = session ? session->GetComponentColorScheme() : nullptr;
    if (!scheme) {
        // Without a session scheme the system's window colours stand in.
        const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
        // The entries must follow the role order of kColorEntries: data background and foreground,
        // range background, heading background and foreground, then highlight background and
        // foreground.
        const COLORREF fallback[kDSCtrlColorCount] = {window, text, GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DFACE),
                                                      text, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
        for (int i = 0; i < kDSCtrlColorCount; ++i) m_colors[i].SetCachedColor(0, fallback[i]);
        return;
    }
    std::vector<CColorSchemeEntryRef*> refs;
    for (auto& ref : m_colors) refs.push_back(&ref);
    BindColorSchemeEntryRefs(refs, scheme);
}

// Null means that no particular scheme is given, and BindColors then takes the session's scheme or
// the system colours.
void CDSCtrlRangePanel::OnColorSchemesChanged(const CColorScheme* scheme)
{
    if (scheme) {
        std::vector<CColorSchemeEntryRef*> refs;
        for (auto& ref : m_colors) refs.push_back(&ref);
        BindColorSchemeEntryRefs(refs, scheme);
    } else {
        BindColors();
    }
    if (!m_list) return;
    platform::ListViewCtrl list(m_list);
    // The list control keeps its own copies of these three colours, so rebinding the references
    // does not reach it; they have to be set again after each change.
    list.SetTextColor(GetColor(kDataForeground));
    list.SetBkColor(GetColor(kDataBackground));
    list.SetTextBkColor(GetColor(kDataBackground));
    RepaintList();
}

void CDSCtrlRangePanel::OnOverlaysChanged()
{
    if (m_rangeKey) m_rangeKey->SetActive(ShowsOverlays());
    RepaintList();
}

const CColorSchemeEntryRef* CDSCtrlRangePanel::GetColorRef(int role) const
{
    return role >= 0 && role < kDSCtrlColorCount ? &m_colors[role] : nullptr;
}

// An unknown role gives 0, which is black.
COLORREF CDSCtrlRangePanel::GetColor(int role) const
{
    const CColorSchemeEntryRef* ref = GetColorRef(role);
    return ref ? ref->GetColor(0) : 0;
}

CRangeKeyItem* CDSCtrlRangePanel::FindRangeKeyItem(int kind, CRange* range) const
{
    if (!m_rangeKey) return nullptr;
    // A kind outside the three ports is treated as Overlay, so the lookup below always has a valid
    // kind.
    if (kind < kMainPort || kind > kOverlayPort) kind = kOverlayPort;
    CRangeKeyItem* item = range ? m_rangeKey->FindRangeKeyItem(kind, range) : nullptr;
    // A range without an item of its own falls back to the item its kind keeps for no range; the
    // result can still be null.
    return item ? item : m_rangeKey->FindRangeKeyItem(kind, nullptr);
}

bool CDSCtrlRangePanel::ShowsOverlays() const
{
    CDelvarSession* session = Session();
    return session && session->AreOverlaysEnabled() != 0;
}

void CDSCtrlRangePanel::SetShowOverlays(bool show)
{
    // The switch lives in the session, where ShowsOverlays reads it back; without a session the
    // call does nothing.
    if (CDelvarSession* session = Session()) session->SetOverlaysEnabled(show ? 1 : 0);
}
