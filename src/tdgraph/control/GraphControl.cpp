/*
 * Connects a graph control to its data through four port references: main, reference and overlay
 * range lists, and a single zoom range. The range getters resolve a reference to its port at the
 * time of the call, check the port type and return null when nothing fits. Setters compare first,
 * then store, raise update flags where the data is affected and invalidate the control. Modes and
 * saved chunks go through the same setters, so loaded values have the same effects as a user's
 * changes.
 */
#include "tdgraph/control/GraphControl.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "markers/profile/ProfileDataView.h"
#include "platform/gdi/MnemonicText.h"
#include "ui/actions/ActionList.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/actions/VxlAction.h"

CGraphControl::CGraphControl(bool hasColorLegend) : m_hasColorLegend(hasColorLegend)
{
    // The base class's list takes ownership; the members are plain pointers into it and are valid
    // until Terminate.
    m_main = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Main", kRangeListPort));
    m_reference = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Reference", kRangeListPort));
    m_overlay = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Overlay", kRangeListPort));
    m_zoom = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Zoom", kRangePort));
}

CGraphControl::~CGraphControl() = default;

HRESULT STDMETHODCALLTYPE CGraphControl::QueryInterface(REFIID iid, void** out)
{
    // The port source is a member of the control, so the new reference is counted on the control
    // itself, which keeps both alive.
    if (out && IsEqualIID(iid, IID_IDataPortSource)) {
        *out = static_cast<IDataPortSource*>(&m_source);
        AddRef();
        return S_OK;
    }
    return CCustomControl::QueryInterface(iid, out);
}

