/*
 * Supplies a graph control that occupies a fixed strip of its worksheet and registers it with the
 * control factory. The constructor sets the grid rectangle and the navigator options, and
 * Initialise later adjusts the actions the base class works with. Menus and tool bar come from
 * constant tables joined in one layout object. The worksheet reaches the control only through the
 * factory function, after construction.
 */
#include "tdgraph/control/XYOutingControl.h"

#include "display/controls/ControlFactory.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

using namespace tdgraph;

namespace {

// Where a new outing graph sits on its worksheet: a strip along the bottom.
constexpr RECT kOutingGridRect{0, 86, 100, 100};

const MenuEntry kDisplayMenu[] = {{kCmdShowDataLegend, true}, {kCmdOverlappedGroups, false}, {kCmdToggleTraceStyle, false}};
const MenuEntry kCursorMenu[] = {{kCmdCycleCursorStyle, true}, {kCmdPlaceDatum, false},     {kCmdShowDatum, false},
                                 {kCmdSwapCursors, true},      {kCmdAddAnnotation, true},   {kCmdCursorLeft, false},
                                 {kCmdCursorRight, false},     {kCmdFastCursorLeft, false}, {kCmdFastCursorRight, true}};
const MenuEntry kZoomMenu[] = {{kCmdZoomToCursors, true},    {kCmdZoomIn, false},         {kCmdZoomOut, false},
                               {kCmdZoomFullOut, false},     {kCmdZoomDefault, true},     {kCmdVerticalZoomIn, false},
                               {kCmdVerticalZoomOut, false}, {kCmdVerticalZoomFullOut, false}};
const MenuEntry kPanMenu[] = {{kCmdPanLeft, false}, {kCmdPanRight, true}, {kCmdPanUp, false}, {kCmdPanDown, false}};
const MenuEntry kToolBar[] = {{kCmdShowDatum, true},          {kCmdZoomToCursors, true},   {kCmdZoomIn, false},
                              {kCmdZoomOut, false},           {kCmdZoomFullOut, false},    {kCmdZoomDefault, true},
                              {kCmdVerticalZoomIn, false},    {kCmdVerticalZoomOut, false}, {kCmdVerticalZoomFullOut, true}};
const MenuLayout kLayout{kDisplayMenu, kCursorMenu, kZoomMenu, kPanMenu, {}, kToolBar, false};

// Commands the outing graph keeps for other code but takes no keys for.
constexpr int kKeyless[] = {kCmdShowOffsetAxis, kCmdShowVariance, kCmdShowStatus, kCmdShowMeasurements, kCmdCentreOnCursor};

} // namespace

CXYOutingControl::CXYOutingControl()
{
    GetNavigator().AddZoomSizer();
    SetGridRect(kOutingGridRect);
    GetNavigator().SetZoomDelegated(true);
}

void CXYOutingControl::Initialise()
{
    // The base class goes first, so a key it gives one of these actions is cleared afterwards and
    // not set again.
    CXYControl::Initialise();
    for (int id : kKeyless) {
        // An id with no action in the list is passed over.
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetKey(0);
    }
}

const MenuLayout& CXYOutingControl::GetMenuLayout() const
{
    return kLayout;
}

namespace tdgraph {

void RegisterOutingGraph()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kOutingTypeName, [](IControlContainer* container) -> IControl* {
        // The reference is taken before SetWorksheet, so one taken and dropped during that call is
        // not the last. It is not released here and goes out with the returned pointer.
        auto* control = new CXYOutingControl();
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterOutingGraph()
{
    // Group and name must stay the same pair that RegisterOutingGraph uses.
    UnregisterControlType(ControlFactoryGroup::Worksheet, kOutingTypeName);
}

} // namespace tdgraph
