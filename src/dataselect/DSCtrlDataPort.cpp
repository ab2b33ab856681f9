#include "dataselect/DSCtrlDataPort.h"

#include <algorithm>

#include "core/notifier/ObserverEvents.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "display/ports/DataPort.h"
#include "markers/rules/RangeRule.h"

CDSCtrlDataPort::CDSCtrlDataPort(CDSCtrlRangePanel* panel, CDataPortSource* source, const char* name, int kind)
    : m_panel(panel), m_source(source), m_name(name), m_kind(kind)
{
    m_allPort = std::make_unique<CRLDataPort>((m_name + ".All").c_str());
    m_selectionPort = std::make_unique<CRLDataPort>(m_name.c_str());
    BindHooks(m_allPort.get());
    BindHooks(m_selectionPort.get());
    if (m_source) {
        m_source->AddPort(m_allPort.get());
        m_source->AddPort(m_selectionPort.get());
    }
}

CDSCtrlDataPort::~CDSCtrlDataPort()
{
    Unsubscribe();
    if (m_source) {
        m_source->RemovePort(m_allPort.get());
        m_source->RemovePort(m_selectionPort.get());
    }
}

void CDSCtrlDataPort::BindHooks(CRLDataPort* port)
{
    CDSCtrlRangePanel* panel = m_panel;
    port->m_selectNext = [panel](int, void*) { panel->SelectNextRange(); };
    port->m_selectPrevious = [panel](int, void*) { panel->SelectPreviousRange(); };
    port->m_reselect = [panel](int, void*) { panel->SelectFastest(nullptr); };
    port->m_activate = [panel](int, void*) { panel->Activate(); };
    port->m_getFirst = [this](int, void* out) {
        if (out) *static_cast<CRange**>(out) = m_selection.GetFirst();
    };
    port->m_select = [panel](int, void* range) { panel->SelectMainRange(static_cast<CRange*>(range)); };
}

// Both lists are watched: the ports hand out pointers into them.
void CDSCtrlDataPort::Unsubscribe()
{
    for (CRange* range : m_selection) range->Unsubscribe(this, kNotifyDestroyed);
    for (CRange* range : m_allRanges) range->Unsubscribe(this, kNotifyDestroyed);
}

void CDSCtrlDataPort::Subscribe()
{
    for (CRange* range : m_selection) range->Subscribe(this, kNotifyDestroyed);
    for (CRange* range : m_allRanges) range->Subscribe(this, kNotifyDestroyed);
}

void CDSCtrlDataPort::Forget(const tstring& key, const tstring& name)
{
    auto found = m_saved.find(key);
    if (found == m_saved.end()) return;
    auto& names = found->second;
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    if (names.empty()) m_saved.erase(found);
}

void CDSCtrlDataPort::Select(CDSCtrlSelectionRow* row, CRange* range, bool notify, bool force)
{
    if (!row || !range) return;
    const tstring key = row->GetPath();
    Unsubscribe();
    switch (m_kind) {
    case kMainPort:
        m_selection.Clear();
        m_saved.clear();
        m_selection.Add(range);
        m_saved[key].push_back(range->GetDisplayName());
        break;
    case kReferencePort: {
        const bool was = Contains(range);
        m_selection.Clear();
        m_saved.clear();
        if (!was || force) {
            m_selection.Add(range);
            m_saved[key].push_back(range->GetDisplayName());
        }
        break;
    }
    default:
        if (!Contains(range)) {
            m_selection.Add(range);
            m_saved[key].push_back(range->GetDisplayName());
        } else if (!force) {
            m_selection.Remove(range);
            Forget(key, range->GetDisplayName());
        }
        break;
    }
    Subscribe();
    if (notify) Changed();
}

void CDSCtrlDataPort::RemoveRange(CDSCtrlSelectionRow* row, CRange* range, bool notify)
{
    if (!row || !range) return;
    Unsubscribe();
    m_selection.Remove(range);
    Forget(row->GetPath(), range->GetDisplayName());
    Subscribe();
    if (notify) Changed();
}

void CDSCtrlDataPort::RemoveRanges(CDSCtrlSelectionRow* row, const std::vector<CRange*>& ranges, bool notify)
{
    for (CRange* range : ranges) RemoveRange(row, range, false);
    if (notify) Changed();
}

void CDSCtrlDataPort::Changed()
{
    RebuildAll();
    Notify();
    if (m_panel) m_panel->OnPortRangeChanged(this);
}

void CDSCtrlDataPort::RebuildAll()
{
    Unsubscribe();
    m_allRanges.Clear();
    if (m_kind == kMainPort)
        for (CRange* range : m_selection)
            if (CRangeGroup* group = range->GetRangeGroup())
                for (CRange* member : group->GetRanges()) m_allRanges.Add(member);
    Subscribe();
}

void CDSCtrlDataPort::Reselect()
{
    Unsubscribe();
    m_selection.Clear();
    m_allRanges.Clear();
    std::map<tstring, std::vector<tstring>> saved;
    saved.swap(m_saved);
    for (const auto& [key, names] : saved) {
        CDSCtrlSelectionRow* row = m_panel ? m_panel->FindSelectionRowByPath(key) : nullptr;
        if (!row) continue;
        std::vector<CRange*> ranges;
        row->CollectRanges(ranges);
        for (const tstring& name : names)
            if (CRange* range = FindRangeByDisplayName(ranges, name)) Select(row, range, false, false);
        if (m_kind == kMainPort && m_selection.IsEmpty()) {
            CRange* shortest = nullptr;
            for (CRange* range : ranges)
                if (range->IsEnabled() && (!shortest || range->GetDuration() < shortest->GetDuration()))
                    shortest = range;
            if (shortest) Select(row, shortest, false, false);
        }
    }
    RebuildAll();
}

void CDSCtrlDataPort::Notify()
{
    m_allPort->SetValue(m_source, &m_allRanges);
    m_selectionPort->SetValue(m_source, &m_selection);
}

void CDSCtrlDataPort::NotifyChanged(int flags)
{
    m_allPort->Notify(m_source, flags | kEventItemAdded);
    m_selectionPort->Notify(m_source, flags | kEventItemAdded);
}

void CDSCtrlDataPort::OnNotify(ISubject* subject, DWORD events)
{
    if (!events) return;
    for (CRangeList* list : {&m_selection, &m_allRanges})
        for (CRange* range : *list)
            if (static_cast<ISubject*>(range) == subject) {
                range->Unsubscribe(this, kNotifyDestroyed);
                list->Remove(range);
                break;
            }
}
