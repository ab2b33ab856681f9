#pragma once
// The "Data" window of an analysis session: the open log files of the
// session with one range panel per data view of the analysis profile, on
// tabs. It opens log files into the session's channel profile (the opening
// runs from the message loop, after the dialog or caller returned) and
// closes them.
#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"

class CDataSource;
class CDelvarSession;
class CDSCtrlRangePanel;
class CProfileDataView;
class CRange;
class CRLDataPort;
class IControlContainer;

// Posted to the control's window: wParam kOpenListedFiles opens the list of
// paths in lParam (a std::vector<tstring>* the handler deletes).
constexpr UINT kOpenLogFilesMessage = WM_APP + 15;
constexpr WPARAM kOpenListedFiles = 1;

class CDataSelectControl {
public:
    explicit CDataSelectControl(CDelvarSession* session);
    ~CDataSelectControl();
    CDataSelectControl(const CDataSelectControl&) = delete;
    CDataSelectControl& operator=(const CDataSelectControl&) = delete;

    // The window class the control registers for itself.
    static const wchar_t* GetWindowClassName();
    bool Create(HWND parent, const RECT& bounds);
    HWND GetWindow() const { return m_window; }
    HWND GetTabs() const { return m_tabs; }
    CDelvarSession* GetSession() const { return m_session; }

    // One panel per data view of the session's profile.
    void AddProfilePanels();
    CDSCtrlRangePanel* AddPanel(const CProfileDataView* view);
    void RemovePanel(const tstring& name);
    void RemoveAllPanels();
    CDSCtrlRangePanel* FindPanel(const tstring& name) const;
    CDSCtrlRangePanel* GetPanel(int index) const;
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CDSCtrlRangePanel* GetActivePanel() const;
    void ActivatePanel(CDSCtrlRangePanel* panel);

    CRLDataPort* GetRangeListPort(int kind) const;
    CRange* GetMainRange() const;
    CRange* GetReferenceRange() const;

    // Queues the opening; the files open when the message loop delivers it.
    void OpenLogFile(const tstring& path);
    void OpenLogFiles(const std::vector<tstring>& paths);
    const std::vector<CDataSource*>& GetDataSources() const { return m_dataSources; }
    void AddDataSource(CDataSource* source);
    void RemoveDataSource(CDataSource* source);
    // Closes one open log file (removes it from the session).
    void CloseDataSource(CDataSource* source);
    void CloseAllDataSources();

    bool GetSelectFastestOnLoad() const { return m_selectFastestOnLoad; }
    void SetSelectFastestOnLoad(bool on) { m_selectFastestOnLoad = on; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnOpenLogFiles(WPARAM what, std::vector<tstring>* paths);
    void OnSize(int width, int height);
    void OnTabChanged();
    void ShowActivePanel();
    void PostOpen(std::vector<tstring>* paths);
    IControlContainer* Root() const;

    CDelvarSession* m_session;   // not owned; the owner
    HWND m_window = nullptr;
    HWND m_tabs = nullptr;       // child of m_window
    std::vector<std::unique_ptr<CDSCtrlRangePanel>> m_panels;   // tab order
    std::vector<CDataSource*> m_dataSources;   // not owned; the channel profile's; most recent first
    bool m_selectFastestOnLoad = true;
};
