// The pane dialog of the time/distance graph, run modally and answered by
// real input: positions as percentages from the bottom, refused edges, the
// scale modes and the scale lines.
#include <gtest/gtest.h>

#include "../tdgraph/GraphFixture.h"
#include "ModalDialogs.h"
#include "display/editors/ScaleCtrl.h"
#include "histogram/panes/XYGraphDialog.h"
#include "tdgraph/panes/SizerPosition.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatSpinEdit.h"

namespace {

// Must match the dialog's caption, by which the second thread finds it.
constexpr wchar_t kCaption[] = L"Group Properties";

class PaneDialog : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        ASSERT_NE(nullptr, graph);
        pane = graph->AddGraph();
        ASSERT_NE(nullptr, pane);
    }
    // Runs the dialog while another thread reads the edits, types the new
    // texts (empty: left alone) and presses OK (then Cancel when refused).
    std::pair<std::wstring, std::wstring> Run(bool tiled, const std::wstring& hi, const std::wstring& lo,
                                              bool* refused = nullptr)
    {
        // The second thread uses this dialog and the locals below by reference, so it has to be
        // finished before Run returns.
        CXYGraphDialog dialog(pane);
        dialog.SetTiled(tiled);
        std::pair<std::wstring, std::wstring> shown;
        bool stayed = false;
        // Started ahead of DoModal, which blocks this thread until the dialog is closed.
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(kCaption);
            HWND window = modal::WaitForDialog(kCaption);
            if (!window) return;
            HWND hiEdit = dialog.GetHiEdit()->GetHwnd();
            HWND loEdit = dialog.GetLoEdit()->GetHwnd();
            // Text in the edit shows that the dialog has filled in its values; reading earlier
            // could give an empty string.
            modal::WaitUntil([&] { return !modal::TextOf(hiEdit).empty(); });
            shown = {modal::TextOf(hiEdit), tiled ? L"" : modal::TextOf(loEdit)};
            if (!hi.empty()) modal::ReplaceText(hiEdit, hi);
            if (!lo.empty()) modal::ReplaceText(loEdit, lo);
            modal::Click(::GetDlgItem(window, IDOK));
            // A refusal is recognised by the window still being there 1.5 seconds after OK. It is
            // then cancelled, or DoModal would not return.
            stayed = !modal::WaitUntil([&] { return !::IsWindow(window); }, 1500);
            if (stayed) modal::ClickAndClose(window, IDCANCEL);
        });
        dialog.DoModal(host);
        // Waits for the other thread, which writes shown and stayed, before either is read.
        EXPECT_TRUE(user.Finish());
        if (refused) *refused = stayed;
        return shown;
    }
    CXYControl* graph = nullptr;
    CXYGraph* pane = nullptr;
};

} // namespace

// Positions count thousandths from the top: 450 - 200 = 250 shows as 25.0, and 30 moves the end to
// 200 + 300 = 500. The start stays where it is, so 90 would put the end at 1100, beyond 1000.
TEST_F(PaneDialog, ATiledPaneShowsItsSizeAndTakesANewOne)
{
    pane->GetBoundStart(0).SetPosition(200);
    pane->GetBoundEnd(0).SetPosition(450);
    EXPECT_EQ(L"25.0", Run(true, L"30", L"").first);
    EXPECT_EQ(200, pane->GetBoundStart(0).GetPosition());
    EXPECT_EQ(500, pane->GetBoundEnd(0).GetPosition());
    // Past the bottom of the plot: refused, nothing changes.
    bool refused = false;
    Run(true, L"90", L"", &refused);
    EXPECT_TRUE(refused);
    EXPECT_EQ(500, pane->GetBoundEnd(0).GetPosition());
}

// The edges are stored from the top but shown from the bottom: 100 reads 90.0 and 600 reads 40.0.
// Typing 80 and 10 gives 200 and 900. Bounds with index 1 belong to the overlapped layout, index 0
// to the tiled one.
TEST_F(PaneDialog, AnOverlappedPaneCountsFromTheBottomAndRefusesInvertedEdges)
{
    pane->GetBoundStart(1).SetPosition(100);
    pane->GetBoundEnd(1).SetPosition(600);
    const auto shown = Run(false, L"80", L"10");
    EXPECT_EQ(L"90.0", shown.first);
    EXPECT_EQ(L"40.0", shown.second);
    EXPECT_EQ(200, pane->GetBoundStart(1).GetPosition());
    EXPECT_EQ(900, pane->GetBoundEnd(1).GetPosition());
    bool refused = false;
    // An upper edge of 20 under a lower edge of 50 would mean a start of 800 and an end of 500.
    Run(false, L"20", L"50", &refused);
    EXPECT_TRUE(refused);
    EXPECT_EQ(200, pane->GetBoundStart(1).GetPosition());
    EXPECT_EQ(900, pane->GetBoundEnd(1).GetPosition());
}

TEST_F(PaneDialog, ScaleModesMapOneToOneAndLinesGoBack)
{
    pane->SetScaleMode(tdgraph::kScaleAuto);
    pane->GetScaleLine(1).enabled = true;
    pane->GetScaleLine(1).value = 3.5f;
    // Empty texts leave the edits alone, so this is a plain OK: whatever the dialog took from the
    // pane has to come back unchanged.
    Run(false, L"", L"");
    EXPECT_EQ(tdgraph::kScaleAuto, pane->GetScaleMode()); // untouched: stays automatic
    EXPECT_TRUE(pane->GetScaleLine(1).enabled);
    EXPECT_FLOAT_EQ(3.5f, pane->GetScaleLine(1).value);

    pane->SetScaleMode(tdgraph::kScaleManual);
    pane->SetScaleRange(-2, 8);
    // The same plain OK in manual mode, where the range must survive the trip through the dialog
    // too.
    Run(false, L"", L"");
    EXPECT_EQ(tdgraph::kScaleManual, pane->GetScaleMode());
    float min = 0, max = 0;
    pane->GetScaleRange(min, max);
    EXPECT_FLOAT_EQ(-2, min);
    EXPECT_FLOAT_EQ(8, max);
}
