// The gallery page of the docking frame: tool windows docked in rows on the
// four edges around a client view, with two windows sharing the left row.
#include <memory>
#include <vector>

#include "platform/docking/DockingFrame.h"
#include "platform/docking/DockingWindow.h"
#include "ui/dialogs/VxlPagedDialogPage.h"

namespace {

// A paged dialog page holds a docking frame, which in turn holds an edit control as its client
// view and five docked tool windows, each with a list box inside. The frame and windows are made
// when the page is initialised, and the frame is then resized along with the page. The page owns
// the tool windows and the frame as objects, and takes them down in that order.
class CGalleryDockFrame : public platform::docking::DockingFrameImpl<CGalleryDockFrame> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"Gallery.DockFrame";
        info.background = COLOR_APPWORKSPACE + 1;
        return info;
    }
};

class CGalleryDockWindow : public platform::docking::DockingWindowImpl<CGalleryDockWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"Gallery.DockWindow";
        return info;
    }
    // The window handle is destroyed with the object, so clearing the page's vector also removes
    // the windows from the screen.
    ~CGalleryDockWindow()
    {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }
};

class CDockingPage : public CVxlPagedDialogPage {
public:
    CDockingPage() { SetLabel(L"Docking"); }
    ~CDockingPage() override
    {
        // The tool windows go first because they are made as children of the frame and are given
        // its address. The list boxes and the edit view have no owner object here; Windows
        // destroys them with their parents.
        m_windows.clear();
        if (m_frame.m_hWnd) ::DestroyWindow(m_frame.m_hWnd);
    }

    void OnInitPage() override
    {
        CVxlPagedDialogPage::OnInitPage();
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        m_frame.Create(m_hWnd, &client, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0);
        HWND view = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"Worksheet", WS_CHILD | WS_VISIBLE | ES_MULTILINE,
                                      0, 0, 10, 10, m_frame.m_hWnd, nullptr, nullptr, nullptr);
        m_frame.SetClientWindow(view);
        // Channels and Markers name the same edge and row, so only the fractions 0.25 and 0.75
        // tell their places apart.
        const struct {
            const wchar_t* title;
            int edge, row;
            float fraction;
            int width, height;
        } windows[] = {
            {L"Channels", platform::docking::kEdgeLeft, 0, 0.25f, 150, 100},
            {L"Markers", platform::docking::kEdgeLeft, 0, 0.75f, 150, 100},
            {L"Track map", platform::docking::kEdgeRight, 0, 0.5f, 130, 100},
            {L"Details", platform::docking::kEdgeTop, 0, 0.5f, 100, 60},
            {L"Log", platform::docking::kEdgeBottom, 0, 0.5f, 100, 70},
        };
        for (const auto& w : windows) {
            // The order matters: the window needs its handle before the list box can be its child,
            // and it is told its frame before it is docked there.
            auto window = std::make_unique<CGalleryDockWindow>();
            window->Create(m_frame.m_hWnd, nullptr, w.title);
            window->SetFrame(&m_frame);
            ::CreateWindowExW(0, L"LISTBOX", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 400, window->m_hWnd, nullptr,
                              nullptr, nullptr);
            window->Dock(w.edge, w.row, w.fraction, w.width, w.height);
            window->Show();
            // The vector holds pointers, so growing it does not move a window object whose address
            // is already in use.
            m_windows.push_back(std::move(window));
        }
    }

    void SetBounds(const RECT* rect) override
    {
        CVxlPagedDialogPage::SetBounds(rect);
        // The page may be given bounds before OnInitPage has made the frame. OnInitPage reads the
        // client area itself, so nothing is lost by returning.
        if (!m_frame.m_hWnd) return;
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        ::SetWindowPos(m_frame.m_hWnd, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    CGalleryDockFrame m_frame;
    std::vector<std::unique_ptr<CGalleryDockWindow>> m_windows;
};

} // namespace

CVxlPagedDialogPage* MakeDockingPage() { return new CDockingPage; }