void CGraphControl::Initialise()
{
    CCustomControl::Initialise();
    CActionList* actions = GetActions();
    struct Row {
        int id;
        BYTE style;
        int key;
        int modifiers;
        int (CGraphControl::*handler)(CVxlAction*);
    };
    // The legend keys are plain letters; the colour-band ones Alt+PgUp/PgDn.
    const Row rows[] = {
        {tdgraph::kCmdShowDataLegend, 1, 'l', 0, &CGraphControl::OnToggleDataLegend},
        {tdgraph::kCmdShowColorLegend, 1, 'k', 0, &CGraphControl::OnToggleColorLegend},
        {tdgraph::kCmdShowAllColorBands, 0, VK_PRIOR, CVxlAction::kVirtualKey | CVxlAction::kAlt,
         &CGraphControl::OnShowAllColorBands},
        {tdgraph::kCmdHideAllColorBands, 0, VK_NEXT, CVxlAction::kVirtualKey | CVxlAction::kAlt,
         &CGraphControl::OnHideAllColorBands},
    };
    for (const Row& row : rows) {
        // A graph built without a colour legend gets only the data legend command, and the keys of
        // the other three stay unassigned.
        if (row.id != tdgraph::kCmdShowDataLegend && !m_hasColorLegend) continue;
        // An id already in the list keeps its action, key and handler, so running this again adds
        // no duplicates.
        if (actions->FindAction(row.id)) continue;
        CVxlAction* action = actions->AddAction(row.id, -1, row.style);
        action->SetKey(row.key);
        action->SetModifiers(row.modifiers);
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
    // The actions exist only from here on, so their check marks are brought in line with the flags
    // once by hand; later changes go through the setters.
    CheckAction(tdgraph::kCmdShowDataLegend, m_showDataLegend);
    CheckAction(tdgraph::kCmdShowColorLegend, m_showColorLegend);
    CProfileComponentClass* modes = GetComponentClass();
    // Setting the id also applies the mode, since SetModeId calls ApplyMode when the id changes.
    if (CProfileComponentClass::CMode* mode = modes ? modes->GetDefaultMode() : nullptr) SetModeId(mode->GetModeId());
}

// Finds the set of modes that fits this control's type and the worksheet's data source. Null is a
// normal result, and the callers then leave the settings alone.
CProfileComponentClass* CGraphControl::GetComponentClass() const
{
    IControlSession* session = GetWorksheetSession();
    // The worksheet is used only once a session has been found through it. The const_cast below is
    // there because GetTypeName is not a const method.
    if (!session) return nullptr;
    return session->FindComponentClass(m_worksheet->GetDataSourceName(), const_cast<CGraphControl*>(this)->GetTypeName());
}

IChunkReader* CGraphControl::GetCurrentMode() const
{
    CProfileComponentClass* modes = GetComponentClass();
    return modes ? modes->FindMode(m_modeId.c_str()) : nullptr;
}

void CGraphControl::ApplyMode(bool useDefault)
{
    CProfileComponentClass* modes = GetComponentClass();
    if (!modes) return;
    // The id and useDefault together select the mode; when none is found, the present settings
    // stay and nothing is redrawn.
    CProfileComponentClass::CMode* mode = modes->ResolveMode(m_modeId, useDefault);
    if (!mode) return;
    ApplyModeSettings(mode);
    Invalidate();
}

void CGraphControl::SetModeId(const std::string& id)
{
    // Setting the same id again does not reapply the mode, so settings the user has changed since
    // then survive.
    if (id == m_modeId) return;
    m_modeId = id;
    ApplyMode(false);
}

void CGraphControl::UseContainerDataSource()
{
    CCustomControl::UseContainerDataSource();
    // The mode classes are looked up by data source name, so the base class has to switch the
    // source before a mode is resolved.
    ApplyMode(true);
    Invalidate();
}

void CGraphControl::CheckAction(int id, bool checked)
{
    CActionList* actions = GetActions();
    // A missing list or action is ignored, so the setters that call this also work before
    // Initialise has added the actions.
    if (CVxlAction* action = actions ? actions->FindAction(id) : nullptr) action->SetChecked(checked);
}

int CGraphControl::OnToggleDataLegend(CVxlAction*)
{
    // The setter updates the check mark too, so menu, key and flag can't drift apart.
    SetShowDataLegend(!m_showDataLegend);
    Invalidate();
    return 1;
}

int CGraphControl::OnToggleColorLegend(CVxlAction*)
{
    SetShowColorLegend(!m_showColorLegend);
    Invalidate();
    return 1;
}

int CGraphControl::OnShowAllColorBands(CVxlAction*)
{
    ShowAllColorBands();
    return 1;
}

int CGraphControl::OnHideAllColorBands(CVxlAction*)
{
    HideAllColorBands();
    return 1;
}

void CGraphControl::Terminate()
{
    CCustomControl::Terminate();
    // The base deleted the references with its list.
    m_main = m_reference = m_overlay = m_zoom = nullptr;
}

void CGraphControl::SetName(const tstring& name)
{
    CCustomControl::SetName(name);
    // Ports are told after the base class has stored the name, so a listener that asks for it gets
    // the new one.
    m_source.NotifyPorts(kPortNamesChanged);
}

bool CGraphControl::SetDataSourceName(const tstring& name)
{
    // The base class's result only decides whether the data is marked for reloading; the caller
    // gets true either way.
    if (CCustomControl::SetDataSourceName(name)) {
        AddUpdateFlags(tdgraph::kUpdateMainData | tdgraph::kUpdateReferenceData);
        Invalidate();
    }
    return true;
}

void CGraphControl::OnSingleColorForMainChanged()
{
    CCustomControl::OnSingleColorForMainChanged();
    AddUpdateFlags(tdgraph::kUpdateMainData);
    Invalidate();
}

void CGraphControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CCustomControl::OnDataPortChanged(sender, port, flags);
    // Other port changes are left to the base class. A destroyed port has to be released here,
    // because a reference that kept it would point at a dead object.
    if (!(flags & kPortDestroyed) || !port) return;
    // The loop does not stop at the first match, since several references may be bound to the same
    // port.
    for (CDataPortRef* reference : {m_main, m_reference, m_overlay, m_zoom}) {
        if (reference && reference->GetPort() == port) reference->Disconnect(this);
    }
}

void CGraphControl::CopyDataPortRefs(const CGraphControl& other)
{
    const std::pair<CDataPortRef*, CDataPortRef*> pairs[] = {
        {m_main, other.m_main}, {m_reference, other.m_reference}, {m_overlay, other.m_overlay}, {m_zoom, other.m_zoom}};
    // A reference already bound keeps its port (and its place among the
    // port's observers).
    for (auto [own, theirs] : pairs) {
        if (own && theirs && !own->GetPort()) own->CopyFrom(*theirs);
    }
}

CRangeList* CGraphControl::RangesOf(CDataPortRef* reference)
{
    CDataPort* port = reference ? reference->GetPort() : nullptr;
    // The type check must come before the static_cast, which does no check of its own.
    if (!port || port->GetPortType() != kRangeListPort) return nullptr;
    CRangeList* list = nullptr;
    static_cast<CRLDataPort*>(port)->GetValue(&list);
    return list;
}

CRange* CGraphControl::GetMainRange()
{
    CRangeList* list = GetMainRanges();
    return list ? list->GetFirst() : nullptr;
}

CRange* CGraphControl::GetReferenceRange()
{
    CRangeList* list = GetReferenceRanges();
    return list ? list->GetFirst() : nullptr;
}

