/*
 * Decides when a logged problem should bring the log up: input seen by the message loop marks a
 * command as running, an idle loop ends it, and an error or warning logged in between calls
 * m_bringUp, once per command.
 */
#include "host/log/CommandProblems.h"

namespace {

constexpr int kLastProblemLevel = 1;   // errors and warnings

} // namespace

bool CCommandProblems::IsUserInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_DROPFILES:
        return true;
    default:
        return false;
    }
}

void CCommandProblems::OnLoopMessage(const MSG& message)
{
    if (IsUserInput(message.message)) m_commandRunning = true;
}

void CCommandProblems::OnLoopIdle()
{
    m_commandRunning = false;
    m_broughtUp = false;
}

void CCommandProblems::OnLogged(int level)
{
    // A level of 2 is past the limit of 1 and is ignored. The flag is set before the callback, so
    // a problem logged by the callback does not call it again.
    if (level > kLastProblemLevel || !m_commandRunning || m_broughtUp) return;
    m_broughtUp = true;
    if (m_bringUp) m_bringUp();
}
