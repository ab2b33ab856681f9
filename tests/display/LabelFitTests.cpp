// Every label of the editors' layouts shows its whole text, as the editors
// are placed on their pages.
#include <gtest/gtest.h>

#include "EditorTestHost.h"
#include "LabelFit.h"

namespace {

TEST(LabelFit, EveryLabelOfTheEditorsShowsItsWholeText)
{
    const struct {
        const wchar_t* layout;
        int width, height;
    } cases[] = {
        {L"editortest-scales.ui", 700, 500},
        {L"editortest-bands.ui", 900, 400},
        {L"editortest-schemes.ui", 900, 500},
    };
    for (const auto& c : cases) {
        EditorTestHost host(c.layout, c.width, c.height);
        host.Show();
        EXPECT_EQ(label_fit::CutLabels(host.GetHwnd()), std::vector<std::wstring>{}) << c.layout;
    }
}

} // namespace
