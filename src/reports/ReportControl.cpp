/*
 * Shows a report table inside a worksheet control and rebuilds it when its ranges, data source,
 * overlays or generator change. Such changes go through RequestRegeneration, which only sets a
 * flag; UpdateLayout later does the work once, or shows a notice while the worksheet select is
 * open. Regenerate collects the ranges, has the generator turn them into results and lets the
 * results fill the table. The control holds a reference to the generator and drops the results
 * before releasing it. The last functions register a factory for each of three report types.
 */
#include "reports/ReportControl.h"

#include <commdlg.h>
#include <shlwapi.h>

#include "data/markers/Range.h"
#include "display/controls/ControlFactory.h"
#include "display/rangekey/RangeKey.h"
#include "markers/profile/ProfileDataView.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "reports/ChanReportGen.h"
#include "reports/ReportExporters.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace reports;

namespace {
constexpr unsigned kIdsDefaultName = 11034;
constexpr unsigned kIdsChannelReport = 11054;
constexpr unsigned kIdsTimeReport = 11055;
constexpr unsigned kIdsSuspended = 11346;
constexpr int kIdsExportMenu = 13990;
// Used both to subscribe to the watched ranges and to test the flags of a port change. OnNotify
// tests its 0x4000 bit by itself.
constexpr DWORD kRangeEvents = 0x4004;
constexpr DWORD kGeneratorChanged = 0x100;
constexpr int kPortRelayed = 0x10000;
// Written by Save. Load takes a lower or absent number as the older form, in which a ModeId of 0
// stands for data extent 0.
constexpr int kReportVersion = 100;
} // namespace

CReportControl::CReportControl() : CGraphControl(false), m_table(std::make_unique<CVxlReportTable>())
{
    m_table->mouse = [this](UINT message, WPARAM wParam, LPARAM lParam) { OnTableMouse(message, wParam, lParam); };
}

CReportControl::~CReportControl()
{
    // Subscriptions end first, so that neither a range nor the generator can notify a control that
    // is going away. The results are dropped before the generator that made them is released.
    for (CRange* range : {m_watchedMain, m_watchedReference})
        if (range) range->Unsubscribe(this, kRangeEvents);
    m_results.reset();
    if (m_generator) {
        m_generator->GetSubject()->Unsubscribe(this, kGeneratorChanged);
        m_generator->Release();
    }
    // The window may already be gone, as DestroyControlWindow destroys it too.
    if (m_table->m_hWnd) m_table->DestroyWindow();
}

// Adds no reference of its own but releases the generator when it is replaced, so the caller hands
// over the reference it holds. Passing the current generator again must do nothing, or the one to
// be kept would be released. Null leaves the control without a generator.
void CReportControl::SetGenerator(IReportGenerator* generator)
{
    if (generator == m_generator) return;
    if (m_generator) {
        m_generator->GetSubject()->Unsubscribe(this, kGeneratorChanged);
        m_results.reset();
        m_generator->Release();
    }
    m_generator = generator;
    if (m_generator) m_generator->GetSubject()->Subscribe(this, kGeneratorChanged);
    RequestRegeneration();
}

// Only marks the report as out of date. Several requests before the next UpdateLayout therefore
// cost one regeneration.
void CReportControl::RequestRegeneration()
{
    AddUpdateFlags(kUpdateReport);
    Invalidate();
}

bool CReportControl::ProfileHas(unsigned flag) const
{
    CReportGenerator* generator = m_generator ? m_generator->AsReportGenerator() : nullptr;
    const IReportProfile* profile = generator ? generator->GetProfile() : nullptr;
    return profile && profile->HasFlag(flag);
}

void CReportControl::Initialise()
{
    CGraphControl::Initialise();
    // Calls the base directly, because this class's own SetDataExtent ignores calls under this
    // very profile flag.
    if (ProfileHas(kProfileFixedDataExtent)) CGraphControl::SetDataExtent(0);
    CActionList* actions = GetActions();
    // The two actions are added together, so finding the first is enough to keep a second
    // Initialise from adding them again.
    if (!actions->FindAction(kCmdExportToFile)) {
        actions->AddAction(kCmdExportToFile, -1, 0)->OnExecute.SetOwned(MakeActionEvent(this, &CReportControl::OnExportToFile));
        actions->AddAction(kCmdExportToClipboard, -1, 0)
            ->OnExecute.SetOwned(MakeActionEvent(this, &CReportControl::OnExportToClipboard));
    }
}

