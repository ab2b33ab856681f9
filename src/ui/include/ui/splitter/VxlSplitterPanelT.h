#pragma once
// The window part both splitter panels share: their panes are created with
// the panel's window and destroyed before it, and their message map runs the
// splitter's handlers, then the framework window's, then reflects the
// children's notifications back to them.

#include "platform/window/Reflection.h"
#include "ui/splitter/VxlSplitterPanelBase.h"
#include "ui/window/VxlWindowImpl.h"

template <class T, bool Vertical>
class CVxlSplitterPanelT : public CVxlWindowImpl<T, CVxlSplitterPanelBase> {
    using Impl = CVxlWindowImpl<T, CVxlSplitterPanelBase>;

public:
    bool IsVertical() const override { return Vertical; }

    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        Impl::OnCreate(message, wParam, lParam, handled);
        this->CreatePanes();
        return 0;
    }

    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        this->DestroyPanes();
        return Impl::OnDestroy(message, wParam, lParam, handled);
    }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        if (this->ProcessSplitterMessage(hwnd, message, wParam, lParam, result)) return true;
        if (Impl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId)) return true;
        return platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
    }
};
