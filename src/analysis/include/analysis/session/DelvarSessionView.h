#pragma once
// The analysis session's main view, shown by the host as its frame's client
// view: a framework view filled by the session window (workbook chooser,
// worksheet tabs, the canvas of the active worksheet and the cursor-values
// pane). It brings the profile's dock windows with it, merges the profile's
// menus while the session is active, gives the window the session's
// workbook and worksheet commands, and keeps the dock windows' state and
// the cursor-values pane's width ("AbsSplitterPos") in the session file.

#include <memory>

#include "ui/controls/VxlView.h"

class CDataAxis;
class CDelvarProfile;
class CSessionLayoutCommands;
class CSessionWindow;
class IChunkReader;
class IChunkWriter;
class ISessionWorkbooks;

class CDelvarSessionView final : public CVxlView {
public:
    // Makes the profile's tool windows and dock windows.
    CDelvarSessionView(ISessionWorkbooks* workbooks, CDelvarProfile* profile);
    ~CDelvarSessionView() override;

    HWND SetFocus() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // The profile's menus into the host's frame and its dock windows back,
    // and out again.
    void Activate();
    void Deactivate();
    // The state kept in the session's "Analysis" chunk: the splitter's
    // position, the tool windows and the dock windows.
    void Load(IChunkReader* reader);
    void Save(IChunkWriter* writer);

    // Null while the view has no window.
    CSessionWindow* GetSessionWindow() const { return m_window.get(); }

private:
    void FitSessionWindow();

    ISessionWorkbooks* m_workbooks;   // not owned: the session's
    CDelvarProfile* m_profile;        // not owned: the session's, outlives the view
    std::unique_ptr<CSessionLayoutCommands> m_commands;
    std::unique_ptr<CSessionWindow> m_window;
    std::unique_ptr<CDataAxis> m_dataAxis;
    // Read before the window exists; the window's own once it does.
    int m_splitterPos = -1;
    bool m_activated = false;
};
