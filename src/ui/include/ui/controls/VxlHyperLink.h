#pragma once
// A line of text as a clickable link in a layout: "Label" is shown in
// "LinkColor", underlined, in "HotLinkColor" while the mouse is over it and
// in "VisitedLinkColor" once followed. It opens nothing itself: a click (or
// Enter or Space) fires ClickEvent with (link, the "HyperLink" text as a
// const wchar_t*, 0); a last handler answering 1 marks the link visited.
// "HyperLink" is also the tool tip. Layouts create it as "CVxlHyperLink".
//
// The framework window and the link control share one Win32 window: the
// control draws and hit-tests, the framework window (subclassing it) sees
// every message first.

#include "platform/controls/HyperLinkImpl.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlHyperLink;

class CVxlHyperLinkCtrl : public platform::HyperLinkImpl<CVxlHyperLinkCtrl> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    explicit CVxlHyperLinkCtrl(CVxlHyperLink* owner) : m_owner(owner) {}

    void DoPaint(HDC dc) override;
    bool Navigate() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    bool IsHot() const { return m_hot; }

private:
    CVxlHyperLink* m_owner;   // not owned
    bool m_hot = false;
};

class CVxlHyperLink : public CVxlWindowImpl<CVxlHyperLink, CVxlWindow> {
public:
    CVxlHyperLink();
    ~CVxlHyperLink() override;

    void CreateHwnd() override;
    void OnLabelChanged() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    virtual void OnHyperLinkChanged();
    void CalcDefaultSize() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CVxlHyperLinkCtrl* GetLinkCtrl() const { return m_link; }

    CStringResProperty m_hyperLink;
    CCOLORREFProperty m_linkColor;
    CCOLORREFProperty m_hotLinkColor;
    CCOLORREFProperty m_visitedLinkColor;
    CEvent ClickEvent;

private:
    CVxlHyperLinkCtrl* m_link = nullptr;   // owned
};
