// The gallery page of the host frame's bars: a rebar holding a command bar
// built from a menu and a logo band, and the status bar with the host's
// panes, as the main frame shows them.
#include <memory>

#include "frame/commandbar/VxlCommandBarWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/dialogs/VxlPagedDialogPage.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

// The page shows a rebar at the top, with a command bar and a logo window as its bands, and a
// status bar with five filled panes. Menus are built first, by a helper that makes one popup from
// a label and its entries and numbers them upwards so they keep the order of the list. The command
// bar takes the finished menu bar, and then the rebar and the status bar are created and filled.
// One layout step serves both the end of that setup and each later change of the page's bounds.
std::unique_ptr<CVxlPopupMenu> MenuOf(const wchar_t* label, std::initializer_list<const wchar_t*> entries)
{
    auto popup = std::make_unique<CVxlPopupMenu>(-1);
    popup->m_label.AssignText(label);
    int order = CVxlMenu::kDefaultOrder;
    for (const wchar_t* entry : entries) {
        auto item = std::make_unique<CVxlMenuItem>();
        item->GetAction()->SetLabel(entry);
        item->SetOrder(order++);
        popup->AddChild(std::move(item));
    }
    return popup;
}

// A plain window of a given preferred size, standing for the logo image.
class CLogoBand : public CVxlWindowImpl<CLogoBand, CVxlWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"Gallery.Logo";
        // Window classes take a system colour as its index plus one, so that index 0 is not
        // mistaken for no brush.
        info.background = COLOR_HIGHLIGHT + 1;
        return info;
    }
    CLogoBand()
    {
        m_defaultCX.Assign(200);
        m_defaultCY.Assign(24);
    }

    // A label on the fill, as the host's logo image would show its own.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        // Only painting in the main message map is handled here; the rest goes to the base class,
        // which keeps its usual handling.
        if (mapId != 0 || message != WM_PAINT) {
            return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
        }
        // The paint DC has to be made for this message: it marks the window as drawn, and without
        // that Windows would keep sending WM_PAINT.
        platform::PaintDC dc(hwnd);
        RECT client;
        ::GetClientRect(hwnd, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // A stock font needs no deleting; the scope only has to select the former font back before
        // the DC is released.
        platform::ScopedSelectObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(dc, L"Vexlo", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        result = 0;
        return true;
    }
};

class CFramePage : public CVxlPagedDialogPage {
public:
    CFramePage() { SetLabel(L"Frame bars"); }
    ~CFramePage() override
    {
        // The band lets go of the command bar before it is deleted, since the rebar is a member
        // and outlives this body. This also runs for a page that was never initialised, so the
        // "menu" band has to exist from the rebar's construction.
        m_rebar.FindBand("menu")->SetChild(nullptr);
        delete m_commandBar;
    }

    void OnInitPage() override
    {
        CVxlPagedDialogPage::OnInitPage();
        auto menus = std::make_unique<CVxlMenuBar>();
        // By the Windows menu convention, "&" marks the access key and the text after the tab is
        // the shortcut shown at the right.
        menus->AddChild(MenuOf(L"&File", {L"&Open Logs...\tCtrl+O", L"&Close", L"E&xit"}));
        menus->AddChild(MenuOf(L"&Edit", {L"&Copy\tCtrl+C", L"&Paste\tCtrl+V"}));
        menus->AddChild(MenuOf(L"&View", {L"&Status Bar", L"&Tool Bar"}));
        menus->AddChild(MenuOf(L"&Help", {L"&Contents\tF1", L"&About Vexlo"}));
        m_commandBar->SetMenuBar(std::move(menus));

        // The parent is set before Create, and the bands get their children once the rebar has its
        // window.
        m_rebar.SetParent(this);
        m_rebar.Create();
        m_rebar.FindBand("menu")->SetChild(m_commandBar);
        m_rebar.FindBand("clogo")->SetChild(&m_logo);

        m_status.SetParent(this);
        m_status.Create();
        const struct {
            const char* name;
            int width, stretch;
            const wchar_t* text;
        } panes[] = {{"info", 1, 5, L"Ready"}, {"file", 30, 2, L"Lap 7.ld"}, {"cursor", 80, 5, L"12.345 s"},
                     {"data", 10, 1, L"3 logs"}, {"ctrl", 90, 1, L"Playing"}};
        for (const auto& pane : panes) {
            // The result is used unchecked, so each name in the table must be a pane the status
            // bar really has.
            IVxlStatusBarPane* made = m_status.FindPane(pane.name);
            made->SetWidth(pane.width);
            made->SetStretch(pane.stretch);
            made->SetText(pane.text);
        }
        LayOutBars();
    }

    // The page is sized after its controls are made: the bars follow.
    void SetBounds(const RECT* rect) override
    {
        CVxlPagedDialogPage::SetBounds(rect);
        LayOutBars();
    }

private:
    // Gives the rebar the full width of the page at its own default height, then maximises the
    // menu band within that width. The status bar is sent a WM_SIZE that carries no size, so it
    // must work out its place itself.
    void LayOutBars()
    {
        // Bounds can arrive before OnInitPage has made the bars. OnInitPage calls this method once
        // both exist.
        if (!m_rebar.m_hWnd || !m_status.m_hWnd) return;
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // The default size is worked out first and only then read into size.
        m_rebar.CalcDefaultSize();
        SIZE size{};
        m_rebar.GetDefaultSize(&size);
        RECT top{0, 0, client.right, size.cy};
        m_rebar.SetBounds(&top);
        m_rebar.FindBand("menu")->Maximize();
        ::SendMessageW(m_status.m_hWnd, WM_SIZE, 0, 0);
    }

    CVxlReBar m_rebar;
    CVxlStatusBar m_status;
    CLogoBand m_logo;
    CVxlCommandBarWindow* m_commandBar = new CVxlCommandBarWindow;   // owned
};

} // namespace

CVxlPagedDialogPage* MakeFramePage() { return new CFramePage; }
