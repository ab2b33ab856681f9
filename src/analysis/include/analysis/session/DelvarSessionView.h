#pragma once
// The analysis session's main view, shown by the host as its frame's client
// view: a framework view filled by the session window (workbook chooser,
// worksheet tabs and the canvas of the active worksheet).

#include <memory>

#include "ui/controls/VxlView.h"

class CSessionWindow;
class ISessionWorkbooks;

class CDelvarSessionView final : public CVxlView {
public:
    explicit CDelvarSessionView(ISessionWorkbooks* workbooks);
    ~CDelvarSessionView() override;

    HWND SetFocus() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Null while the view has no window.
    CSessionWindow* GetSessionWindow() const { return m_window.get(); }

private:
    void FitSessionWindow();

    ISessionWorkbooks* m_workbooks;   // not owned: the session's
    std::unique_ptr<CSessionWindow> m_window;
};
