#pragma once
// One plug-in's part of an open project.

#include <windows.h>
#include <objbase.h>

#include "interfaces/plugin/IPlugin.h"

class IVxlWindow;

MIDL_INTERFACE("7FD0046E-381E-49CF-A61C-A4C61CB459E1")
ISession : public IUnknown {
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    virtual IPlugin* STDMETHODCALLTYPE GetPlugin() = 0;
    // The session's own file (the project's "XRef"); with too small a buffer
    // the needed size (terminator included) goes to *capacity and the answer
    // is false.
    virtual bool STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) = 0;
    virtual void STDMETHODCALLTYPE Activate() = 0;
    virtual void STDMETHODCALLTYPE Deactivate() = 0;
    // The session's main view, shown as the frame's client view.
    virtual IVxlWindow* STDMETHODCALLTYPE GetWindow() = 0;
    // Idle processing of the active session: true asks for more idle calls.
    virtual bool STDMETHODCALLTYPE QueryProfileState(int idleCount) = 0;
    virtual bool STDMETHODCALLTYPE TranslateAccelerator(MSG* message) = 0;
    virtual void STDMETHODCALLTYPE ShowOptions() = 0;
    virtual void STDMETHODCALLTYPE NewWorkbook() = 0;
    virtual bool STDMETHODCALLTYPE LoadFile(const wchar_t* path) = 0;
    // False when the session's files were not all written; the session
    // logs why.
    virtual bool STDMETHODCALLTYPE SaveFile() = 0;
    // The options at the colour-scheme page with that channel (or range-key)
    // colour row selected; true after OK, with the row then selected.
    virtual bool STDMETHODCALLTYPE EditColorScheme(int* channelRow) = 0;
    virtual bool STDMETHODCALLTYPE EditColorSchemeItem(int* rangeKeyRow) = 0;
};
__CRT_UUID_DECL(ISession, 0x7fd0046e, 0x381e, 0x49cf, 0xa6, 0x1c, 0xa4, 0xc6, 0x1c, 0xb4, 0x59, 0xe1)
