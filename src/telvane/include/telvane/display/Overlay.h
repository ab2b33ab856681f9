#pragma once
// A small box shown over the simulator's full-screen window through a
// DirectDraw 7 hardware overlay. Where the display driver offers no overlay
// (Wine, most current drivers), Create fails and the plug-in runs without it.

#include <windows.h>
#include <ddraw.h>

#include <string>

class COverlay {
public:
    COverlay() = default;
    virtual ~COverlay();
    COverlay(const COverlay&) = delete;
    COverlay& operator=(const COverlay&) = delete;

    virtual bool Draw(IDirectDrawSurface7* surface) = 0;

    bool Create(int width, int height);
    bool Show();
    bool SetPositionAndShow(int left, int top);
    bool Hide();
    void Release();
    bool IsShown() const { return m_shown; }

protected:
    int m_width = 0;
    int m_height = 0;

private:
    IDirectDraw7* m_directDraw = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_overlay = nullptr;
    IDirectDrawSurface7* m_backBuffer = nullptr;   // not owned: attached to the overlay
    int m_left = 0;
    int m_top = 0;
    bool m_shown = false;
};

class CTextOverlay : public COverlay {
public:
    bool Draw(IDirectDrawSurface7* surface) override;
    bool SetTextAndShow(const std::string& text, int left, int top);

private:
    std::string m_text;
};
