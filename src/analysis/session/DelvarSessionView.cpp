#include "analysis/session/DelvarSessionView.h"

#include "display/session/SessionWindow.h"

CDelvarSessionView::CDelvarSessionView(ISessionWorkbooks* workbooks) : m_workbooks(workbooks) {}

CDelvarSessionView::~CDelvarSessionView()
{
    // The session window's children are the worksheets' canvases: they go
    // while the workbooks still exist.
    m_window.reset();
    if (m_hWnd) DestroyWindow();
}

LRESULT CDelvarSessionView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    if (result == -1) return result;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_window = std::make_unique<CSessionWindow>(m_workbooks);
    if (!m_window->CreateView(m_hWnd, client)) m_window.reset();
    return result;
}

LRESULT CDelvarSessionView::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    m_window.reset();
    return CVxlView::OnDestroy(message, wParam, lParam, handled);
}

HWND CDelvarSessionView::SetFocus()
{
    if (!m_window) return CVxlView::SetFocus();
    m_window->SetFocus();
    return ::GetFocus();
}

void CDelvarSessionView::FitSessionWindow()
{
    if (!m_window || !m_window->m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(m_window->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
}

bool CDelvarSessionView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && message == WM_SIZE) FitSessionWindow();
    if (mapId == 0 && message == WM_SETFOCUS && m_window) {
        m_window->SetFocus();
        result = 0;
        return true;
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