const char* CReportControl::GetTypeName() { return m_generator ? m_generator->GetTypeName() : kReportTypeName; }

// A control of the plain report type has no display name and gives an empty string.
tstring CReportControl::GetTypeDisplayName()
{
    const char* type = GetTypeName();
    if (_stricmp(type, kChannelReportTypeName) == 0) return LoadResourceString(kIdsChannelReport);
    if (_stricmp(type, kTimeReportTypeName) == 0) return LoadResourceString(kIdsTimeReport);
    return tstring();
}

tstring CReportControl::GetDefaultNameFormat() { return LoadResourceString(kIdsDefaultName); }

bool CReportControl::SetDataSourceName(const tstring& name)
{
    if (!CGraphControl::SetDataSourceName(name)) return false;
    RequestRegeneration();
    return true;
}

bool CReportControl::ShowsOverlays()
{
    IControlContainer* container = GetContainer();
    return container && container->AreOverlaysEnabled();
}

void CReportControl::OnOverlaysChanged()
{
    CGraphControl::OnOverlaysChanged();
    RequestRegeneration();
}

void CReportControl::OnWorksheetSelectOpenChanged(bool open)
{
    CGraphControl::OnWorksheetSelectOpenChanged(open);
    // No new request is needed: one made while the select was open still has its flag set, and the
    // next UpdateLayout acts on it.
    Invalidate();
}

HWND CReportControl::CreateControlWindow(HWND parent)
{
    HWND window = CGraphControl::CreateControlWindow(parent);
    if (!window) return window;
    m_table->CreateTable(window);
    IControlSession* session = GetSession();
    // Without a session the table is given a null scheme.
    m_table->SetColorScheme(session ? session->GetComponentColorScheme() : nullptr);
    RequestRegeneration();
    return window;
}

void CReportControl::DestroyControlWindow()
{
    // The table's window is a child of the control's, so it goes first. The table object itself
    // stays, and CreateControlWindow can give it a new window.
    if (m_table->m_hWnd) m_table->DestroyWindow();
    CGraphControl::DestroyControlWindow();
}

bool CReportControl::Load(IChunkReader* reader)
{
    if (!CGraphControl::Load(reader)) return false;
    int version = 0;
    int mode = -1;
    // Goes to the base so that the stored extent is applied even under a fixed-extent profile, and
    // without asking for a regeneration.
    if ((!reader->ReadInt("Version", version) || version < kReportVersion) && reader->ReadInt("ModeId", mode) && mode == 0)
        CGraphControl::SetDataExtent(0);
    bool deltas = true;
    const bool hasDeltas = reader->ReadBool("ShowDeltas", deltas);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        // Only the first child with the generator's chunk id is loaded; without a generator the
        // children are passed over.
        if (m_generator && child->GetId() == m_generator->GetChunkId()) {
            m_generator->LoadAndNotify(child);
            break;
        }
    }
    // Set after the generator has loaded its own chunk, so the value stored with the control wins.
    // If the key was absent, the generator keeps its setting.
    if (m_generator && hasDeltas) m_generator->AsReportGenerator()->SetGenerateDeltas(deltas);
    return true;
}

void CReportControl::Save(IChunkWriter* writer)
{
    SetEnableOverlays(1);
    writer->WriteInt("Version", kReportVersion);
    CGraphControl::Save(writer);
    if (!m_generator) return;
    // Kept with the component so that a reopened report keeps the user's
    // choice.
    writer->WriteBool("ShowDeltas", m_generator->AsReportGenerator()->GetGenerateDeltas());
    m_generator->SaveTo(writer);
}

