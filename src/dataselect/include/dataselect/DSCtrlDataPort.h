#pragma once
// One selection of a range panel (Main, Reference or Overlay) and the two
// range-list ports that publish it: "<name>.All" (every range of the main
// range's group) and "<name>" (the selection itself). The selection observes
// its ranges and forgets one that is destroyed; it is remembered by log-file
// path and range display name, so a rebuild of the ranges brings it back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "data/markers/RangeList.h"

class CDSCtrlRangePanel;
class CDSCtrlSelectionRow;
class CDataPortSource;
class CRange;
class CRLDataPort;

enum DSCtrlPortKind : int { kMainPort = 0, kReferencePort = 1, kOverlayPort = 2 };

class CDSCtrlDataPort : public IObserver {
public:
    CDSCtrlDataPort(CDSCtrlRangePanel* panel, CDataPortSource* source, const char* name, int kind);
    ~CDSCtrlDataPort();
    CDSCtrlDataPort(const CDSCtrlDataPort&) = delete;
    CDSCtrlDataPort& operator=(const CDSCtrlDataPort&) = delete;

    const std::string& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    CRLDataPort* GetRangeListPort() const { return m_selectionPort.get(); }
    CRLDataPort* GetAllRangesPort() const { return m_allPort.get(); }
    const CRangeList& GetSelection() const { return m_selection; }
    const CRangeList& GetAllRanges() const { return m_allRanges; }
    CRange* GetFirstRange() const { return m_selection.GetFirst(); }

    void SelectRange(CDSCtrlSelectionRow* row, CRange* range, bool notify) { Select(row, range, notify, false); }
    void ForceSelectRange(CDSCtrlSelectionRow* row, CRange* range, bool notify) { Select(row, range, notify, true); }
    void RemoveRange(CDSCtrlSelectionRow* row, CRange* range, bool notify);
    void RemoveRanges(CDSCtrlSelectionRow* row, const std::vector<CRange*>& ranges, bool notify);
    bool Contains(CRange* range) const { return m_selection.Contains(range); }
    // Rebuilds the selection from the remembered names after the panel
    // rebuilt its rows. The ports are written by the caller.
    void Reselect();
    void Notify();
    void NotifyChanged(int flags);

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    void Select(CDSCtrlSelectionRow* row, CRange* range, bool notify, bool force);
    void Unsubscribe();
    void Subscribe();
    void RebuildAll();
    void Changed();
    void Forget(const tstring& key, const tstring& name);
    void BindHooks(CRLDataPort* port);

    CDSCtrlRangePanel* m_panel;   // not owned; the owner
    CDataPortSource* m_source;    // not owned; the panel's
    std::string m_name;
    int m_kind;
    std::unique_ptr<CRLDataPort> m_allPort;
    std::unique_ptr<CRLDataPort> m_selectionPort;
    CRangeList m_allRanges;
    CRangeList m_selection;                                // observed
    std::map<tstring, std::vector<tstring>> m_saved;       // log path -> display names
};
