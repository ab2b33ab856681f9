// A keystroke in the expression editor over a 1,500-character expression
// and a log of 2,000 channels: the text parsed and checked, highlighted, the
// units button updated and, inside an unterminated quote, the completion
// list filled; beside parsing the same text alone, in the same run. The goal
// is a display frame (16.7 ms) per keystroke.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/ManyChannelsLog.h"
#include "BestTime.h"
#include "analysis/AnalysisLibrary.h"
#include "analysis/maths/ExpressionEdit.h"
#include "analysis/maths/MathExprDialog.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataLibrary.h"
#include "data/DataSource.h"
#include "display/DisplayLibrary.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/eval/MathEngine.h"
#include "mathlang/parse/MathParseState.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

namespace {

constexpr int kChannels = 2000;
constexpr int kRepeats = 15;
constexpr size_t kExpressionLength = 1500;
constexpr double kFrameMs = 1000.0 / 60;

using Libraries =
    platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, DataLibraryScope,
                           platform::LibraryScope<InitialiseMaths, FinaliseMaths>,
                           platform::LibraryScope<DisplayInitialise, DisplayFinalise>, ChannelsLibraryScope,
                           platform::LibraryScope<AnalysisInitialise, AnalysisFinalise>>;

class BenchmarkProfile : public SingleLogProfile {
public:
    // As a session's profile: the active log's channels.
    CChannelDescriptor* FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block) override
    {
        CChannelDescriptorBlock* searched = block ? block : source->GetLayer(tstring())->GetDescriptorBlock();
        CChannelDescriptor* found = nullptr;
        return searched && searched->FindDescriptor(name, &found) ? found : nullptr;
    }
};

void BuildLog(CDataSource& source)
{
    CDataLayer* layer = source.AddLayer(std::make_unique<CDataLayer>(tstring()));
    CChannelBlock* channels = layer->GetLoggedChannelBlock();
    CChannelDescriptorBlock* descriptors = layer->GetLoggedDescriptorBlock();
    for (int i = 0; i < kChannels; ++i) {
        auto ownedDescriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(ManyChannelName(i).c_str()));
        auto* descriptor = ownedDescriptor.get();
        descriptor->SetDisplayUnitName(ManyChannelUnit(i));
        descriptors->AddDescriptor(std::move(ownedDescriptor));
        channels->AddChannel(std::make_unique<CChannel>(descriptor));
    }
}

// Channel references with their units, joined by operators, to the length.
std::string LongExpression()
{
    std::string text;
    for (int i = 0; text.size() < kExpressionLength; i += 37) {
        if (!text.empty()) text += " + ";
        text.append("'").append(ManyChannelName(i % kChannels)).append("' [").append(ManyChannelUnit(i % kChannels));
        text.append("] * 2");
    }
    return text;
}

struct Case {
    const char* what;
    std::string text;   // before the keystroke
    wchar_t key;
};

class MeasuredDialog : public MeasuredInLoop<CMathExprDialog, IDCANCEL> {
public:
    using MeasuredInLoop::MeasuredInLoop;
    std::vector<Case> cases;
    CChannelProfile* profile = nullptr;

private:
    void MeasureAll() override
    {
        for (const Case& c : cases) Measure(c);
    }

    // The text typed once and formatted, then the key and Backspace typed
    // in turn: each keystroke as the user makes it, with the repaint of the
    // edit and of the completion list.
    double Keystroke(HWND edit, wchar_t key)
    {
        HWND list = GetScriptEdit()->GetCompletionList().m_hWnd;
        LARGE_INTEGER start, stop, frequency;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        if (key == VK_BACK) {
            ::SendMessageW(edit, WM_KEYDOWN, VK_BACK, 0);
            ::SendMessageW(edit, WM_KEYUP, VK_BACK, 0);
        } else {
            ::SendMessageW(edit, WM_CHAR, key, 0);
        }
        ::UpdateWindow(edit);
        ::UpdateWindow(list);
        QueryPerformanceCounter(&stop);
        return (stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
    }

    void Measure(const Case& c)
    {
        CExpressionEdit* edit = GetScriptEdit();
        HWND hwnd = edit->GetHwnd();
        edit->SetScriptText(c.text);
        const CHARRANGE end{-1, -1};
        edit->SetSel(end);
        Keystroke(hwnd, c.key);
        Keystroke(hwnd, VK_BACK);
        double typed = 1e300, erased = 1e300;
        for (int i = 0; i < kRepeats; ++i) {
            typed = std::min(typed, Keystroke(hwnd, c.key));
            erased = std::min(erased, Keystroke(hwnd, VK_BACK));
        }
        // The list alone, filled again for the same name.
        const CompletionRange range = edit->GetCompletionRange();
        const double list = range.IsEmpty() ? 0.0 : BestMilliseconds([&] {
            edit->GetCompletionList().SetItems({});
            edit->ShowCompletion(range.start, range.end);
        }, kRepeats);
        const double highlight = BestMilliseconds([&] { Highlight(); }, kRepeats);
        std::string text = c.text;
        text.push_back(static_cast<char>(c.key));
        const double parse = BestMilliseconds([&] { ParseMathScript(text.c_str(), profile, nullptr); }, kRepeats);
        std::printf("%-18s %5zu chars  key %6.2f ms  Backspace %6.2f ms  (list %6.2f ms, highlight %6.2f ms)  parse alone "
                    "%6.3f ms  ratio %6.1f  of a frame %4.2f  list rows %d\n",
                    c.what, text.size(), typed, erased, list, highlight, parse, std::max(typed, erased) / parse,
                    std::max(typed, erased) / kFrameMs, edit->GetCompletionList().GetCount());
    }
};

} // namespace

int main()
{
    InitDialogControls();
    Libraries libraries;
    {
        InMemoryLog<BenchmarkProfile> log;
        BuildLog(log.source);
        CMathBlock block(&log.profile);
        const std::string expression = LongExpression();
        MeasuredDialog dialog(nullptr, &block, nullptr);
        dialog.profile = &log.profile;
        dialog.cases = {
            {"valid text", expression + " + 1", '0'},
            {"completing a name", expression + " + 'eng", 'i'},
            // The first letter after the quote: the list appears.
            {"list appearing", expression + " + '", 'e'},
        };
        dialog.DoModal();
    }
    return 0;
}