void CReportControl::SetDataExtent(int extent)
{
    if (ProfileHas(kProfileFixedDataExtent)) return;
    CGraphControl::SetDataExtent(extent);
    RequestRegeneration();
}

// Empty when there is no component class or when the id resolves to no mode.
tstring CReportControl::GetModeName() const
{
    CProfileComponentClass* modes = GetComponentClass();
    std::string id = GetModeId();
    CProfileComponentClass::CMode* mode = modes ? modes->ResolveMode(id, false) : nullptr;
    return mode ? mode->GetName() : tstring();
}

void CReportControl::SetModeId(const std::string& id)
{
    if (id == GetModeId()) return;
    CGraphControl::SetModeId(id);
    // GetModeName looks up the current id, so the new id must be set first. The caption is
    // replaced only when the id really changes.
    SetCaption(GetModeName());
}

void CReportControl::PrepareAsNewReport()
{
    SetDisplayTitleBar(true);
    tstring caption;
    caption.Format(L"%s - %s", GetTypeDisplayName().c_str(), GetModeName().c_str());
    SetCaption(caption);
    // The default range groups apply to channel reports only; another generator gives null here
    // and is left alone.
    if (CChanReportGen* channels = m_generator ? m_generator->AsChannelReportGen() : nullptr)
        channels->SetRangeGroupNames({L"Outings", L"Outings:Laps"});
}

bool CReportControl::ApplyModeSettings(IChunkReader* mode)
{
    if (!CGraphControl::ApplyModeSettings(mode)) return false;
    if (m_generator) m_generator->LoadReportGroup(mode);
    return true;
}

// The main and reference slots share one subscription when they hold the same range. With A in
// both, moving main to B subscribes to B but keeps the subscription to A, since the reference
// still needs it; A is let go only when the reference moves on as well. The caller must pass the
// other slot's present range as other.
void CReportControl::Watch(CRange*& watched, CRange* range, CRange* other)
{
    if (range == watched) return;
    if (watched && watched != other) watched->Unsubscribe(this, kRangeEvents);
    if (range && range != other) range->Subscribe(this, kRangeEvents);
    watched = range;
}

void CReportControl::OnMainRangeChanged()
{
    CRange* current = GetCurrentMainRange();
    Watch(m_watchedMain, current, m_watchedReference);
    // With extent -1, moving to another range of the source last reported on leaves the report as
    // it is. Watch has to run before this test, which reads the new range, and m_lastSource dates
    // from the last Regenerate.
    if (GetDataExtent() == -1 && m_watchedMain && m_watchedMain->GetDataSource() == m_lastSource) return;
    RequestRegeneration();
}

void CReportControl::OnReferenceRangeChanged()
{
    Watch(m_watchedReference, GetReferenceRange(), m_watchedMain);
    // The same condition under which Regenerate adds reference ranges; otherwise the change cannot
    // alter the report.
    if (ShowsOverlays() && GetDataExtent() >= 0) RequestRegeneration();
}

void CReportControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CGraphControl::OnDataPortChanged(sender, port, flags);
    if (!port) return;
    CDataPortRef* main = GetMainPortRef();
    CDataPortRef* reference = GetReferencePortRef();
    CDataPortRef* overlay = GetOverlayPortRef();
    // The first match wins: a port that serves as both main and reference is handled as main only.
    if (main && port == main->GetPort()) {
        if (flags & kPortRelayed) RequestRegeneration();
        if (flags & kRangeEvents) OnMainRangeChanged();
    } else if (reference && port == reference->GetPort()) {
        if (flags & kRangeEvents) OnReferenceRangeChanged();
    } else if (overlay && port == overlay->GetPort()) {
        if (flags & kRangeEvents) RequestRegeneration();
    }
}

