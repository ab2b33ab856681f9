/*
 * Stands in for one session of a project, whether or not the session itself is loaded. Read fills
 * in the stored name, file reference and plug-in name; Load later turns them into a live session
 * through the project and its plug-in. With a live session the getters refresh the stored texts
 * from it, and without one they return the last known texts, so Write can put an unloaded session
 * back unchanged. Listeners are told of loading and destruction.
 */
#include "host/projects/PrjSessionProxy.h"

#include <shlwapi.h>

#include "platform/com/ComPtr.h"

namespace {

constexpr int kPathCapacity = 259;

// Tests whole path steps, split at either slash: a\..\b is caught, a..b is not.
bool HasParentStep(const tstring& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"\\/", start);
        if (end == tstring::npos) end = path.size();
        if (path.compare(start, end - start, L"..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// Whether the path lies inside the folder, compared without case.
bool IsInsideFolder(const tstring& path, const tstring& folder)
{
    tstring prefix = folder.ToUpper();
    // Without the closing backslash, C:\Proj2\x would count as lying inside C:\Proj.
    if (!prefix.empty() && prefix.back() != L'\\') prefix += L'\\';
    return path.ToUpper().compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CPrjSessionProxy::~CPrjSessionProxy()
{
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed | kNotifyImmediate);
    SetSession(nullptr);
    ReleaseNotifier(m_notifier);
}

INotifier* CPrjSessionProxy::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CPrjSessionProxy::Init(IProject* project, ISession* session)
{
    m_project = project;
    SetSession(session);
}

void CPrjSessionProxy::SetSession(ISession* session)
{
    // Needed, not just quicker: releasing before adding a reference could destroy a session set to
    // itself.
    if (session == m_session) return;
    if (m_session) m_session->Release();
    m_session = session;
    if (m_session) m_session->AddRef();
}

const tstring& CPrjSessionProxy::GetName()
{
    if (m_session) m_name = m_session->GetName();
    return m_name;
}

const tstring& CPrjSessionProxy::GetXRef()
{
    UpdateXRef();
    return m_xref;
}

const tstring& CPrjSessionProxy::GetPluginName()
{
    if (m_session) {
        if (IPlugin* plugin = m_session->GetPlugin()) m_pluginName = plugin->GetName();
    }
    return m_pluginName;
}

void CPrjSessionProxy::UpdateXRef()
{
    if (!m_session) return;
    wchar_t buffer[kPathCapacity] = {};
    int capacity = kPathCapacity;
    if (m_session->GetFolder(buffer, &capacity)) m_xref = buffer;
}

bool CPrjSessionProxy::ResolveXRef(const tstring& projectPath, const tstring& xref, tstring& resolved)
{
    if (xref.empty() || HasParentStep(xref)) return false;
    const tstring folder = tpath(projectPath).GetFolder().GetString();
    tpath path(folder);
    path.Append(xref);
    path.Canonicalize();
    // Checked after canonicalizing, on the path that is handed back for opening.
    if (!IsInsideFolder(path.GetString(), folder)) return false;
    resolved = path.GetString();
    return true;
}

void CPrjSessionProxy::Load()
{
    if (m_session || !m_project) return;
    wchar_t projectPath[kPathCapacity] = {};
    int capacity = kPathCapacity;
    tstring file;
    if (!m_project->GetPath(projectPath, &capacity) || !ResolveXRef(projectPath, m_xref, file)) return;

    platform::ComPtr<IPlugin> plugin;
    if (!m_project->FindPlugin(m_pluginName.c_str(), plugin.ReleaseAndGetAddressOf())) return;
    platform::ComPtr<ISession> session;
    if (!plugin->CreateSession(m_project, session.ReleaseAndGetAddressOf()) || !session) return;
    // Until the file has loaded, the session is kept out of the member, so a failure leaves the
    // proxy without a session and with its stored texts.
    if (!session->LoadFile(file.c_str())) return;
    SetSession(session.Get());
    if (m_notifier) m_notifier->Notify(this, kEventSessionLoaded);
}

bool CPrjSessionProxy::Read(IChunkReader* chunk)
{
    return chunk->ReadTString("Name", m_name, true) && chunk->ReadTString("XRef", m_xref, true) &&
           chunk->ReadTString("Plugin", m_pluginName, true);
}

bool CPrjSessionProxy::Write(IChunkWriter* parent)
{
    IChunkWriter* chunk = parent->CreateChild("Session");
    if (!chunk) return false;
    chunk->WriteStringW("Name", GetName().c_str());
    chunk->WriteStringW("XRef", GetXRef().c_str());
    chunk->WriteStringW("Plugin", GetPluginName().c_str());
    // No session means no files to save, which counts as success.
    return !m_session || m_session->SaveFile();
}
