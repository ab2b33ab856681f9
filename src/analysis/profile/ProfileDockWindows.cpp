// The session's dock windows "Data" and "Channels" in the host's frame.
#include "analysis/profile/DelvarProfile.h"

#include <cstring>
#include <vector>

#include "analysis/session/DelvarSession.h"
#include "analysis/trackdisplays/TrackPosCtrl.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "interfaces/host/IAppContext.h"

namespace {

constexpr int kDockSide = 3;
constexpr float kDataOffset = 0.25f;
constexpr float kChannelsOffset = 0.69f;

bool MakeDockWindow(const wchar_t* name, float offset, bool pinned, platform::ComPtr<IVxlDockWindow>& dock)
{
    IAppContext* context = GetAppContext();
    IConsole* console = context ? context->GetMainFrame() : nullptr;
    if (!console || !console->CreateDockWindow(name, dock.ReleaseAndGetAddressOf()) || !dock) return false;
    dock->SetDockSide(kDockSide, pinned);
    dock->SetDockOffset(offset);
    dock->Show(true);
    return true;
}

void DropDockWindow(platform::ComPtr<IVxlDockWindow>& dock)
{
    if (!dock) return;
    dock->Show(false);
    dock->SetView(nullptr);
    dock = nullptr;
}

} // namespace

// A new session shows its data: the Data dock stands open beside the
// worksheets, the Channels dock waits as a tab on the same edge. A saved
// session brings back the user's own arrangement (LoadDockWindows).
void CDelvarProfile::CreateDockWindows()
{
    MakeDockWindow(L"Data", kDataOffset, false, m_dataDock);
    MakeDockWindow(L"Channels", kChannelsOffset, true, m_channelsDock);
    if (m_track) m_track->CreateDock();
    UpdateTrackWindowActions();
}

void CDelvarProfile::DestroyDockWindows()
{
    if (m_track) m_track->DestroyDock();
    DropDockWindow(m_channelsDock);
    DropDockWindow(m_dataDock);
}

IVxlDockWindow* CDelvarProfile::TrackDock() const
{
    return m_track ? m_track->GetDock() : nullptr;
}

IVxlDockWindow* CDelvarProfile::FindDockWindow(const char* name) const
{
    if (!name) return nullptr;
    if (std::strcmp(name, "Data") == 0) return m_dataDock.Get();
    if (std::strcmp(name, "Channels") == 0) return m_channelsDock.Get();
    if (std::strcmp(name, "Track") == 0 && m_track) return m_track->GetDock();
    return nullptr;
}

void CDelvarProfile::CaptureDockWindows()
{
    for (IVxlDockWindow* dock : {m_dataDock.Get(), m_channelsDock.Get(), TrackDock()})
        if (dock) dock->UpdateState();
}

// Activation puts each dock back as it was recorded: a dock pinned to its
// edge comes back as its tab, not slid out over the worksheet. Deactivation
// hides them quietly and keeps the recorded state for saving.
void CDelvarProfile::RestoreDockWindows()
{
    // Data last: of two docks open on one edge the last shown is in front.
    for (IVxlDockWindow* dock : {TrackDock(), m_channelsDock.Get(), m_dataDock.Get()})
        if (dock) dock->Activate();
    UpdateTrackWindowActions();
}

void CDelvarProfile::HideDockWindows()
{
    for (IVxlDockWindow* dock : {m_dataDock.Get(), m_channelsDock.Get(), TrackDock()})
        if (dock) dock->Deactivate();
}

void CDelvarProfile::SaveDockWindows(IChunkWriter* writer)
{
    IChunkWriter* chunk = writer ? writer->CreateChild("DockWindows") : nullptr;
    if (!chunk) return;
    const bool active = m_session && m_session->IsActive();
    for (IVxlDockWindow* dock : {m_dataDock.Get(), m_channelsDock.Get(), TrackDock()}) {
        if (!dock) continue;
        if (active) dock->UpdateState();
        // A dock window that shows nothing has no state worth keeping.
        if (!dock->GetView()) continue;
        if (IChunkWriter* child = chunk->CreateChild("DockWindow")) {
            child->WriteStringA("Id", dock->GetName());
            dock->Save(child);
        }
    }
}

void CDelvarProfile::LoadDockWindows(IChunkReader* reader)
{
    if (!reader) return;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed("DockWindow")) continue;
        std::string id;
        if (!child->ReadString("Id", id)) continue;
        if (IVxlDockWindow* dock = FindDockWindow(id.c_str())) dock->Load(child);
    }
}
