#pragma once
// The session interface between the host and its plug-ins as its published
// slot table gives it, declared here rather than taken from the program's
// header: a plug-in built on it is called by the host at these slots, and a
// test that calls a plug-in through it reaches the operations it names. So a
// slot moved in the program's header shows as a wrong operation called.
// Results that are 1 or 0 are ints; objects the tests do not look into are
// plain pointers.

#include <windows.h>
#include <objbase.h>

struct IPlugin;
struct IProject;

struct SessionSlots : public IUnknown {
    virtual IProject* STDMETHODCALLTYPE GetProject() = 0;
    virtual IPlugin* STDMETHODCALLTYPE GetPlugin() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    virtual int STDMETHODCALLTYPE SetName(const wchar_t* name) = 0;
    virtual int STDMETHODCALLTYPE Rename(const wchar_t* name) = 0;
    virtual int STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* size) = 0;
    virtual void STDMETHODCALLTYPE Activate() = 0;
    virtual void STDMETHODCALLTYPE Deactivate() = 0;
    virtual int STDMETHODCALLTYPE IsActive() = 0;
    virtual int STDMETHODCALLTYPE ExecuteCommand(int command) = 0;
    virtual int STDMETHODCALLTYPE TranslateAccelerator(MSG* message) = 0;
    virtual int STDMETHODCALLTYPE QueryProfileState(int idleCount) = 0;
    virtual HICON STDMETHODCALLTYPE GetIcon() = 0;
    virtual void* STDMETHODCALLTYPE GetWindow() = 0;
    virtual void* STDMETHODCALLTYPE CreateSplashScreen() = 0;
    virtual void* STDMETHODCALLTYPE GetProgressScreen() = 0;
    virtual void STDMETHODCALLTYPE CloseProgressScreen() = 0;
    virtual void STDMETHODCALLTYPE ShowOptions() = 0;
    virtual void* STDMETHODCALLTYPE GetIndexedColorScheme() = 0;
    virtual void* STDMETHODCALLTYPE GetComponentColorScheme() = 0;
    virtual void* STDMETHODCALLTYPE GetSecondIndexedColorScheme() = 0;
    virtual void STDMETHODCALLTYPE EditColorScheme(int* row) = 0;
    virtual void STDMETHODCALLTYPE EditColorSchemeItem(int* row) = 0;
    virtual void STDMETHODCALLTYPE SaveUserPrefs() = 0;
    virtual int STDMETHODCALLTYPE Load(void* reader) = 0;
    virtual int STDMETHODCALLTYPE Save(void* writer) = 0;
    virtual void STDMETHODCALLTYPE NewWorkbook() = 0;
    virtual int STDMETHODCALLTYPE LoadFile(const wchar_t* path) = 0;
    // 1 when the files were written: the host reports a failed save.
    virtual int STDMETHODCALLTYPE SaveFile() = 0;
    virtual void STDMETHODCALLTYPE GetFlags(short* flags) = 0;
    virtual void STDMETHODCALLTYPE SetFlags(short* flags) = 0;
};

// {9BD2122B-EA73-4C04-91D1-3D5BC870AC24}
inline constexpr GUID kSessionSlotsIid = {0x9bd2122b, 0xea73, 0x4c04, {0x91, 0xd1, 0x3d, 0x5b, 0xc8, 0x70, 0xac, 0x24}};
