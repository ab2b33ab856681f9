// Annotations of the time/distance graph: added at the cursor through the
// annotation dialog typed into by real input, edited and removed through
// the annotation's own menu, and kept with the log's side file so that they
// come back when the log is read again.
#include <gtest/gtest.h>

#include <functional>

#include "GraphFixture.h"
#include "ModalDialogs.h"
#include "TempFolder.h"
#include "core/tpath.h"
#include "data/ldfile/LdxFile.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

constexpr double kLogEnd = 10e6;

class AnnotatedGraph : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        log.Add("Speed", 100, std::vector<float>(1000, 1.0f));
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        ASSERT_NE(nullptr, graph);
        graph->AddGraph()->AddChannel(CQualifiedName("Speed"));
        graph->SetLinkCursor(false);
        ShowMain(graph, {log.All()});
    }
    CMarkerGroup* Annotations(CTestLog& of) { return of.All()->GetDataLayer()->GetMarkerBlock()->FindGroup(L"Annotations"); }
    // The annotation items of the marker strip.
    std::vector<CXYAnnotation*> Items()
    {
        std::vector<CXYAnnotation*> found;
        for (const auto& item : graph->GetStrips().GetMarkerContainer()->GetMarkers())
            if (auto* annotation = dynamic_cast<CXYAnnotation*>(item.get())) found.push_back(annotation);
        return found;
    }
    // Types the text into the annotation dialog that a command opens, then OK.
    std::wstring Annotate(const std::function<void()>& open, const std::wstring& text)
    {
        std::wstring shown;
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(L"Add Annotation");
            HWND dialog = modal::WaitForDialog(L"Add Annotation");
            HWND edit = dialog ? modal::FindWindowOf(dialog, L"VxlEdit") : nullptr;
            if (!edit) return;
            shown = modal::TextOf(edit);
            // The picture of a note's marker and tool tip, 116 by 64.
            RECT picture{};
            if (HWND image = modal::FindWindowOf(dialog, L"VxlImage")) ::GetClientRect(image, &picture);
            pictureSize = SIZE{picture.right, picture.bottom};
            // The old text is selected: typing replaces it.
            modal::TypeText(text);
            modal::WaitUntil([&] { return modal::TextOf(edit) == text; });
            modal::ClickAndClose(dialog, IDOK);
        });
        open();
        EXPECT_TRUE(user.Finish());
        return shown;
    }

    CTestLog log{kLogEnd};
    CXYControl* graph = nullptr;
    TempFolder folder;
    SIZE pictureSize{0, 0};
};

} // namespace

TEST_F(AnnotatedGraph, AnAnnotationAtTheCursorIsEditedRemovedAndKeptWithTheLog)
{
    CXYRangeAxis* axis = graph->GetRangeAxis();
    ASSERT_NE(nullptr, axis);
    axis->SetMarkerValue(4e6, graph->GetCursor()->GetMarker());
    EXPECT_EQ(L"", Annotate([&] { graph->HandleAction(tdgraph::kCmdAddAnnotation); }, L"Brake early"));
    EXPECT_EQ(116, pictureSize.cx);
    EXPECT_EQ(64, pictureSize.cy);
    CMarkerGroup* group = Annotations(log);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(1u, group->GetMarkers().size());
    CMarker* marker = group->GetMarkers()[0];
    double time = 0;
    ASSERT_TRUE(marker->GetAbsoluteTime(time));
    EXPECT_DOUBLE_EQ(4e6, time);
    EXPECT_EQ(L"ANO", marker->GetClassName());
    EXPECT_EQ(L"1", marker->GetName());
    EXPECT_EQ(L"Brake early", marker->GetComment());
    EXPECT_EQ(2, group->GetNextNumber());
    EXPECT_TRUE(group->IsModified());
    // The strip shows it, its tool tip the note.
    { CGraphPicture painted(graph); }
    ASSERT_EQ(1u, Items().size());
    EXPECT_EQ(L"Brake early", Items()[0]->GetTipText());

    // Its menu (shown over its marker in the strip) edits it.
    const RECT& strip = graph->GetStrips().GetMarkerContainer()->GetRect();
    POINT at{Items()[0]->GetPixel(), (strip.top + strip.bottom) / 2};
    POINT screen = at;
    ::ClientToScreen(graph->GetWindow(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    CVxlPopupMenu* menu = graph->GetPopupMenu();
    ASSERT_EQ(graph->GetAnnotationMenu(), menu);
    ASSERT_EQ(2, menu->GetItemCount());
    EXPECT_EQ(L"Brake early", Annotate([&] { graph->HandleAction(tdgraph::kCmdEditAnnotation); }, L"Brake later"));
    EXPECT_EQ(L"Brake later", marker->GetComment());
    { CGraphPicture painted(graph); }
    ASSERT_EQ(1u, Items().size());
    EXPECT_EQ(L"Brake later", Items()[0]->GetTipText());

    // Saved with the log's side file, it comes back with the log.
    const std::wstring ldx = folder.File(L"run.ldx");
    ASSERT_TRUE(CLdxFile(&log.GetSource(), tpath(ldx)).Write());
    CTestLog reread{kLogEnd};
    ASSERT_TRUE(CLdxFile(&reread.GetSource(), tpath(ldx)).Read(true));
    CMarkerGroup* kept = Annotations(reread);
    ASSERT_NE(nullptr, kept);
    ASSERT_EQ(1u, kept->GetMarkers().size());
    EXPECT_EQ(L"Brake later", kept->GetMarkers()[0]->GetComment());
    EXPECT_EQ(L"ANO", kept->GetMarkers()[0]->GetClassName());
    ASSERT_TRUE(kept->GetMarkers()[0]->GetAbsoluteTime(time));
    EXPECT_DOUBLE_EQ(4e6, time);
    EXPECT_EQ(2, kept->GetNextNumber());
    reread.Add("Speed", 100, std::vector<float>(1000, 1.0f));
    data->SetMain({reread.All()});
    Pump();
    { CGraphPicture painted(graph); }
    ASSERT_EQ(1u, Items().size());
    EXPECT_EQ(L"Brake later", Items()[0]->GetTipText());
    data->SetMain({log.All()});
    Pump();
    { CGraphPicture painted(graph); }

    // Removed through the menu: gone from the strip and the log.
    ASSERT_EQ(1u, Items().size());
    at.x = Items()[0]->GetPixel();
    screen = at;
    ::ClientToScreen(graph->GetWindow(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    ASSERT_EQ(graph->GetAnnotationMenu(), graph->GetPopupMenu());
    graph->HandleAction(tdgraph::kCmdRemoveAnnotation);
    EXPECT_TRUE(group->GetMarkers().empty());
    { CGraphPicture painted(graph); }
    EXPECT_TRUE(Items().empty());
    // Without an annotation chosen the menu's commands do nothing.
    graph->HandleAction(tdgraph::kCmdRemoveAnnotation);
}
