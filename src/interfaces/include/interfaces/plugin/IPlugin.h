#pragma once
// A plug-in object: what a plug-in library's VxlCreatePlugin hands the host.

#include <objbase.h>

struct IProject;
struct ISession;

MIDL_INTERFACE("2162350A-E0D4-4D56-8ED5-1FA31000154C")
IPlugin : public IUnknown {
    // The plug-in's unique name (its library's internal name), compared with
    // case; valid while the object lives.
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetProductName() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetCompanyName() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetVersion() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetModulePath() = 0;
    // A new session of the plug-in for the project, with one reference.
    virtual bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) = 0;
};
__CRT_UUID_DECL(IPlugin, 0x2162350a, 0xe0d4, 0x4d56, 0x8e, 0xd5, 0x1f, 0xa3, 0x10, 0x00, 0x15, 0x4c)
