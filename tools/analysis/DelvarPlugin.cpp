#include "DelvarPlugin.h"

#include "AnalysisStrings.h"
#include "analysis/session/DelvarSession.h"
#include "platform/ModuleInstance.h"

CDelvarPlugin::CDelvarPlugin()
{
    m_icon = static_cast<HICON>(LoadImageW(platform::ModuleInstance(), MAKEINTRESOURCEW(IDI_DELVARER_PLUGIN), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
}

CDelvarPlugin::~CDelvarPlugin()
{
    if (m_icon) DestroyIcon(m_icon);
}

bool CDelvarPlugin::CreateSession(IProject* project, ISession** session)
{
    if (!session) return false;
    platform::ComPtr<CDelvarSession> created = platform::MakeComObject<CDelvarSession>();
    if (!created) return false;
    created->Initialise(project, this);
    return SUCCEEDED(created->QueryInterface(__uuidof(ISession), reinterpret_cast<void**>(session))) && *session;
}
