/*
 * Shows log lines in a read-only edit box that fills the sink's view, and reports the level of
 * each line shown to a handler. While the edit box has no window, text is dropped and the handler
 * is not called.
 */
#include "host/log/UILogger.h"

#include "platform/window/Window.h"
#include "platform/controls/Edit.h"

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

void CUILogger::Write(LogLevel level, const wchar_t* text)
{
    const HWND edit = m_edit->GetHwnd();
    if (!edit || !text) return;
    platform::Window(edit).ModifyStyle(0, WS_VSCROLL);
    platform::Edit box(edit);
    const int tabStop = kTabStopDialogUnits;
    box.SetTabStops(1, &tabStop);
    const tstring line = tstring(LevelPrefix(level)) + text + L"\r\n";
    const int end = ::GetWindowTextLengthW(edit);
    // An empty selection at the very end makes ReplaceSel append instead of overwriting text the
    // user had selected.
    box.SetSel(end, end);   // and scrolled to the caret
    box.ReplaceSel(line.c_str(), false);
    if (m_written) m_written(level);
}

bool CreateUILogger(CUILogger** out)
{
    if (!out) return false;
    *out = platform::CreateComObject<CUILogger>();
    // The qualified call picks CLogger's count; the holder gives the reference back through
    // CLogger::Release.
    if (*out) (*out)->CLogger::AddRef();
    return *out != nullptr;
}
