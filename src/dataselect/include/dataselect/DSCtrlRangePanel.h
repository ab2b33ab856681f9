#pragma once
// One page of the data-select control: the rows of every open log file for
// one data view of the analysis profile, shown in a list, and the Main,
// Reference and Overlay selections with their data ports.
#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "dataselect/DSCtrlDataPort.h"
#include "display/controls/Control.h"
#include "display/ports/DataPort.h"

class CDataSelectControl;
class CDataSource;
class CDSCtrlRow;
class CDSCtrlSelectionRow;
class CProfileDataView;
class CRange;

// Columns of the panel's list.
enum DSCtrlListColumn : int { kNameColumn = 0, kTimeColumn = 1, kPortColumn = 2 };

class CDSCtrlRangePanel {
public:
    CDSCtrlRangePanel(CDataSelectControl* control, const CProfileDataView* view);
    ~CDSCtrlRangePanel();
    CDSCtrlRangePanel(const CDSCtrlRangePanel&) = delete;
    CDSCtrlRangePanel& operator=(const CDSCtrlRangePanel&) = delete;

    bool Create(HWND parent);
    HWND GetWindow() const { return m_window; }
    HWND GetListView() const { return m_list; }
    const tstring& GetName() const { return m_name; }
    IDataPortSource* GetPortSource() { return &m_source; }
    // The component registered under the panel's name in the session's
    // control container, through which worksheet components bind to the
    // panel's ports.
    IControl* GetControl() const { return m_component; }
    CDSCtrlDataPort* GetDataPort(int kind) const;

    void AddOrRemoveLogFile(CDataSource* source, bool add);
    const std::vector<CDSCtrlSelectionRow*>& GetSelectionRows() const { return m_rows; }
    CDSCtrlSelectionRow* FindSelectionRowByPath(const tstring& path) const;
    CDSCtrlSelectionRow* FindSelectionRow(CDataSource* source) const;
    // A log-file row heard that the rules rebuilt its range group.
    void OnRangeGroupChanged(CDSCtrlSelectionRow* row);
    void OnPortRangeChanged(CDSCtrlDataPort* port);

    void SelectMainRange(CRange* range);
    void SelectNextRange() { SelectAdjacentRange(false); }
    void SelectPreviousRange() { SelectAdjacentRange(true); }
    // The shortest range of the row, or of every row without one.
    void SelectFastest(CDSCtrlSelectionRow* row);
    void Activate();
    // The range of the list's selected item goes into one of the selections.
    void SelectFromList(int kind);
    CDSCtrlRow* GetListRow(int item) const;

private:
    class CPortSource : public CDataPortSource {
    public:
        IControl* GetOwner() override { return m_owner; }
        IControl* m_owner = nullptr;   // not owned
    };
    class CPanelComponent : public CControl {
    public:
        explicit CPanelComponent(CDSCtrlRangePanel* panel) : m_panel(panel) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        const char* GetTypeName() override { return "Vexlo.DataSelect"; }
        tstring GetTypeDisplayName() override { return L"Data"; }
        tstring GetDefaultNameFormat() override { return L"Data [%i]"; }
        CDSCtrlRangePanel* m_panel;   // not owned; cleared when the panel goes
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(NMHDR* header);
    void OnSize(int width, int height);
    void RecalcAll();
    void RefreshList();
    void AddListRows(CDSCtrlRow* row, int depth);
    void SelectFirstRange(CDSCtrlSelectionRow* row);
    void SelectAdjacentRange(bool backward);
    bool HasProfileFlag(DWORD flag) const;

    CDataSelectControl* m_control;     // not owned; the owner
    const CProfileDataView* m_view;    // not owned; the profile's
    tstring m_name;
    HWND m_window = nullptr;
    HWND m_list = nullptr;             // child of m_window
    CPortSource m_source;
    CPanelComponent* m_component = nullptr;   // one reference held
    std::vector<std::unique_ptr<CDSCtrlDataPort>> m_ports;   // Main, Reference, Overlay
    std::vector<CDSCtrlSelectionRow*> m_rows;                // owned; the most recently added first
    std::vector<CDSCtrlRow*> m_listRows;                     // not owned; one per list item
};
