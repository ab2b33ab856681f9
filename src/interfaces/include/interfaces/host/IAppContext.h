/*
 * Gives host and plug-ins one COM object through which they reach the shared services, so that
 * neither side links to the other's classes. Each service is a getter and setter pair around one
 * pointer, handle or text; the locale alone has no setter. Lifetimes differ by service: the error,
 * log and preferences managers are reference counted, while the font manager and printer belong to
 * the context and end through Delete.
 */
#pragma once
// The process-wide registry of the host's services, handed from the host to
// every plug-in.

#include <objbase.h>

#include "interfaces/data/IDataTypeRegistry.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/host/IVxlButtonBar.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "interfaces/host/IVxlReBar.h"
#include "interfaces/host/IVxlStatusBar.h"

// The order of the methods is the binary contract with plug-ins: after IUnknown's three slots
// GetLocale is slot 3, GetErrorMgr 4 and SetErrorMgr 5, so an insertion would shift every later
// call.
MIDL_INTERFACE("36987EB4-2069-43C3-BE3C-81F0CEE08645")
IAppContext : public IUnknown {
    virtual LCID STDMETHODCALLTYPE GetLocale() = 0;
    virtual IErrorMgr* STDMETHODCALLTYPE GetErrorMgr() = 0;
    virtual void STDMETHODCALLTYPE SetErrorMgr(IErrorMgr* mgr) = 0;
    virtual ILogMgr* STDMETHODCALLTYPE GetLogMgr() = 0;
    virtual void STDMETHODCALLTYPE SetLogMgr(ILogMgr* mgr) = 0;
    virtual IPrefsMgr* STDMETHODCALLTYPE GetPrefsMgr() = 0;
    virtual void STDMETHODCALLTYPE SetPrefsMgr(IPrefsMgr* mgr) = 0;
    virtual IFontMgr* STDMETHODCALLTYPE GetFontMgr() = 0;
    virtual void STDMETHODCALLTYPE SetFontMgr(IFontMgr* mgr) = 0;
    virtual HWND STDMETHODCALLTYPE GetMainWindow() = 0;
    virtual void STDMETHODCALLTYPE SetMainWindow(HWND window) = 0;
    virtual IConsole* STDMETHODCALLTYPE GetMainFrame() = 0;
    virtual void STDMETHODCALLTYPE SetMainFrame(IConsole* frame) = 0;
    virtual IVxlCommandBar* STDMETHODCALLTYPE GetMenuBar() = 0;
    virtual void STDMETHODCALLTYPE SetMenuBar(IVxlCommandBar* bar) = 0;
    virtual IVxlReBar* STDMETHODCALLTYPE GetReBar() = 0;
    virtual void STDMETHODCALLTYPE SetReBar(IVxlReBar* bar) = 0;
    virtual IVxlStatusBar* STDMETHODCALLTYPE GetStatusBar() = 0;
    virtual void STDMETHODCALLTYPE SetStatusBar(IVxlStatusBar* bar) = 0;
    virtual IDataTypeRegistry* STDMETHODCALLTYPE GetDataTypeRegistry() = 0;
    virtual void STDMETHODCALLTYPE SetDataTypeRegistry(IDataTypeRegistry* registry) = 0;
    virtual IVxlPrinter* STDMETHODCALLTYPE GetPrinter() = 0;
    virtual void STDMETHODCALLTYPE SetPrinter(IVxlPrinter* printer) = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetRegistryKey() = 0;
    virtual void STDMETHODCALLTYPE SetRegistryKey(const wchar_t* key) = 0;
    // The "project" bar, which sessions lend their buttons while active.
    virtual IVxlButtonBar* STDMETHODCALLTYPE GetProjectBar() = 0;
    virtual void STDMETHODCALLTYPE SetProjectBar(IVxlButtonBar* bar) = 0;
};
// Repeats the interface's GUID for __uuidof under MinGW; both must stay equal. The last two groups
// are split into bytes: BE3C becomes 0xbe, 0x3c.
__CRT_UUID_DECL(IAppContext, 0x36987eb4, 0x2069, 0x43c3, 0xbe, 0x3c, 0x81, 0xf0, 0xce, 0xe0, 0x86, 0x45)
