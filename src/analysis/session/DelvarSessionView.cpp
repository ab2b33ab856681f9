/*
 * Hosts the session window inside a view and ties it to the profile's menus, tool windows, dock
 * windows, range key and data axis. The constructor runs before there is a window, OnCreate builds
 * the child windows, and teardown first withdraws from the profile what those windows lent it. The
 * splitter position lives in m_splitterPos while no session window exists: Load fills it, OnCreate
 * applies it, and OnDestroy and Save read it back. Both the profile and the session window may be
 * null, so the methods check for them.
 */
#include "analysis/session/DelvarSessionView.h"

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/SessionLayoutCommands.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "display/session/SessionWindow.h"
#include "display/session/SessionWorkbooks.h"
#include "histogram/axis/DataAxis.h"

namespace {

constexpr char kSplitterPosKey[] = "AbsSplitterPos";

} // namespace

CDelvarSessionView::CDelvarSessionView(ISessionWorkbooks* workbooks, CDelvarProfile* profile)
    : m_workbooks(workbooks), m_profile(profile)
{
    if (!m_profile) return;
    // Without a session there are no layout commands, and OnCreate then hands the session window a
    // null pointer.
    if (m_profile->GetSession()) m_commands = std::make_unique<CSessionLayoutCommands>(m_profile->GetSession());
    m_profile->CreateToolWindows();
    m_profile->CreateDockWindows();
    // The session window and its range key do not exist yet; OnCreate attaches the real key.
    m_profile->AttachRangeKey(nullptr);
}

CDelvarSessionView::~CDelvarSessionView()
{
    // The session window's children are the worksheets' canvases: they go
    // while the workbooks still exist. Its range key is let go of first.
    if (m_profile) m_profile->AttachRangeKey(nullptr);
    // The profile and the session window both forget the axis before its window is destroyed, so
    // neither keeps a dead pointer or handle.
    if (m_profile) m_profile->AttachDataAxis(nullptr);
    if (m_window) m_window->SetDataAxisWindow(nullptr, 0);
    if (m_dataAxis) m_dataAxis->DestroyWindow();
    m_dataAxis.reset();
    m_window.reset();
    // m_window is already null here, so an OnDestroy that runs from this call leaves m_splitterPos
    // as it stands.
    if (m_hWnd) DestroyWindow();
    if (m_profile) {
        m_profile->UnmergeMenus();
        m_profile->DestroyDockWindows();
        m_profile->DestroyToolWindows();
    }
}

void CDelvarSessionView::Activate()
{
    if (!m_profile) return;
    m_profile->MergeMenus();
    m_profile->AttachDockWindows();
    m_profile->RestoreDockWindows();
    // Deactivate does not clear m_activated, so coming back to the view skips the first-activation
    // step.
    if (!m_activated) m_profile->PostFirstActivation();
    m_activated = true;
    SetFocus();
}

void CDelvarSessionView::Deactivate()
{
    if (!m_profile) return;
    m_profile->UnmergeMenus();
    // Capturing has to come before hiding, or the dock windows would be recorded as hidden.
    m_profile->CaptureDockWindows();
    m_profile->HideDockWindows();
}

void CDelvarSessionView::Load(IChunkReader* reader)
{
    if (!reader) return;
    int position = 0;
    // A missing key keeps the earlier position. A position that was read is stored as well as
    // applied, so Load works before and after OnCreate.
    if (reader->ReadInt(kSplitterPosKey, position)) {
        m_splitterPos = position;
        if (m_window) m_window->SetSplitterPos(position);
    }
    if (m_profile) {
        m_profile->LoadToolWindows(reader);
        for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild())
            if (child->IsNamed("DockWindows")) m_profile->LoadDockWindows(child);
    }
    if (m_window) {
        m_window->AddUpdateFlags(CSessionWindow::kUpdateWorkbooks);
        m_window->Update();
    }
}

void CDelvarSessionView::Save(IChunkWriter* writer)
{
    if (!writer) return;
    // A live window's position wins over the stored one. With no window, a position of 300 read by
    // Load is written back as 300; a negative one means none is known and is not written.
    if (m_window) m_splitterPos = m_window->GetSplitterPos();
    if (m_splitterPos >= 0) writer->WriteInt(kSplitterPosKey, m_splitterPos);
    if (!m_profile) return;
    m_profile->SaveToolWindows(writer);
    m_profile->SaveDockWindows(writer);
}

LRESULT CDelvarSessionView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    // By the Win32 convention for WM_CREATE, -1 refuses the window, so no children are built.
    if (result == -1) return result;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_window = std::make_unique<CSessionWindow>(m_workbooks);
    m_window->SetLayoutCommands(m_commands.get());
    // Unless the session keeps the cursor-values pane's width, it opens as
    // wide as the values' columns.
    const int valuesWidth = m_profile ? m_profile->GetValuesWindowWidth() : 0;
    // Zero counts as a kept position: a stored 0 with values 180 wide opens at 0, while a stored
    // -1 opens at 180.
    if (m_splitterPos >= 0) m_window->SetSplitterPos(m_splitterPos);
    else if (valuesWidth > 0) m_window->SetSplitterPos(valuesWidth);
    // A failed child does not fail the view. It stays without a session window, and the steps
    // below are skipped.
    if (!m_window->CreateView(m_hWnd, client)) m_window.reset();
    if (m_profile && m_window) m_profile->AttachRangeKey(m_window->GetRangeKey());
    if (m_window) {
        m_dataAxis = std::make_unique<CDataAxis>(m_workbooks ? m_workbooks->GetControlSession() : nullptr);
        // The axis is a child of the session window, so this needs the handle that CreateView has
        // just made.
        m_dataAxis->SetParentHwnd(m_window->m_hWnd);
        if (m_dataAxis->Create()) {
            m_window->SetDataAxisWindow(m_dataAxis->GetHwnd(), CDataAxis::kHeight);
            if (m_profile) m_profile->AttachDataAxis(m_dataAxis.get());
        } else {
            m_dataAxis.reset();
        }
    }
    if (m_profile && m_window)
        if (HWND values = m_profile->CreateValuesWindow(m_window->GetCursorValuesPane()))
            m_window->SetCursorValuesWindow(values);
    return result;
}

LRESULT CDelvarSessionView::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Read before the window goes, so that a later Save still has the user's last position.
    if (m_window) m_splitterPos = m_window->GetSplitterPos();
    if (m_profile) m_profile->AttachRangeKey(nullptr);
    m_window.reset();
    return CVxlView::OnDestroy(message, wParam, lParam, handled);
}

HWND CDelvarSessionView::SetFocus()
{
    if (!m_window) return CVxlView::SetFocus();
    m_window->SetFocus();
    // The result is whichever window holds the focus afterwards, which may be a child of the
    // session window.
    return ::GetFocus();
}

void CDelvarSessionView::FitSessionWindow()
{
    if (!m_window || !m_window->m_hWnd) return;
    // A client rectangle starts at 0,0, so its right and bottom are the width and height to fill.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(m_window->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
}

bool CDelvarSessionView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId)
{
    // WM_SIZE still goes on to the base class after the fit, whereas WM_SETFOCUS ends here once
    // the session window has taken the focus.
    if (mapId == 0 && message == WM_SIZE) FitSessionWindow();
    if (mapId == 0 && message == WM_SETFOCUS && m_window) {
        m_window->SetFocus();
        result = 0;
        return true;
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
