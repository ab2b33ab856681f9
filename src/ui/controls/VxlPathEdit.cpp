/*
 * Shows a path shortened to the width of the edit while m_path keeps it whole. A new path and a
 * change of size both lead to Refresh, which starts from the full path again, so a wider edit gets
 * characters back.
 */
#include "ui/controls/VxlPathEdit.h"

#include <shlwapi.h>
#include <vector>

#include "platform/gdi/WindowDCs.h"

void CVxlPathEdit::SetPath(const tstring& path)
{
    if (path == m_path) return;
    m_path = path;
    Refresh();
}

void CVxlPathEdit::Refresh()
{
    int width = m_defaultSize.cx;
    if (RECT client{}; m_hWnd && ::GetClientRect(m_hWnd, &client)) width = client.right - client.left;
    // The shortening works in a buffer of MAX_PATH characters: longer paths
    // are shown whole.
    if (m_path.size() < MAX_PATH) {
        // The zero fill supplies the terminator, since copy writes none; a path below MAX_PATH
        // leaves room for it.
        std::vector<wchar_t> shortened(MAX_PATH, L'\0');
        m_path.copy(shortened.data(), m_path.size());
        platform::WindowDC dc(m_hWnd);
        if (!dc.IsNull() && ::PathCompactPathW(dc, shortened.data(), static_cast<UINT>(width))) {
            SetText(shortened.data());
            return;
        }
    }
    SetText(m_path);
}

bool CVxlPathEdit::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    if (mapId == 0 && message == WM_SIZE) Refresh();
    return CVxlEdit::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
