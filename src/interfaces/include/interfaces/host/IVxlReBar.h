#pragma once
// The host's rebar as the host and the plug-ins share it: bands found by
// name (letter case aside), each holding at most one framework window.
// Plain interfaces without reference counting; the order of their
// operations is shared with the plug-ins.

#include <windows.h>

#include "interfaces/window/WindowInterfaces.h"

class IVxlReBar;

class IVxlReBarBand {
public:
    virtual const char* GetName() = 0;
    // The band's index in the rebar control.
    virtual int GetIndex() = 0;
    virtual IVxlReBar* GetReBar() = 0;
    virtual IVxlWindow* GetChild() = 0;
    // Not owned; none empties and hides the band.
    virtual void SetChild(IVxlWindow* child) = 0;
    virtual bool GetBreak() = 0;
    // The band starts a new row.
    virtual void SetBreak(bool on) = 0;
    virtual void Maximize() = 0;
    virtual void Minimize() = 0;
    // Sizes the band from its child's preferred size.
    virtual void Update() = 0;

protected:
    ~IVxlReBarBand() = default;
};

class IVxlReBar {
public:
    // An unknown name appends a hidden band; never none.
    virtual IVxlReBarBand* FindBand(const char* name) = 0;
    virtual int GetBandCount() = 0;
    virtual HWND GetHwnd() = 0;

protected:
    ~IVxlReBar() = default;
};