// Unlike GetMainRange, this asks the port for its current range first and takes the head of the
// list only when the port names none.
CRange* CGraphControl::GetCurrentMainRange() const
{
    CDataPort* port = m_main ? m_main->GetPort() : nullptr;
    if (!port || port->GetPortType() != kRangeListPort) return nullptr;
    auto* rl = static_cast<CRLDataPort*>(port);
    CRange* current = nullptr;
    rl->GetFirstRange(&current);
    if (current) return current;
    // A provider without a current-range hook: the first of its list.
    CRangeList* list = RangesOf(m_main);
    return list ? list->GetFirst() : nullptr;
}

CRange* CGraphControl::GetZoomRange() const
{
    CDataPort* port = m_zoom ? m_zoom->GetPort() : nullptr;
    if (!port || port->GetPortType() != kRangePort) return nullptr;
    CRange* range = nullptr;
    static_cast<CRangeDataPort*>(port)->GetValue(&range);
    // A range whose start marker is missing or has no parent counts as no zoom, so callers never
    // receive one in that state.
    if (!range || !range->GetStartMarker() || !range->GetStartMarker()->GetParent()) return nullptr;
    return range;
}

CDataLayer* CGraphControl::GetMainDataLayer() const
{
    CRange* range = GetCurrentMainRange();
    return range ? range->GetDataLayer() : nullptr;
}

// Puts the overlays ahead of what the caller's list already holds, then the reference ahead of
// them. Overlays A, B and R with R as the reference give R, A, B.
bool CGraphControl::GetOverlayAndReferenceRanges(CRangeList& list)
{
    if (CRangeList* overlays = GetOverlayRanges()) list.insert(list.begin(), overlays->begin(), overlays->end());
    if (CRange* reference = GetReferenceRange()) {
        // Removed before it is put at the front, so a reference that is also an overlay isn't left
        // behind at its old place.
        list.Remove(reference);
        list.insert(list.begin(), reference);
    }
    return !list.empty();
}

// Collects the ranges around the current one from its group. The result says whether the list
// holds anything at all, including entries the caller had put in before.
bool CGraphControl::GetExtentRanges(CRangeList& list) const
{
    CRange* current = GetCurrentMainRange();
    CRangeGroup* group = current ? current->GetRangeGroup() : nullptr;
    if (!group) return !list.empty();
    const std::vector<CRange*>& ranges = group->GetRanges();
    // A negative extent means the whole group, in the group's order.
    if (m_dataExtent < 0) {
        list.insert(list.begin(), ranges.begin(), ranges.end());
        return !list.empty();
    }
    int index = -1;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i] == current) index = static_cast<int>(i);
    }
    // A current range that its own group doesn't list has no neighbours to count from, so nothing
    // is added.
    if (index < 0) return !list.empty();
    list.push_back(current);
    // Grows outwards on both sides while keeping the group's order. With extent 2 and the current
    // range at index 1 of 5, step 1 adds 0 in front and 2 behind, step 2 finds nothing at -1 and
    // adds 3, which gives 0, 1, 2, 3.
    for (int step = 1; step <= m_dataExtent; ++step) {
        if (index - step >= 0) list.insert(list.begin(), ranges[index - step]);
        if (index + step < static_cast<int>(ranges.size())) list.push_back(ranges[index + step]);
    }
    return !list.empty();
}

void CGraphControl::SetLinkZoom(bool link)
{
    if (link == GetLinkZoom()) return;
    SetGraphFlag(kLinkZoom, link);
    AddUpdateFlags(tdgraph::kUpdateMainData);
    Invalidate();
}

void CGraphControl::SetDataExtent(int extent)
{
    if (extent == m_dataExtent) return;
    m_dataExtent = extent;
    AddUpdateFlags(tdgraph::kUpdateMainData);
    // The extent also decides the overlays: -1 switches them off, other values switch them on. A
    // caller that wants a different overlay setting has to make it after this call.
    SetEnableOverlays(extent != -1);
    Invalidate();
}

void CGraphControl::SetShowDataLegend(bool show)
{
    if (show == m_showDataLegend) return;
    m_showDataLegend = show;
    CheckAction(tdgraph::kCmdShowDataLegend, show);
    AddUpdateFlags(0x1000000);   // the key is part of the picture
    Invalidate();
}

void CGraphControl::SetShowColorLegend(bool show)
{
    if (show == m_showColorLegend) return;
    m_showColorLegend = show;
    CheckAction(tdgraph::kCmdShowColorLegend, show);
    Invalidate();
}

