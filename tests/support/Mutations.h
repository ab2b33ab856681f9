#pragma once
// Damaged copies of valid inputs fed to a reader of outside input: bit flips,
// boundary values written over fields, truncation, records duplicated,
// removed and repeated, structural tokens of the format inserted. A fixed
// seed makes every run the same; each case must end without a crash, within
// a time limit and within a memory bound, and must not write into memory it
// freed (freed blocks are filled and held back until the case ends).
//
// The test run does a few thousand cases per reader; a longer run is the
// same test executable with "--mutations=N" (cases per reader) and
// optionally "--mutation-seed=S" and "--mutation-slow-ms=T" (inputs slower
// than T ms are written out, "mutation-<reader>-<case>.bin.slow"), e.g.
//   ui_tests.exe --gtest_filter=*Mutation* --mutations=50000
// A failing case stops the run with the reader, the case number and the
// input written to "mutation-<reader>-<case>.bin" in the working folder;
// such inputs are kept in the readers' fixture folders and run first.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mutation {

// splitmix64: the same numbers on every platform and compiler.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // 0 to count - 1; 0 when count is 0.
    size_t Below(size_t count) { return count ? static_cast<size_t>(Next() % count) : 0; }

private:
    uint64_t m_state;
};

struct Format {
    // Tokens that mean something to the reader ("<a>", "]", a record tag);
    // inserted and written over the input.
    std::vector<std::string> tokens;
    // Inputs grow to at most this size.
    size_t maxSize = 1 << 16;
};

// One damaged copy of the input: one to four mutations.
std::string Mutate(const std::string& input, Random& random, const Format& format);

struct Limits {
    unsigned timeMs = 5000;                 // per input
    size_t largestAllocation = 64u << 20;   // one request through operator new
    size_t memoryGrowth = 256u << 20;       // the process's private bytes during one input
};

struct Summary {
    size_t cases = 0;     // fixtures included
    size_t fixtures = 0;
    double seconds = 0;
    double slowestMs = 0;
};

// Runs read on each fixture file of the folder (when it exists), then on
// count damaged copies of the seeds (count is replaced by --mutations). The
// reads run on a thread of their own; a crash, a hang past the time limit or
// memory past the limits ends the process with a message naming the case.
Summary Run(const char* reader, const std::vector<std::string>& seeds, const Format& format, size_t count,
            const std::wstring& fixtureFolder, const std::function<void(const std::string&)>& read,
            const Limits& limits = Limits());

// What one read of an input costs on the calling thread: the least wall
// and processor time of a few runs, and from the last run the calls to
// operator new and the most bytes they held at once.
struct Cost {
    double ms = 0;
    double cpuMs = 0;   // the thread's own: what other programs take is not in it
    size_t allocations = 0;
    size_t peakBytes = 0;
};
Cost Measure(const std::string& input, const std::function<void(const std::string&)>& read, int runs = 3);

// A reader's cost must grow with its input, not faster: the same read of a
// small and a large input of one shape (factor times as large), run by turns,
// may take at most three times factor as much processor time, and make at
// most 1.5 times factor as many allocations and twice factor as much peak
// memory. Failures name the reader and the figures.
void ExpectLinearCost(const char* reader, const std::string& small, const std::string& large, double factor,
                      const std::function<void(const std::string&)>& read);

// The folder of a reader's kept inputs: data\mutations\<reader> of the
// test executable's data folder (VEXLO_TEST_DATA when set).
std::wstring FixtureFolder(const wchar_t* reader);

// Reads the options above out of the command line (gtest leaves them).
void ParseCommandLine(int argc, char** argv);

} // namespace mutation
