#pragma once
// A dock window as plug-ins see it: a reference-counted object that shows
// one plug-in view inside a dockable tool window of the main frame. The
// order of the operations is shared by the host and the plug-ins.

#include <windows.h>
#include <unknwn.h>

#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "interfaces/notify/Subject.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/window/WindowInterfaces.h"

// The owner's answers on closing and on the Escape key.
class IVxlDockWindowEvent {
public:
    // True allows the window to close (hide).
    virtual bool OnClose() = 0;
    // True when the owner handled the Escape key itself.
    virtual bool OnEscape() = 0;

protected:
    ~IVxlDockWindowEvent() = default;
};

// Subject type number and events of a dock window.
constexpr DWORD kDockWindowShown = 0x4000;
constexpr DWORD kDockWindowHidden = 0x8000;
constexpr DWORD kDockWindowTransparencyApplied = 0x10000;

// How a floating dock window lets the frame show through it.
struct VxlDockTransparency {
    int mode;
    int value;
};

class IVxlDockWindow : public IUnknown {
public:
    using Transparency = VxlDockTransparency;

    virtual const char* GetName() = 0;
    virtual IVxlWindow* GetView() = 0;
    virtual void SetView(IVxlWindow* view) = 0;
    virtual ISubject* GetSubject() = 0;
    virtual IActionHandler* GetParentHandler() = 0;
    virtual void SetParentHandler(IActionHandler* handler) = 0;
    virtual IVxlDockWindowEvent* GetEvents() = 0;
    virtual void SetEvents(IVxlDockWindowEvent* events) = 0;
    virtual HWND GetHwnd() = 0;
    virtual HWND SetFocus() = 0;
    virtual bool IsVisible() = 0;
    virtual bool Show(bool visible) = 0;
    virtual void Activate() = 0;
    virtual bool Deactivate() = 0;
    virtual void UpdateState() = 0;
    virtual const wchar_t* GetLabel() = 0;
    virtual void SetLabel(const wchar_t* label) = 0;
    virtual Transparency GetTransparency() = 0;
    virtual void SetTransparency(Transparency transparency) = 0;
    virtual void GetMinTrackSize(int* cx, int* cy) = 0;
    virtual void SetMinTrackSize(int cx, int cy) = 0;
    virtual bool Dock(int side, float fraction) = 0;
    virtual bool Float() = 0;
    virtual bool IsDocking() = 0;
    virtual bool IsFloating() = 0;
    virtual bool PinUp() = 0;
    virtual bool IsPinned() = 0;
    virtual int GetDockSide() = 0;
    virtual void SetDockSide(int side, bool pinned) = 0;
    virtual int GetDockIndex() = 0;
    virtual float GetDockOffset() = 0;
    virtual void SetDockOffset(float offset) = 0;
    virtual void SetFloatingRect(int x, int y, int cx, int cy) = 0;
    virtual int GetWidth() = 0;
    virtual void SetWidth(int width) = 0;
    virtual int GetHeight() = 0;
    virtual void SetHeight(int height) = 0;
    virtual DWORD GetPackedDockState() = 0;
    virtual bool Load(IChunkReader* reader) = 0;
    virtual void Save(IChunkWriter* writer) = 0;
};

__CRT_UUID_DECL(IVxlDockWindow, 0xA2F12AFE, 0xFB4A, 0x4329, 0xA6, 0xAB, 0xEE, 0x9E, 0x13, 0x2C, 0x78, 0x6C)

inline const IID& IID_IVxlDockWindow = __uuidof(IVxlDockWindow);
