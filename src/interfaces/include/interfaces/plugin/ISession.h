#pragma once
// One plug-in's part of an open project. The host and every plug-in call it
// by these slots in this order: never reorder, insert or remove one. Texts
// cross as wide strings that stay the session's.

#include <windows.h>
#include <objbase.h>

#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "interfaces/notify/Subject.h"
#include "interfaces/plugin/IPlugin.h"
#include "interfaces/window/IVxlSplashScreen.h"
#include "interfaces/window/WindowInterfaces.h"

MIDL_INTERFACE("9BD2122B-EA73-4C04-91D1-3D5BC870AC24")
ISession : public IUnknown {
    // The owning project; no reference added.
    virtual IProject* STDMETHODCALLTYPE GetProject() = 0;
    // The plug-in that made the session; no reference added.
    virtual IPlugin* STDMETHODCALLTYPE GetPlugin() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    virtual int STDMETHODCALLTYPE SetName(const wchar_t* name) = 0;
    // Renames the session and moves its folder; false when the folder could
    // not be moved.
    virtual int STDMETHODCALLTYPE Rename(const wchar_t* name) = 0;
    // The session's own file relative to the project's folder (the project's
    // "XRef"); with too small a buffer the needed size (terminator included)
    // goes to *capacity and the answer is false.
    virtual int STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) = 0;
    virtual void STDMETHODCALLTYPE Activate() = 0;
    virtual void STDMETHODCALLTYPE Deactivate() = 0;
    // Whether the project's active session is this one.
    virtual int STDMETHODCALLTYPE IsActive() = 0;
    // Runs a command through the session's commands and then the project's;
    // true when one ran.
    virtual int STDMETHODCALLTYPE ExecuteCommand(int commandId) = 0;
    // Keyboard hook of the host's frame for key-down and key-up messages.
    virtual int STDMETHODCALLTYPE TranslateAccelerator(MSG* message) = 0;
    // Idle processing of the active session: true asks for more idle calls.
    virtual int STDMETHODCALLTYPE QueryProfileState(int idleCount) = 0;
    // Owned by the session.
    virtual HICON STDMETHODCALLTYPE GetIcon() = 0;
    // The session's main view, shown as the frame's client view.
    virtual IVxlWindow* STDMETHODCALLTYPE GetWindow() = 0;
    // Starts a splash screen, which the session owns until
    // CloseProgressScreen; none when the session shows none.
    virtual IVxlSplashScreen* STDMETHODCALLTYPE CreateSplashScreen() = 0;
    virtual IVxlSplashScreen* STDMETHODCALLTYPE GetProgressScreen() = 0;
    virtual void STDMETHODCALLTYPE CloseProgressScreen() = 0;
    virtual void STDMETHODCALLTYPE ShowOptions() = 0;
    // The session's three colour schemes, to observe; none when the session
    // has none.
    virtual ISubject* STDMETHODCALLTYPE GetIndexedColorScheme() = 0;
    virtual ISubject* STDMETHODCALLTYPE GetComponentColorScheme() = 0;
    virtual ISubject* STDMETHODCALLTYPE GetSecondIndexedColorScheme() = 0;
    // The options with the colours of a channel row, or of a range-key row.
    virtual void STDMETHODCALLTYPE EditColorScheme(int* row) = 0;
    virtual void STDMETHODCALLTYPE EditColorSchemeItem(int* row) = 0;
    virtual void STDMETHODCALLTYPE SaveUserPrefs() = 0;
    // The session's chunk, read from a reader positioned at it, or written
    // as a child of the writer.
    virtual int STDMETHODCALLTYPE Load(IChunkReader* reader) = 0;
    virtual int STDMETHODCALLTYPE Save(IChunkWriter* writer) = 0;
    virtual void STDMETHODCALLTYPE NewWorkbook() = 0;
    virtual int STDMETHODCALLTYPE LoadFile(const wchar_t* path) = 0;
    // False when the session's files were not all written; the session
    // logs why.
    virtual int STDMETHODCALLTYPE SaveFile() = 0;
    // The two auto-scale switches as two bytes of one value: include
    // overlays, then exclude untrusted.
    virtual void STDMETHODCALLTYPE GetFlags(short* flags) = 0;
    virtual void STDMETHODCALLTYPE SetFlags(short* flags) = 0;
};
__CRT_UUID_DECL(ISession, 0x9bd2122b, 0xea73, 0x4c04, 0x91, 0xd1, 0x3d, 0x5b, 0xc8, 0x70, 0xac, 0x24)
