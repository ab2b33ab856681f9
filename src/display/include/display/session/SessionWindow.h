#pragma once
// The session's view of its workbooks: a workbook chooser and a tab per
// worksheet of the active workbook above the canvas of the active worksheet,
// kept in step with the session, with digit-key shortcuts (Ctrl+digit picks
// a workbook, a digit a worksheet). When the session gives its colour
// schemes, the range key heads the window, with the data axis strip under
// it. Right of the canvas, behind a splitter bar, the cursor-values pane
// shows while the active worksheet asks for it; the pane keeps its width
// when the window is resized. Right clicks on the chooser and the tabs open
// the workbook and worksheet menus.
#include <memory>
#include <vector>
#include "core/notifier/Notifier.h"
#include "platform/window/WindowImpl.h"
#include "ui/controls/ActionHandler.h"

class CVxlAction;

class CRangeKey;
class CVxlPopupMenu;
class CVxlView;
class CVxlVSplitterPanel;
class CWorksheet;
class ISessionLayoutCommands;
class ISessionWorkbooks;

class CSessionWindow : public platform::WindowImpl<CSessionWindow>, public CActionHandler, public IObserver {
public:
    // Update flags.
    static constexpr int kUpdateWorkbooks = 1;
    static constexpr int kUpdateWorksheets = 2;
    static constexpr int kUpdateShown = 4;

    // Commands of the workbook and worksheet menus.
    static constexpr int kCmdNewWorkbook = 13540;   // the profile's
    static constexpr int kCmdRenameWorkbook = 13541;
    static constexpr int kCmdDeleteWorkbook = 13542;
    static constexpr int kCmdNewWorksheet = 13545;
    static constexpr int kCmdRenameWorksheet = 13546;
    static constexpr int kCmdDeleteWorksheet = 13547;
    static constexpr int kCmdLayoutEditor = 13548;  // the profile's

    explicit CSessionWindow(ISessionWorkbooks* session);
    ~CSessionWindow() override;

    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info{L"VxlSessionWindow"};
        info.background = COLOR_BTNFACE + 1;
        return info;
    }
    HWND CreateView(HWND parent, const RECT& rect);
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    void Update();
    void AddUpdateFlags(int flags) { m_updateFlags |= flags; }
    void SetFocus();
    // Lets go of the canvases and the shown worksheet before one may go
    // (the next update shows the active worksheet again).
    void ReleaseShown();

    // Who carries out the workbook and worksheet commands; none disables
    // them. Not owned.
    void SetLayoutCommands(ISessionLayoutCommands* commands) { m_commands = commands; }
    // The cursor-values window goes into the right pane (none takes it
    // out; the window is not owned and is handed back hidden, parentless).
    void SetCursorValuesWindow(HWND window);
    HWND GetCursorValuesPane() const;
    HWND GetCanvasPane() const;
    // Both panes, or only the canvas.
    void ShowCursorValues(bool show);
    bool IsCursorValuesShown() const { return m_valuesShown; }
    // The position kept with the session: the cursor-values pane's width
    // (the splitter's width less bar, bar edge and bar offset). Setting it
    // takes effect at the next layout, also before the window exists.
    int GetSplitterPos() const;
    void SetSplitterPos(int width);
    CVxlVSplitterPanel* GetSplitter() const { return m_splitter; }
    // The data axis strip under the range key: a window of the session's
    // (not owned) and its height; none leaves the strip out.
    void SetDataAxisWindow(HWND window, int height);

    // The context menus as they show at a screen point over the chooser or
    // the tabs: built on first use, their entries enabled for the moment.
    CVxlPopupMenu* PrepareWorkbookMenu();
    CVxlPopupMenu* PrepareWorksheetMenu(POINT screen);
    HWND GetToolTip() const { return m_toolTip; }

    // CActionHandler
    bool TranslateAccelerator(MSG* message) override;
    IActionHandler* GetParentHandler() override;
    HWND GetAcceleratorWindow() override;
    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

    HWND GetChooser() const { return m_chooser; }
    HWND GetTabs() const { return m_tabs; }
    // The strip of ranges on screen; null when the session gave no schemes.
    CRangeKey* GetRangeKey() const { return m_rangeKey.get(); }
    CWorksheet* GetCurrentWorksheet() const { return m_current; }

private:
    void BuildSplitter();
    void Layout();
    // Takes every canvas and tab out (the next update puts them back).
    void ClearPanels();
    void OnContextMenu(HWND source, POINT screen);
    void ShowMenu(CVxlPopupMenu* menu, POINT screen);
    // An item bound to an action of this window or, when it has none of
    // that id, of the profile's; none when neither has it.
    void AddMenuItem(CVxlPopupMenu* menu, int commandId, bool separatorAfter);
    void SetEnabled(int commandId, bool enabled);
    // The chooser's "Workbook" tool: added once, as the window is made.
    void AddChooserToolTip();
    int OnRenameWorkbook(CVxlAction*);
    int OnDeleteWorkbook(CVxlAction*);
    int OnNewWorksheet(CVxlAction*);
    int OnRenameWorksheet(CVxlAction*);
    int OnDeleteWorksheet(CVxlAction*);
    int OnRangeKeyItem(INT_PTR key, INT_PTR item, INT_PTR);
    // The range key's height; 0 while it has no window.
    int RangeKeyHeight() const;
    // The top of the chooser and the tabs: below the range key.
    int StripTop() const;
    void OnChooserChanged();
    void OnTabSelected();
    static tstring NumberedText(int number, const tstring& name);

    ISessionWorkbooks* m_session;   // not owned
    int m_updateFlags = kUpdateWorkbooks;
    bool m_updating = false;
    HWND m_chooser = nullptr;   // child windows, destroyed with this one
    HWND m_tabs = nullptr;
    std::vector<CWorksheet*> m_shownSheets;   // the tabs' worksheets, in tab order
    CWorksheet* m_current = nullptr;          // not owned
    ISubject* m_subject = nullptr;            // not owned
    std::unique_ptr<CRangeKey> m_rangeKey;
    ISessionLayoutCommands* m_commands = nullptr;   // not owned
    CVxlVSplitterPanel* m_splitter = nullptr;       // owned, with its panes
    CVxlView* m_canvasPane = nullptr;               // the splitter's
    CVxlView* m_valuesPane = nullptr;               // the splitter's
    HWND m_valuesWindow = nullptr;                  // not owned
    bool m_valuesShown = true;
    HWND m_dataAxis = nullptr;                      // not owned
    int m_dataAxisHeight = 0;
    HWND m_toolTip = nullptr;                       // owned
    std::unique_ptr<CVxlPopupMenu> m_workbookMenu;
    std::unique_ptr<CVxlPopupMenu> m_worksheetMenu;
};
