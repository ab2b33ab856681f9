#pragma once
// The host's services as the application context holds them. The host
// program implements them; the libraries reach them through IAppContext.

#include <windows.h>
#include <objbase.h>

#include "interfaces/notify/Subject.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "interfaces/window/IVxlPagedDialog.h"

// One pending error: its message id and formatted text.
MIDL_INTERFACE("C621B582-7B1D-40D5-AA0D-F43A9C99FC4C")
IError : public IUnknown {
    virtual int STDMETHODCALLTYPE GetId() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE GetText() = 0;
};
__CRT_UUID_DECL(IError, 0xc621b582, 0x7b1d, 0x40d5, 0xaa, 0x0d, 0xf4, 0x3a, 0x9c, 0x99, 0xfc, 0x4c)

// Presents the pending errors, most recent first, between Begin and End.
MIDL_INTERFACE("4D5BDA3B-EDAF-4872-B067-03F5EABE1EFA")
IErrorReporter : public IUnknown {
    virtual void STDMETHODCALLTYPE Begin() = 0;
    virtual void STDMETHODCALLTYPE ReportError(IError* error) = 0;
    virtual bool STDMETHODCALLTYPE End() = 0;
};
__CRT_UUID_DECL(IErrorReporter, 0x4d5bda3b, 0xedaf, 0x4872, 0xb0, 0x67, 0x03, 0xf5, 0xea, 0xbe, 0x1e, 0xfa)

// Error manager: reference counted, single-threaded. A stack of pending
// errors; PushError formats the host's string-table entry printf-style.
MIDL_INTERFACE("401C59CD-AA3D-4530-A314-46EE19C38AEE")
IErrorMgr : public IUnknown {
    virtual void STDMETHODCALLTYPE SetReporter(IErrorReporter* reporter) = 0;
    virtual void PushError(int messageId, ...) = 0;
    virtual void STDMETHODCALLTYPE PopError() = 0;
    virtual int STDMETHODCALLTYPE GetCount() = 0;
    virtual bool STDMETHODCALLTYPE Clear() = 0;
    virtual bool STDMETHODCALLTYPE Report() = 0;
};
__CRT_UUID_DECL(IErrorMgr, 0x401c59cd, 0xaa3d, 0x4530, 0xa3, 0x14, 0x46, 0xee, 0x19, 0xc3, 0x8a, 0xee)

// The level of a logged message; it crosses the interfaces as an int.
enum class LogLevel : int { Error = 0, Warning = 1, Information = 2, Text = 3 };

// One log sink. A level of 0 switches it off; any other value lets every
// message through. Write receives the message's level and the formatted text.
MIDL_INTERFACE("A9810BC8-ED56-40F3-A4F5-68BD312F3289")
ILogger : public IUnknown {
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    virtual int STDMETHODCALLTYPE GetLevel() = 0;
    virtual void STDMETHODCALLTYPE SetLevel(int level) = 0;
    virtual void STDMETHODCALLTYPE Write(LogLevel level, const wchar_t* text) = 0;
};
__CRT_UUID_DECL(ILogger, 0xa9810bc8, 0xed56, 0x40f3, 0xa4, 0xf5, 0x68, 0xbd, 0x31, 0x2f, 0x32, 0x89)

// Log manager: reference counted, single-threaded. Log formats its text with
// FormatMessage inserts ("%1!s!") from the variable arguments and hands it to
// every sink.
MIDL_INTERFACE("A94AA02D-CE34-4464-A1E4-BAD0E9D76075")
ILogMgr : public IUnknown {
    virtual void STDMETHODCALLTYPE AddLogger(ILogger* logger) = 0;
    virtual void STDMETHODCALLTYPE RemoveLogger(ILogger* logger) = 0;
    virtual void Log(LogLevel level, const wchar_t* format, ...) = 0;
};
__CRT_UUID_DECL(ILogMgr, 0xa94aa02d, 0xce34, 0x4464, 0xa1, 0xe4, 0xba, 0xd0, 0xe9, 0xd7, 0x60, 0x75)

// A heap text handed out by the host; the receiver deletes it.
class IVxlString {
public:
    virtual const wchar_t* GetText() = 0;
    virtual void Delete() = 0;

protected:
    ~IVxlString() = default;
};

