// The time/distance graph's properties in the real program: a Circuit
// project with a log and a graph, the graph's Display page read and changed
// by real clicks from a second thread while its dialog runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"

namespace {

class GraphProperties : public ProgramRoad {};

// A check box or radio button of the label.
HWND Button(HWND dialog, const wchar_t* label)
{
    return modal::FindWindowOf(dialog, L"VxlCheckableButton", label);
}

// The edit right of the label.
HWND EditAfter(HWND dialog, const wchar_t* label)
{
    return modal::RightOf(dialog, modal::FindWindowOf(dialog, L"VxlStatic", label), L"VxlEdit");
}

} // namespace

TEST_F(GraphProperties, TheDisplayPageShowsTheSettingsFollowsItsRulesAndWritesThemBack)
{
    IControl* control = NewProjectWithGraph();
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(graph, nullptr);
    graph->SetTraceStyle(1);   // neither lines nor points
    graph->SetKeyPos(0);
    graph->SetKeyMode(2);
    graph->SetOverlapMode(true);
    graph->SetVarianceMode(0);
    graph->SetVarianceAutoScale(true);

    struct {
        bool found = false, lines = true, points = true, widthOn = true, sizeOn = false;
        bool keyForAll = true, keyOnOverlapped = false, keyOnTiled = true;
        bool manualOff = false, manualOn = false, minOn = false;
        std::wstring cursorStyle;
    } seen;
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Time/Distance Graph Properties");
        modal::CancelLeftOver leftOver(L"Time/Distance Graph Properties");
        if (!dialog) return;
        seen.found = true;
        seen.lines = modal::Checked(Button(dialog, L"Li&nes"));
        seen.points = modal::Checked(Button(dialog, L"&Points"));
        seen.widthOn = IsWindowEnabled(EditAfter(dialog, L"&Width :"));
        seen.sizeOn = IsWindowEnabled(EditAfter(dialog, L"&Size :"));
        HWND key = Button(dialog, L"Show legend &for all channels");
        seen.keyForAll = modal::Checked(key);
        seen.keyOnOverlapped = IsWindowEnabled(key);
        modal::Click(key);
        modal::WaitUntil([&] { return modal::Checked(key); });
        modal::Click(Button(dialog, L"Ti&led"));
        modal::WaitUntil([&] { return !IsWindowEnabled(key); });
        seen.keyOnTiled = IsWindowEnabled(key);
        HWND manual = Button(dialog, L"M&anual scale variance");
        seen.manualOff = IsWindowEnabled(manual);
        modal::Click(Button(dialog, L"Show Va&riance"));
        modal::WaitUntil([&] { return IsWindowEnabled(manual); });
        seen.manualOn = IsWindowEnabled(manual);
        modal::Click(manual);
        HWND min = EditAfter(dialog, L"M&in :");
        modal::WaitUntil([&] { return IsWindowEnabled(min); });
        seen.minOn = IsWindowEnabled(min);
        HWND combo = modal::RightOf(dialog, modal::FindWindowOf(dialog, L"VxlStatic", L"&Cursor Style :"), L"VxlComboBox");
        SendMessageW(combo, CB_SETCURSEL, 3, 0);
        seen.cursorStyle = modal::TextOf(combo);
        modal::Click(modal::FindWindowOf(dialog, L"VxlButton", L"&OK"));
        modal::WaitGone(dialog);
    });
    graph->ShowProperties(frame->GetHwnd());
    user.join();
    ASSERT_TRUE(seen.found);
    // Style 1 checks neither radio; the point size is then the one offered.
    EXPECT_FALSE(seen.lines);
    EXPECT_FALSE(seen.points);
    EXPECT_FALSE(seen.widthOn);
    EXPECT_TRUE(seen.sizeOn);
    // The key box follows the layout: on while overlapped, off once tiled.
    EXPECT_FALSE(seen.keyForAll);
    EXPECT_TRUE(seen.keyOnOverlapped);
    EXPECT_FALSE(seen.keyOnTiled);
    // The variance scale is offered only with the variance shown, its
    // bounds only when scaled by hand.
    EXPECT_FALSE(seen.manualOff);
    EXPECT_TRUE(seen.manualOn);
    EXPECT_TRUE(seen.minOn);
    EXPECT_EQ(seen.cursorStyle, L"Cross Hairs");

    EXPECT_EQ(graph->GetTraceStyle(), 1) << "neither radio checked: the style is kept";
    EXPECT_FALSE(graph->GetOverlapMode());
    EXPECT_EQ(graph->GetKeyPos(), 1);
    EXPECT_EQ(graph->GetKeyMode(), 0);
    EXPECT_EQ(graph->GetVarianceMode(), 2);
    EXPECT_FALSE(graph->GetVarianceAutoScale());
    EXPECT_EQ(graph->GetCursor()->GetStyle(), 3);
    EXPECT_EQ(graph->GetDatum()->GetStyle(), 3);
    control->Release();
}
