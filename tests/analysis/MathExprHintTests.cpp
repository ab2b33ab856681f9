// The expression editor over a log with an "Engine Speed": a channel's
// name written in square brackets where a value belongs keeps the parser's
// message in the status line, and the tip says that brackets hold units and
// how the name is written instead.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "DialogTestWindows.h"
#include "MathsTestSession.h"
#include "analysis/maths/ExpressionEdit.h"
#include "analysis/maths/MathExprDialog.h"
#include "mathlang/constants/MathBlock.h"
#include "ui/controls/VxlEdit.h"

namespace {

class MathExprHint : public MathsTestSession {
protected:
    void SetUp() override
    {
        MathsTestSession::SetUp();
        LdTestLog log;
        log.channels = {Channel(1, "Engine Speed", "")};
        CSessionChannelProfile::CLoggedItem* item = AttachLog(logs.WriteFile(L"hint.ld", LdTestFile(log).Bytes()));
        ASSERT_NE(item, nullptr);
        profile->SetActiveItem(item);
        block = item->GetDataBlock()->GetMathBlock();
    }

    CMathBlock* block = nullptr;
};

} // namespace

TEST_F(MathExprHint, BracketsWhereAValueBelongsAreExplainedBesideTheParsersMessage)
{
    const struct {
        const wchar_t* text;
        const wchar_t* status;
        const wchar_t* named;   // what the tip shows in quotes; null: no tip
    } cases[] = {
        {L"[Engine Speed]/1000", L"Incomplete expression.", L"'Engine Speed'"},
        {L"2 * [Engine Speed]", L"Missing expression.", L"'Engine Speed'"},
        {L"1 2", L"Incomplete expression.", nullptr},
        {L"1[m]", L"Incomplete expression.", nullptr},
        {L"'Engine Speed'[m][n]", L"Incomplete expression.", nullptr},
    };
    Scripted<CMathExprDialog> dialog(nullptr, block, nullptr);
    std::vector<bool> tips;
    std::vector<std::wstring> statuses, tipTexts;
    dialog.script = [&](Scripted<CMathExprDialog>& running) {
        for (const auto& c : cases) {
            running.GetScriptEdit()->SetText(c.text);
            tips.push_back(running.GetScriptEdit()->IsTipShown());
            tipTexts.push_back(running.GetScriptEdit()->GetTipText());
            statuses.push_back(running.GetStatusEdit()->GetText());
        }
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    ASSERT_EQ(tips.size(), std::size(cases));
    for (size_t i = 0; i < tips.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(statuses[i], cases[i].status);
        EXPECT_EQ(tips[i], cases[i].named != nullptr);
        if (cases[i].named) {
            EXPECT_NE(tipTexts[i].find(cases[i].named), std::wstring::npos);
            EXPECT_NE(tipTexts[i].find(L"units"), std::wstring::npos);
        }
    }
}
