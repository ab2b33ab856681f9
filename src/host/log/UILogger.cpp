#include "host/log/UILogger.h"

#include "platform/window/Window.h"

namespace {

// One tab stop, in dialog units.
constexpr int kTabStopDialogUnits = 72;

} // namespace

CUILogger::CUILogger() : CLogger(L"con_logger"), m_edit(new CVxlEdit)
{
    m_edit->m_multiLine.Assign(true);
    m_edit->m_readOnly.Assign(true);
    m_edit->m_alignX.Assign(3);
    m_edit->m_alignY.Assign(3);
    m_edit->m_stretchX.Assign(1);
    m_edit->m_stretchY.Assign(1);
    AddChild(m_edit);
}

void CUILogger::Write(int level, const wchar_t* text)
{
    const HWND edit = m_edit->GetHwnd();
    if (!edit || !text) return;
    platform::Window(edit).ModifyStyle(0, WS_VSCROLL);
    int tabStop = kTabStopDialogUnits;
    ::SendMessageW(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    const tstring line = tstring(LevelPrefix(level)) + text + L"\r\n";
    const LRESULT end = ::GetWindowTextLengthW(edit);
    ::SendMessageW(edit, EM_SETSEL, end, end);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
}

bool CreateUILogger(CUILogger** out)
{
    if (!out) return false;
    *out = platform::CreateComObject<CUILogger>();
    if (*out) (*out)->CLogger::AddRef();
    return *out != nullptr;
}
