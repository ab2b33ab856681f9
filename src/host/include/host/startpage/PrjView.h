#pragma once
// The start page, shown while no project session is on screen: the recent
// projects, New and Open, the demo video, help and feedback, and the "load
// the previous project" check box. Every action goes through the
// application object by name, as the page's script would through
// window.external. The HTML page ships in the program (RT_HTML 2000); this
// system has no browser engine to show it, so the view shows the same
// content with native controls.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/window/ClickFilter.h"
#include "ui/controls/VxlView.h"

class CComApplication;

class CPrjView : public CVxlView {
public:
    // Child control ids.
    static constexpr int kDemoLink = 101;
    static constexpr int kHelpLink = 102;
    static constexpr int kNewLink = 103;
    static constexpr int kOpenLink = 104;
    static constexpr int kFeedbackLink = 105;
    static constexpr int kRecentTable = 106;
    static constexpr int kLoadPreviousCheck = 107;
    static constexpr int kVersionInfo = 108;
    static constexpr int kWebLink = 109;
    static constexpr int kBanner = 110;
    static constexpr int kRecentHeading = 111;
    static constexpr int kFeedbackText = 112;
    static constexpr int kVisitText = 113;

    // The page's address for a resource of the program: "res://<module>/<name>".
    static std::wstring GetResourceUrl(const wchar_t* name);
    static std::wstring GetResourceUrl(int id);

    explicit CPrjView(CComApplication* application);
    ~CPrjView() override;

    // Reads the recent projects, the version, the demo's presence and the
    // check box from the application object again.
    void Refresh();

    // The recent projects' paths, in table order.
    const std::vector<std::wstring>& GetRecentPaths() const { return m_recentPaths; }
    HWND GetControl(int id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr; }

    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void CreateControls();
    void LayOut();
    void FillRecentTable();
    void OnCommand(int id, int code);
    void RunAction(int id, int row);
    bool OnNotify(const NMHDR* header, LRESULT& result);
    static void FitRecentColumns(HWND table);
    void LoadRecent(int row);
    // Calls an application member by name; its result when asked.
    HRESULT Call(const wchar_t* member, WORD flags = DISPATCH_METHOD, VARIANT* argument = nullptr,
                 VARIANT* result = nullptr);

    CComApplication* m_application;   // not owned: the main frame's
    platform::Font m_textFont;
    platform::Font m_headingFont;
    platform::Font m_titleFont;
    platform::Font m_linkFont;
    platform::Brush m_background;
    std::vector<std::wstring> m_recentPaths;
    std::vector<std::wstring> m_recentFolders;
    platform::ClickFilter m_recentClicks;   // a project opens on the release
};
