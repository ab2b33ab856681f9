#pragma once
// The project as plug-in sessions see it: its paths and folders, its
// sessions, the installed plug-ins and the tracks shared by its sessions.
// Returned texts and pointers belong to the project and stay valid until it
// changes them or is destroyed.

#include <objbase.h>

#include "interfaces/plugin/ISession.h"
#include "interfaces/plugin/Track.h"
#include "interfaces/window/WindowInterfaces.h"

MIDL_INTERFACE("3ECB93AE-FD53-4F18-811E-4458AD881BE2")
IProject : public IUnknown {
    // The project file's path; with too small a buffer the needed size
    // (terminator included) goes to *capacity and the answer is false.
    virtual bool STDMETHODCALLTYPE GetPath(wchar_t* buffer, int* capacity) = 0;
    // The profile's template folder, with the same convention.
    virtual bool STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetProfileName() = 0;
    virtual void STDMETHODCALLTYPE Activate() = 0;
    virtual void STDMETHODCALLTYPE Deactivate() = 0;
    virtual void STDMETHODCALLTYPE Close() = 0;
    virtual bool STDMETHODCALLTYPE Open(const wchar_t* path) = 0;
    // False when the project file or a session's own file was not written.
    virtual bool STDMETHODCALLTYPE Save() = 0;
    virtual ISession* STDMETHODCALLTYPE GetActiveSession() = 0;
    virtual void STDMETHODCALLTYPE SetActiveSession(ISession* session) = 0;
    virtual int STDMETHODCALLTYPE GetSessionCount() = 0;
    virtual bool STDMETHODCALLTYPE GetSession(int index, ISession** session) = 0;
    virtual int STDMETHODCALLTYPE GetPluginCount() = 0;
    virtual bool STDMETHODCALLTYPE FindPlugin(const wchar_t* name, IPlugin** plugin) = 0;
    virtual bool STDMETHODCALLTYPE GetPlugin(int index, IPlugin** plugin) = 0;
    virtual ITrack* STDMETHODCALLTYPE GetTrack(const wchar_t* name) = 0;
    virtual ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* name) = 0;
    virtual bool STDMETHODCALLTYPE GetTrackChecksum(const wchar_t* name, int* checksum) = 0;
    virtual IActionHandler* STDMETHODCALLTYPE GetActionHandler() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetChannelsFolder() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetDetailsFolder() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetSetupSheetsFolder() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetTrackMapsFolder() = 0;
};
__CRT_UUID_DECL(IProject, 0x3ecb93ae, 0xfd53, 0x4f18, 0x81, 0x1e, 0x44, 0x58, 0xad, 0x88, 0x1b, 0xe2)
