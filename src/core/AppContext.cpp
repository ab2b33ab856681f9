#include "core/AppContext.h"

#include <utility>

namespace {

// Held with a reference, released by SetAppContext(nullptr) or the core
// library's finalisation: never by a static destructor, which would release
// the host's context under the loader lock when a plug-in unloads.
constinit IAppContext* g_context = nullptr;

} // namespace

CAppContext::CAppContext() : m_locale(GetUserDefaultLCID()) {}

// Services still held are neither released nor destroyed: the host clears
// them before the context goes.
CAppContext::~CAppContext()
{
    (void)m_errorMgr.Detach();
    (void)m_logMgr.Detach();
    (void)m_prefsMgr.Detach();
}

void CAppContext::SetFontMgr(IFontMgr* mgr)
{
    // The manager already held must stay usable, so only a different one goes.
    if (mgr == m_fontMgr) return;
    if (m_fontMgr) m_fontMgr->Delete();
    m_fontMgr = mgr;
}

void CAppContext::SetPrinter(IVxlPrinter* printer)
{
    if (printer == m_printer) return;
    if (m_printer) m_printer->Delete();
    m_printer = printer;
}

bool SetAppContext(IAppContext* context)
{
    if (g_context == context) return g_context != nullptr;
    if (context) context->AddRef();
    if (IAppContext* old = std::exchange(g_context, context)) old->Release();
    return g_context != nullptr;
}

IAppContext* GetAppContext()
{
    if (!g_context) {
        IAppContext* made = nullptr;
        if (SUCCEEDED(platform::CreateComInstance<CAppContext>(&made))) g_context = made;
    }
    return g_context;
}
