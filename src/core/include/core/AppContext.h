#pragma once
// The application context of one deliverable: the host fills one and hands
// it to every plug-in; each deliverable keeps its own pointer to it (the
// context singleton, released by the core library's finalisation).

#include <string>

#include "core/tstring.h"
#include "interfaces/host/IAppContext.h"
#include "platform/com/ComObject.h"

class CAppContext : public platform::ComObject<IAppContext> {
public:
    CAppContext();

    LCID STDMETHODCALLTYPE GetLocale() override { return m_locale; }
    IErrorMgr* STDMETHODCALLTYPE GetErrorMgr() override { return m_errorMgr.Get(); }
    void STDMETHODCALLTYPE SetErrorMgr(IErrorMgr* mgr) override { m_errorMgr = mgr; }
    ILogMgr* STDMETHODCALLTYPE GetLogMgr() override { return m_logMgr.Get(); }
    void STDMETHODCALLTYPE SetLogMgr(ILogMgr* mgr) override { m_logMgr = mgr; }
    IPrefsMgr* STDMETHODCALLTYPE GetPrefsMgr() override { return m_prefsMgr.Get(); }
    void STDMETHODCALLTYPE SetPrefsMgr(IPrefsMgr* mgr) override { m_prefsMgr = mgr; }
    IFontMgr* STDMETHODCALLTYPE GetFontMgr() override { return m_fontMgr; }
    void STDMETHODCALLTYPE SetFontMgr(IFontMgr* mgr) override;
    HWND STDMETHODCALLTYPE GetMainWindow() override { return m_mainWindow; }
    void STDMETHODCALLTYPE SetMainWindow(HWND window) override { m_mainWindow = window; }
    IConsole* STDMETHODCALLTYPE GetMainFrame() override { return m_mainFrame; }
    void STDMETHODCALLTYPE SetMainFrame(IConsole* frame) override { m_mainFrame = frame; }
    IVxlCommandBar* STDMETHODCALLTYPE GetMenuBar() override { return m_menuBar; }
    void STDMETHODCALLTYPE SetMenuBar(IVxlCommandBar* bar) override { m_menuBar = bar; }
    IVxlReBar* STDMETHODCALLTYPE GetReBar() override { return m_reBar; }
    void STDMETHODCALLTYPE SetReBar(IVxlReBar* bar) override { m_reBar = bar; }
    IVxlStatusBar* STDMETHODCALLTYPE GetStatusBar() override { return m_statusBar; }
    void STDMETHODCALLTYPE SetStatusBar(IVxlStatusBar* bar) override { m_statusBar = bar; }
    IDataTypeRegistry* STDMETHODCALLTYPE GetDataTypeRegistry() override { return m_dataTypeRegistry; }
    void STDMETHODCALLTYPE SetDataTypeRegistry(IDataTypeRegistry* registry) override { m_dataTypeRegistry = registry; }
    IVxlPrinter* STDMETHODCALLTYPE GetPrinter() override { return m_printer; }
    void STDMETHODCALLTYPE SetPrinter(IVxlPrinter* printer) override;
    const wchar_t* STDMETHODCALLTYPE GetRegistryKey() override { return m_registryKey.c_str(); }
    // An empty key copies nothing (see tstring).
    void STDMETHODCALLTYPE SetRegistryKey(const wchar_t* key) override
    {
        if (key && *key)
            m_registryKey = key;
        else
            m_registryKey.clear();
    }
    IVxlButtonBar* STDMETHODCALLTYPE GetProjectBar() override { return m_projectBar; }
    void STDMETHODCALLTYPE SetProjectBar(IVxlButtonBar* bar) override { m_projectBar = bar; }

private:
    ~CAppContext() override;

    LCID m_locale;
    platform::ComPtr<IErrorMgr> m_errorMgr;
    platform::ComPtr<ILogMgr> m_logMgr;
    platform::ComPtr<IPrefsMgr> m_prefsMgr;
    IFontMgr* m_fontMgr = nullptr;             // owned
    HWND m_mainWindow = nullptr;               // not owned
    IConsole* m_mainFrame = nullptr;           // not owned
    IVxlCommandBar* m_menuBar = nullptr;       // not owned
    IVxlReBar* m_reBar = nullptr;              // not owned
    IVxlStatusBar* m_statusBar = nullptr;      // not owned
    IDataTypeRegistry* m_dataTypeRegistry = nullptr; // not owned
    IVxlPrinter* m_printer = nullptr;          // owned
    IVxlButtonBar* m_projectBar = nullptr;     // not owned
    std::wstring m_registryKey;
};

// Holds the given context as this deliverable's singleton (null releases
// it). Returns whether a context is held afterwards.
bool SetAppContext(IAppContext* context);
// The singleton, without a reference for the caller; creates a private empty
// context when none is held. Null only when that cannot be made.
IAppContext* GetAppContext();
