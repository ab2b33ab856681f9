#pragma once
// The command bar's control: the menu bar tool bar with the program's flat
// drawing of its buttons and of every popup item (tinted highlight, tinted
// icon column, the actions' icons raised over their shadow).

#include "platform/commandbar/CommandBarCtrl.h"

class CVxlCommandBarImpl : public platform::CommandBarCtrlImpl<CVxlCommandBarImpl> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    // Custom drawing of the bar buttons, from the top-level window.
    LRESULT OnMenuBarCustomDraw(NMCUSTOMDRAW* draw);

protected:
    LRESULT OnParentCustomDraw(NMCUSTOMDRAW* draw) override { return OnMenuBarCustomDraw(draw); }
    void DrawItem(const DRAWITEMSTRUCT* draw, const platform::CommandBarItem& item) override;
};
