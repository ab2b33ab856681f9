// Docked rows, splitters and the client area laid out in a rectangle; the
// expected rectangles are worked out by hand from the 5-pixel splitters and
// the carving order top, bottom, left, right.

#include <gtest/gtest.h>

#include "platform/docking/DockLayout.h"

using namespace platform::docking;

namespace {

DockedPane Pane(int edge, int row, float offset, int thickness)
{
    DockedPane pane;
    pane.edge = edge;
    pane.row = row;
    pane.offset = offset;
    pane.width = thickness;
    pane.height = thickness;
    return pane;
}

void ExpectRect(const RECT& actual, const RECT& expected, const char* what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

} // namespace

TEST(DockLayout, RowsOnEveryEdgeAroundTheClient)
{
    // Given in a mixed order: rows and positions sort themselves.
    const std::vector<DockedPane> panes = {
        Pane(kEdgeRight, 1, 0.5f, 100), Pane(kEdgeTop, 0, 0.8f, 50),  Pane(kEdgeLeft, 0, 0.5f, 200),
        Pane(kEdgeBottom, 0, 0.5f, 100), Pane(kEdgeTop, 0, 0.2f, 50), Pane(kEdgeRight, 0, 0.5f, 150),
    };
    const DockLayoutResult layout = LayoutDockedPanes(RECT{0, 0, 800, 600}, panes);
    const struct {
        int pane;
        RECT rect;
    } cases[] = {
        {4, {0, 0, 398, 50}},      // top, first by position: (800 - 5) / 2 rounded
        {1, {403, 0, 800, 50}},    // top, after the 5-pixel splitter
        {3, {0, 500, 800, 600}},   // bottom spans the width
        {2, {0, 55, 200, 495}},    // left between the top and bottom splitters
        {5, {650, 55, 800, 495}},  // right, outer row
        {0, {545, 55, 645, 495}},  // right, inner row
    };
    for (const auto& c : cases) ExpectRect(layout.panes[c.pane], c.rect, "pane");
    ExpectRect(layout.client, RECT{205, 55, 540, 495}, "client");

    // One splitter inside the top row, one inside each of the five rows.
    ASSERT_EQ(layout.splitters.size(), 6u);
    int paneSplitters = 0;
    for (const Splitter& splitter : layout.splitters) {
        if (splitter.kind != SplitterKind::Pane) continue;
        ++paneSplitters;
        ExpectRect(splitter.rect, RECT{398, 0, 403, 50}, "pane splitter");
        EXPECT_EQ(splitter.before, 4);
        EXPECT_EQ(splitter.after, 1);
    }
    EXPECT_EQ(paneSplitters, 1);
    const struct {
        int edge, row;
        RECT rect;
    } rows[] = {
        {kEdgeTop, 0, {0, 50, 800, 55}},    {kEdgeBottom, 0, {0, 495, 800, 500}},
        {kEdgeLeft, 0, {200, 55, 205, 495}}, {kEdgeRight, 0, {645, 55, 650, 495}},
        {kEdgeRight, 1, {540, 55, 545, 495}},
    };
    for (const auto& r : rows) {
        bool found = false;
        for (const Splitter& splitter : layout.splitters) {
            if (splitter.kind != SplitterKind::Row || splitter.edge != r.edge || splitter.row != r.row) continue;
            ExpectRect(splitter.rect, r.rect, "row splitter");
            found = true;
        }
        EXPECT_TRUE(found) << "edge " << r.edge << " row " << r.row;
    }
}

TEST(DockLayout, WeightsShareTheRowAndTheLastPaneEndsAtTheEnd)
{
    std::vector<DockedPane> panes = {Pane(kEdgeLeft, 0, 0.1f, 100), Pane(kEdgeLeft, 0, 0.5f, 120),
                                     Pane(kEdgeLeft, 0, 0.9f, 80)};
    panes[0].weight = 1;
    panes[1].weight = 2;
    panes[2].weight = 1;
    // 410 - 2 splitters = 400 usable: 100, 200, 100; the row is as thick as
    // its thickest pane.
    const DockLayoutResult layout = LayoutDockedPanes(RECT{0, 0, 500, 410}, panes);
    ExpectRect(layout.panes[0], RECT{0, 0, 120, 100}, "first");
    ExpectRect(layout.panes[1], RECT{0, 105, 120, 305}, "second");
    ExpectRect(layout.panes[2], RECT{0, 310, 120, 410}, "third");
    ExpectRect(layout.client, RECT{125, 0, 500, 410}, "client");
}

TEST(DockLayout, ASmallAreaSqueezesRowsWithoutLosingTheirSizes)
{
    const std::vector<DockedPane> panes = {Pane(kEdgeLeft, 0, 0.5f, 200), Pane(kEdgeRight, 0, 0.5f, 150)};
    const DockLayoutResult layout = LayoutDockedPanes(RECT{0, 0, 300, 200}, panes);
    ExpectRect(layout.panes[0], RECT{0, 0, 200, 200}, "left keeps its width");
    ExpectRect(layout.panes[1], RECT{205, 0, 300, 200}, "right takes what is left");
    EXPECT_EQ(layout.client.right - layout.client.left, 0);
    EXPECT_EQ(panes[1].width, 150);

    const DockLayoutResult empty = LayoutDockedPanes(RECT{10, 20, 110, 220}, {});
    ExpectRect(empty.client, RECT{10, 20, 110, 220}, "no panes: all client");
    EXPECT_TRUE(empty.splitters.empty());
}
