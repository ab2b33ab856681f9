#include "core/AppContext.h"

namespace {

platform::ComPtr<IAppContext>& ContextSingleton()
{
    static platform::ComPtr<IAppContext> context;
    return context;
}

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
    platform::ComPtr<IAppContext>& held = ContextSingleton();
    if (held.Get() != context) held = context;
    return static_cast<bool>(held);
}

IAppContext* GetAppContext()
{
    platform::ComPtr<IAppContext>& held = ContextSingleton();
    if (!held) {
        if (FAILED(platform::CreateComInstance<CAppContext>(held.ReleaseAndGetAddressOf()))) held.Reset();
    }
    return held.Get();
}
