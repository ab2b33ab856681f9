// Parses a maths file of 200 expressions (channel references with units and
// range names, constants, calls, every operator level) through the whole
// parse protocol, and an editor-length script as the expression editor does
// on every keystroke, beside a plain pass over the same text that only
// classifies its characters; prints the times, the time per expression and
// the ratio to the plain pass.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BestTime.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/parse/MathParseState.h"

namespace {

constexpr int kExpressions = 200;
constexpr int kRepeats = 7;
// About 16.67 ms, so an editor parse of 1.5 ms prints as 0.09 of a frame.
constexpr double kFrameMs = 1000.0 / 60.0;

class BenchDataBlock : public CDataBlock {
public:
    // Hands out the block's own member, so the constants that main adds through this call are
    // there when the parser is given the block.
    CMathBlock* GetMathBlock() override { return &m_maths; }

private:
    CMathBlock m_maths;
};

const char* const kChannels[] = {"Engine Speed", "Wheel Speed FL", "Wheel Speed FR", "Throttle Pos",
                                 "Lateral G",    "Brake Pressure", "Gear",           "Lap Distance"};
const char* const kConstants[] = {"Final Drive", "Tyre Radius", "Gravity"};

std::string Term(unsigned& seed)
{
    // A linear congruential step whose unsigned overflow wraps by definition, so a given start
    // seed yields the same text in every run. The caller's seed moves on, which makes successive
    // terms differ.
    seed = seed * 1103515245u + 12345u;
    // The form, the channel and the constant are taken from different bits of one seed. The low
    // bits are left out because they repeat after short periods in this kind of generator.
    const unsigned pick = (seed >> 16) % 8;
    const std::string channel = std::string("'") + kChannels[(seed >> 8) % 8] + "'";
    switch (pick) {
    case 0: return channel;
    case 1: return channel + "[km/h]";
    case 2: return "Previous:" + channel;
    case 3: return std::string("'") + kConstants[(seed >> 4) % 3] + "'";
    case 4: return "smooth(" + channel + ", 0.5)";
    case 5: return "abs(" + channel + " - 12.5)";
    case 6: return "(" + channel + " * 3 + 1.75)";
    default: return "maths.clip(" + channel + ", 0, 100)";
    }
}

std::string Expression(unsigned& seed, int terms)
{
    static const char* const operators[] = {" + ", " - ", " * ", " / ", " > ", " && ", " == ", " ^ "};
    std::string text = Term(seed);
    for (int i = 1; i < terms; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char* op = operators[(seed >> 16) % 8];
        text += op;
        // Every operator string starts with a space, so its sign is at index 1. A power gets the
        // literal exponent 2 in place of a term, and the seed then advances only once in this
        // round.
        text += op[1] == '^' ? "2" : Term(seed);
    }
    return text;
}

// The baseline: one pass over the text classifying each character.
int PlainPass(const std::string& text)
{
    int count = 0;
    // Each character adds 1 or 2, so the result depends on the whole text: 'a' with its quotes
    // gives 1 + 2 + 1 = 4.
    for (char ch : text) count += (ch == ' ' || ch == '\'' || ch == '(' || ch == ')') ? 1 : 2;
    return count;
}

// Writes to a volatile must be carried out, which keeps the compiler from dropping the baseline
// passes as unused work.
volatile int g_sink;

}  // namespace

int main()
{
    // Declared before the block, which is given its address, so it is destroyed after the block.
    CChannelProfile profile;
    BenchDataBlock block;
    block.SetProfile(&profile);
    // The terms draw their names from the same two tables, so a name added there is both
    // registered and used. The index moduli in Term and the table sizes must change together.
    for (const char* channel : kChannels)
        block.GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(channel)));
    for (const char* constant : kConstants)
        block.GetMathBlock()->GetConstants().AddConstant(std::make_unique<CMathConstant>(constant, "1.5", "Vexlo.Float", ""));

    unsigned seed = 2026;
    std::vector<std::string> file;
    size_t characters = 0;
    for (int i = 0; i < kExpressions; ++i) {
        // Lengths cycle through 3 to 8 terms, and the seed carries on from one expression to the
        // next.
        file.push_back(Expression(seed, 3 + i % 6));
        characters += file.back().size();
    }
    const std::string editorScript = Expression(seed, 60);

    int failures = 0;
    const double parseMs = BestMilliseconds([&] {
        for (const std::string& script : file) {
            MathParseOutcome outcome = ParseMathScript(script.c_str(), &profile, &block);
            // Counts on every repetition, so one bad script adds one for each run of the lambda
            // and the printed total can exceed the number of scripts.
            failures += outcome.errorId != 0;
        }
    }, kRepeats);
    const double plainMs = BestMilliseconds([&] {
        int sum = 0;
        // The baseline copies each string before reading it, so its time includes that copy.
        for (const std::string& script : file) sum += PlainPass(std::string(script));
        g_sink = sum;
    }, kRepeats);
    const double editorMs = BestMilliseconds([&] {
        MathParseOutcome outcome = ParseMathScript(editorScript.c_str(), &profile, &block);
        failures += outcome.errorId != 0;
    }, kRepeats);
    const double editorPlainMs = BestMilliseconds([&] { g_sink = PlainPass(std::string(editorScript)); }, kRepeats);

    std::printf("maths file: %d expressions, %zu characters; editor script: %zu characters\n", kExpressions,
                characters, editorScript.size());
    std::printf("%-36s %10.3f ms %10.3f ms %9.1fx\n", "parse 200 expressions / plain pass", parseMs, plainMs,
                parseMs / plainMs);
    // Milliseconds for the whole file become microseconds for one expression: 2 ms gives 2000 /
    // 200 = 10 us.
    std::printf("%-36s %10.2f us\n", "parse time per expression", parseMs * 1000.0 / kExpressions);
    std::printf("%-36s %10.3f ms %10.3f ms %9.1fx\n", "parse editor script / plain pass", editorMs, editorPlainMs,
                editorMs / editorPlainMs);
    std::printf("%-36s %10.4f of a 60 Hz frame\n", "editor parse", editorMs / kFrameMs);
    if (failures) std::printf("unexpected parse errors: %d\n", failures);
    return failures ? 1 : 0;
}
