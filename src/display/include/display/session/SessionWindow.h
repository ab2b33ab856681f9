#pragma once
// The session's view of its workbooks: a workbook chooser and a tab per
// worksheet of the active workbook above the canvas of the active worksheet,
// kept in step with the session, with digit-key shortcuts (Ctrl+digit picks
// a workbook, a digit a worksheet). When the session gives its colour
// schemes, the range key heads the window.
#include <memory>
#include <vector>
#include "core/notifier/Notifier.h"
#include "platform/window/WindowImpl.h"
#include "ui/controls/ActionHandler.h"

class CRangeKey;
class CWorksheet;
class ISessionWorkbooks;

class CSessionWindow : public platform::WindowImpl<CSessionWindow>, public CActionHandler, public IObserver {
public:
    // Update flags.
    static constexpr int kUpdateWorkbooks = 1;
    static constexpr int kUpdateWorksheets = 2;
    static constexpr int kUpdateShown = 4;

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
    void Layout();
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
};