void CReportControl::OnNotify(ISubject* subject, DWORD events)
{
    CGraphControl::OnNotify(subject, events);
    if (subject->GetTypeId() == kReportGenSubjectType && (events & kGeneratorChanged)) {
        RequestRegeneration();
    } else if (subject->GetTypeId() == kRangeSubjectType) {
        // A destroyed range is just forgotten, without unsubscribing, so that Watch and the
        // destructor do not call into it later. Both slots are tested because they may hold the
        // same range.
        if (events & kNotifyDestroyed) {
            if (subject == static_cast<ISubject*>(m_watchedMain)) m_watchedMain = nullptr;
            if (subject == static_cast<ISubject*>(m_watchedReference)) m_watchedReference = nullptr;
            RequestRegeneration();
        } else if (events & 0x4000) {
            RequestRegeneration();
        }
    }
}

void CReportControl::UpdateLayout()
{
    CGraphControl::UpdateLayout();
    if (!(GetUpdateFlags() & kUpdateReport)) return;
    if (!IsWorksheetSelectOpen()) {
        // Cleared before the work, so that a request raised during Regenerate keeps its flag for
        // the next pass.
        ClearUpdateFlags(kUpdateReport);
        Regenerate();
        return;
    }
    // The flag stays set here, so the report is still made once the select has closed.
    ShowSuspended();
}

void CReportControl::ShowSuspended()
{
    // An update of the table already under way must not be entered a second time.
    if (m_table->IsUpdating()) return;
    m_table->BeginUpdate();
    // The table is emptied before the results it was built from are dropped; Regenerate keeps the
    // same order.
    m_table->Clear();
    m_results.reset();
    m_table->SetMessage(LoadResourceString(kIdsSuspended));
    m_table->EndUpdate();
}

void CReportControl::Regenerate()
{
    if (m_table->IsUpdating()) return;
    // Counts the runs that get past the check above, including those that end with an empty table.
    ++m_regenerations;
    m_table->BeginUpdate();
    m_table->Clear();
    m_results.reset();
    m_lastSource = nullptr;
    tstring message;
    if (m_generator) {
        if (m_watchedMain) m_lastSource = m_watchedMain->GetDataSource();
        CRangeList ranges;
        GetExtentRanges(ranges);
        // Reference and overlay ranges go after those of the extent, because the front range
        // decides which key item is passed to the generator.
        if (ShowsOverlays() && GetDataExtent() >= 0) {
            for (CRangeList* more : {GetReferenceRanges(), GetOverlayRanges()})
                if (more) ranges.insert(ranges.end(), more->begin(), more->end());
        }
        if (!ranges.empty()) {
            CRangeKeyItem* item = GetRangeKeyItem(GetMainPortRef(), ranges.front());
            HWND window = GetWindow();
            // Remembered so that the control gets the focus back if it is lost while the report is
            // made.
            const bool focused = window && ::GetFocus() == window;
            m_results = m_generator->Generate(ranges, item ? item->GetKey() : nullptr);
            // The results either give a message or fill the table. With no ranges neither happens,
            // and the table stays empty.
            if (m_results && !m_results->GetMessage(message)) m_results->BuildTable(*m_table);
            if (focused) ::SetFocus(window);
        }
    }
    if (!message.empty()) m_table->SetMessage(message);
    m_table->EndUpdate();
}

void CReportControl::CalcCaptionLayout()
{
    CGraphControl::CalcCaptionLayout();
    HWND window = GetWindow();
    if (!window || !m_table->m_hWnd) return;
    RECT client{};
    ::GetClientRect(window, &client);
    // The table keeps a margin of 3 pixels below the caption and at the other edges. For a client
    // area of 200 by 300 and a caption ending at 20, it sits at 3, 23 and measures 194 by 274.
    // Sizes stop at 0 when the window is too small.
    const RECT& caption = GetCaptionRect();
    ::MoveWindow(m_table->m_hWnd, 3, caption.bottom + 3, std::max<int>(0, client.right - 6),
                 std::max<int>(0, client.bottom - 3 - (caption.bottom + 3)), TRUE);
}

void CReportControl::PrintFrame(HDC dc)
{
    CGraphControl::PrintFrame(dc);
    if (!m_table->m_hWnd) return;
    RECT inner{};
    ::GetWindowRect(m_table->m_hWnd, &inner);
    ::MapWindowPoints(nullptr, GetWindow(), reinterpret_cast<POINT*>(&inner), 2);
    // Moves the origin so that the table, which draws from its own 0, 0, lands where it sits in
    // the control: at 3, 23 the origin shifts by -3, -23. The earlier origin is put back
    // afterwards for whatever prints next.
    POINT previous{};
    ::OffsetWindowOrgEx(dc, -inner.left, -inner.top, &previous);
    m_table->Print(dc);
    ::SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
}

void CReportControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CGraphControl::BuildControlMenu(menu);
    auto exports = std::make_unique<CVxlPopupMenu>(kIdsExportMenu);
    for (int id : {kCmdExportToFile, kCmdExportToClipboard}) {
        // Only actions that Initialise has added get an item; an id that is not found is left out.
        if (CVxlAction* action = GetActions()->FindAction(id))
            exports->AddChild(std::make_unique<CVxlMenuItem>(action), false);
    }
    menu->AddChild(std::move(exports));
}

bool CReportControl::ExportToFile(const tstring& path)
{
    CReportCSVExporter exporter(GetWindow());
    // If the file cannot be opened, nothing is exported and the result is false.
    if (!exporter.OpenFile(path)) return false;
    m_table->Export(exporter);
    return true;
}

int CReportControl::OnExportToFile(CVxlAction*)
{
    // Holds the caption as the suggested name, cut to fit the buffer, and then receives the path
    // the user picks.
    wchar_t path[MAX_PATH] = {};
    ::lstrcpynW(path, GetCaption().c_str(), MAX_PATH);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetWindow() ? GetWindow() : ::GetActiveWindow();
    dialog.lpstrFilter = CReportCSVExporter::GetFilter();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = CReportCSVExporter::GetDefaultExtension();
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Returns 0 when the user cancels, and then nothing is written.
    if (!::GetSaveFileNameW(&dialog)) return 0;
    wchar_t canonical[MAX_PATH] = {};
    // The path as picked serves when it cannot be put into canonical form.
    ExportToFile(::PathCanonicalizeW(canonical, path) ? canonical : path);
    return 1;
}

int CReportControl::OnExportToClipboard(CVxlAction*)
{
    CReportExcelExporter exporter(GetWindow());
    m_table->Export(exporter);
    return 1;
}

// Passes the table's mouse messages on to the control's window. The position is read from the
// cursor and not from lParam, and converted to the control's client coordinates, which differ from
// the table's by its offset.
void CReportControl::OnTableMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetWindow();
    if (!window) return;
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(window, &point);
    ::SendMessageW(window, message, wParam, MAKELPARAM(point.x, point.y));
}

void RegisterReportControls(ReportProfileOf profileOf)
{
    // Each registered factory keeps its own copy of this function and of profileOf. Kind 1 makes a
    // section times report and kind 2 a channel report; kind 0 gets no generator, so its table
    // stays empty until one is set.
    const auto make = [profileOf](IControlContainer* container, int kind) -> IControl* {
        auto* control = new CReportControl();
        // This reference passes to whoever called the factory.
        control->AddRef();
        control->SetWorksheet(container);
        const IReportProfile* profile = profileOf ? profileOf(container) : nullptr;
        if (kind == 1) control->SetGenerator(new CSectionTimesReportGen(control, profile));
        if (kind == 2) control->SetGenerator(new CChanReportGen(control, profile));
        return control;
    };
    RegisterControlType(ControlFactoryGroup::Worksheet, kTimeReportTypeName,
                        [make](IControlContainer* container) { return make(container, 1); });
    RegisterControlType(ControlFactoryGroup::Worksheet, kChannelReportTypeName,
                        [make](IControlContainer* container) { return make(container, 2); });
    RegisterControlType(ControlFactoryGroup::Worksheet, kReportTypeName,
                        [make](IControlContainer* container) { return make(container, 0); });
}

void UnregisterReportControls()
{
    // Must name the same three types that RegisterReportControls registers, or a factory would
    // stay behind.
    for (const char* type : {kTimeReportTypeName, kChannelReportTypeName, kReportTypeName})
        UnregisterControlType(ControlFactoryGroup::Worksheet, type);
}