// Preferences manager: reference counted, single-threaded. Preferences and
// groups are named by wide ids; hive selector 1 is HKEY_CURRENT_USER, 2
// HKEY_LOCAL_MACHINE.
MIDL_INTERFACE("8DDC80E0-409A-4664-A797-5F5E9815302E")
IPrefsMgr : public IUnknown {
    virtual void STDMETHODCALLTYPE LoadGroup(const wchar_t* groupId) = 0;
    virtual void STDMETHODCALLTYPE LoadAll() = 0;
    virtual void STDMETHODCALLTYPE UnloadGroup(const wchar_t* groupId) = 0;
    virtual void STDMETHODCALLTYPE UnloadAll() = 0;
    virtual IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const wchar_t* defaultValue) = 0;
    virtual int STDMETHODCALLTYPE GetIntOr(const wchar_t* id, int defaultValue) = 0;
    virtual void STDMETHODCALLTYPE GetRect(const wchar_t* id, RECT* rect) = 0;
    virtual void STDMETHODCALLTYPE GetPoint(const wchar_t* id, POINT* point) = 0;
    virtual bool STDMETHODCALLTYPE GetInt(const wchar_t* id, int* value) = 0;
    virtual bool STDMETHODCALLTYPE GetString(const wchar_t* id, IVxlString** value) = 0;
    virtual void STDMETHODCALLTYPE SetPoint(const wchar_t* id, const POINT* point) = 0;
    virtual void STDMETHODCALLTYPE SetRect(const wchar_t* id, const RECT* rect) = 0;
    virtual void STDMETHODCALLTYPE SetInt(const wchar_t* id, int value) = 0;
    virtual void STDMETHODCALLTYPE SetString(const wchar_t* id, const wchar_t* value) = 0;
    virtual void STDMETHODCALLTYPE GetRegistryPath(const wchar_t* id, wchar_t* buffer, int size) = 0;
    virtual bool STDMETHODCALLTYPE SavePref(const wchar_t* id, int hive) = 0;
    virtual bool STDMETHODCALLTYPE DeletePref(const wchar_t* id, int hive) = 0;
};
__CRT_UUID_DECL(IPrefsMgr, 0x8ddc80e0, 0x409a, 0x4664, 0xa7, 0x97, 0x5f, 0x5e, 0x98, 0x15, 0x30, 0x2e)

// The host's registry of named fonts; owned by the application context,
// which destroys it through Delete. Names compare exactly.
class IFontMgr {
public:
    virtual void SetFont(const char* name, HFONT font) = 0;
    virtual void CreateFont(const char* name, int pointSizeTenths, const wchar_t* faceName) = 0;
    virtual void CreateFontIndirect(const char* name, const LOGFONTW* logFont) = 0;
    virtual void RemoveFont(const char* name) = 0;
    virtual HFONT GetFont(const char* name) = 0;
    virtual ISubject* GetSubject() = 0;
    virtual void Delete() = 0;

protected:
    ~IFontMgr() = default;
};

// The shared printer settings; owned by the application context, which
// destroys them through Delete.
class IVxlPrinter {
public:
    virtual bool PrintDialog(HWND owner, HDC* dc, DWORD flags) = 0;
    virtual HGLOBAL GetDevNames() = 0;
    virtual HGLOBAL GetDevMode() = 0;
    virtual void SetOrientation(int orientation) = 0;
    virtual int GetOrientation() = 0;
    virtual void SetFitToPage(bool fit) = 0;
    virtual bool GetFitToPage() = 0;
    virtual int GetPaperRect(RECT* rect) = 0;
    virtual int GetPrintableRect(RECT* rect) = 0;
    virtual int GetMarginRect(RECT* rect) = 0;
    virtual int GetResolution(SIZE* resolution) = 0;
    virtual void Delete() = 0;

protected:
    ~IVxlPrinter() = default;
};

// The main frame's services for plug-ins; lives as long as the frame.
class IConsole {
public:
    virtual bool CreateDockWindow(const wchar_t* name, IVxlDockWindow** window) = 0;
    virtual void AddPreferencePages(IVxlPagedDialog* sheet) = 0;
    virtual IVxlString* GetPrintLogo() = 0;
    // A negative id opens the help contents.
    virtual void ShowHelp(int topicId) = 0;

protected:
    ~IConsole() = default;
};