CRangeKeyItem* CGraphControl::GetRangeKeyItem(CDataPortRef* reference, CRange* range) const
{
    CDataPort* port = reference ? reference->GetPort() : nullptr;
    if (!port || port->GetPortType() != kRangeListPort) return nullptr;
    CRangeKeyItem* item = nullptr;
    static_cast<CRLDataPort*>(port)->GetRangeKeyItem(range, &item);
    return item;
}

// When both lists know the range, the reference list's item wins over the overlay list's.
CRangeKeyItem* CGraphControl::GetComparedRangeKeyItem(CRange* range) const
{
    if (CRangeKeyItem* item = GetRangeKeyItem(m_reference, range)) return item;
    return GetRangeKeyItem(m_overlay, range);
}

bool CGraphControl::ApplyModeSettings(IChunkReader* mode)
{
    // These are the values handed to the setters wherever a read leaves its variable alone.
    int extent = -1;
    bool linkZoom = false, overlays = true, legend = true;
    mode->ReadInt("DataExtent", extent);
    mode->ReadBool("LinkZoom", linkZoom);
    mode->ReadBool("EnableOverlays", overlays);
    mode->ReadBool("ShowDataLegend", legend);
    SetDataExtent(extent);
    SetLinkZoom(linkZoom);
    // Must follow SetDataExtent, which sets the overlays from the extent whenever it changes. In
    // the other order an extent of -1 could undo the mode's own choice.
    SetEnableOverlays(overlays ? 1 : 0);
    SetShowDataLegend(legend);
    return true;
}

bool CGraphControl::Load(IChunkReader* reader)
{
    if (!CCustomControl::Load(reader)) return false;
    // Kept as the base class loaded it and put back at the end, so a change the setters below make
    // to the caption doesn't last.
    const tstring caption = GetCaption();
    tstring linkTo;
    if (reader->ReadTString("LinkTo", linkTo, true)) SetDataSourceName(linkTo);
    bool value = false;
    // Each setting is applied only when its entry was read, so a chunk without it leaves the
    // present value in force.
    if (reader->ReadBool("LinkZoom", value)) SetLinkZoom(value);
    if (reader->ReadBool("ShowDataLegend", value)) SetShowDataLegend(value);
    if (reader->ReadBool("ShowColorLegend", value)) SetShowColorLegend(value);
    int extent = 0;
    if (reader->ReadInt("DataExtent", extent)) SetDataExtent(extent);
    SetCaption(caption);
    return true;
}

void CGraphControl::Save(IChunkWriter* writer)
{
    CCustomControl::Save(writer);
    // After Terminate there is no main reference, and an empty name is written in its place.
    writer->WriteTString("LinkTo", m_main ? m_main->GetSourceName() : tstring());
    writer->WriteBool("LinkZoom", GetLinkZoom());
    writer->WriteStringA("ModeId", m_modeId.c_str());
    writer->WriteBool("ShowDataLegend", m_showDataLegend);
    // Written only by graphs that have a colour legend, so the others don't carry a setting that
    // means nothing to them.
    if (m_hasColorLegend) writer->WriteBool("ShowColorLegend", m_showColorLegend);
    writer->WriteInt("DataExtent", m_dataExtent);
}

// Builds the menu text from the channel's title and sample rate: a title of Speed at 100 gives
// "@Speed (100.000 Hz)", and a rate of zero or less gives "@Speed (ASYNC)". Without data for the
// range only "@Speed" remains, and a null channel gives an empty text.
tstring FormatChannelMenuText(CChannel* channel, CRange* range)
{
    tstring text;
    if (!channel) return text;
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    text.Format(L"@%s", descriptor ? descriptor->GetTitle(false).c_str() : L"");
    IDataArray* array = nullptr;
    if (channel->GetDataArray(range, &array) < 0 || !array) return text;
    const double rate = array->GetRate();
    // The rate is copied out first, so the reference can be given back here and the branches below
    // have nothing to release.
    array->Release();
    tstring withRate;
    if (rate > 0)
        withRate.Format(L"%s (%.3f Hz)", text.c_str(), rate);
    else
        withRate.Format(L"%s (ASYNC)", text.c_str());
    return withRate;
}

void FormatChannelMenuText(CChannel* channel, CRange* range, CVxlMenuItem* item)
{
    IVxlAction* action = item ? item->GetAction() : nullptr;
    // An item without an action has no label to set and is left as it is.
    if (action) action->SetLabel(platform::LiteralMnemonicText(FormatChannelMenuText(channel, range)).c_str());
}
