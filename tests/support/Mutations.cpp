// Feeds a reader damaged copies of seed inputs, and ends the process with the input saved when the
// reader crashes, throws, stalls or takes too much memory. Run starts a worker that goes through
// the stored fixtures and then the mutated seeds, one RunOne each, while the calling thread
// watches time and memory. The two share g_case and the limits, which have to be set before the
// worker starts. The replaced operator new and delete compare thread ids to decide whether a block
// is guarded, counted for Measure or left alone.
#define PSAPI_VERSION 2
#include "Mutations.h"

#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <malloc.h>
#include <new>

#include "FileBytes.h"

namespace mutation {
namespace {

size_t g_countOverride = 0;
unsigned g_slowMs = 0;   // cases slower than this are kept for study; 0: none
uint64_t g_seed = 0x5EED0F1A7E5ULL;

// What the crash handler and the watchdog say and write about the case under
// way; set before each case so nothing needs formatting when it fails.
struct CurrentCase {
    char label[160] = {};
    char dumpName[160] = {};
    // Borrowed: the string has to outlive its case, and RunCases sets this to null before its
    // buffer goes.
    const std::string* input = nullptr;
    std::atomic<unsigned long long> startTick{0};   // 0 between cases
};
CurrentCase g_case;

// The thread whose allocations are bounded, and how it stands.
std::atomic<DWORD> g_guardedThread{0};
size_t g_largestAllocation = SIZE_MAX;
long long g_liveLimit = LLONG_MAX;
long long g_live = 0;
char g_allocationFault[160] = {};

// Blocks the guarded thread freed are filled with a pattern and held back
// until the case ends (or the hold is full); a block whose pattern changed
// was written after it was freed. Plain arrays: operator delete cannot
// allocate.
constexpr unsigned char kFreedByte = 0xDD;
constexpr size_t kHeldBlocks = 1 << 16;
constexpr size_t kHeldBytes = 32u << 20;
struct HeldBlock {
    void* block;
    size_t size;
};
HeldBlock g_held[kHeldBlocks];
// The held blocks form a ring: g_heldFirst is the oldest, and the next free slot lies g_heldCount
// after it, modulo kHeldBlocks. With the first at 65535 and two held, slots 65535 and 0 are taken
// and the next block goes to slot 1.
size_t g_heldFirst = 0;
size_t g_heldCount = 0;
size_t g_heldBytes = 0;

// The thread whose allocations Measure counts, and what it counted.
std::atomic<DWORD> g_countedThread{0};
size_t g_allocations = 0;
long long g_countedLive = 0;
long long g_countedPeak = 0;

void WriteError(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

void DumpInput();
[[noreturn]] void Fail(const char* what);

void ReleaseOldestHeld()
{
    const HeldBlock held = g_held[g_heldFirst];
    g_heldFirst = (g_heldFirst + 1) % kHeldBlocks;
    --g_heldCount;
    g_heldBytes -= held.size;
    const auto* bytes = static_cast<const unsigned char*>(held.block);
    for (size_t i = 0; i < held.size; ++i) {
        if (bytes[i] == kFreedByte) continue;
        static char what[160];
        snprintf(what, sizeof(what), "a write into freed memory (byte %zu of a block of %zu)", i, held.size);
        Fail(what);
    }
    free(held.block);
}

void Hold(void* block)
{
    const size_t size = _msize(block);
    // A block larger than the whole hold can never fit, and the loop below would go on past an
    // empty ring; it is freed at once.
    if (size > kHeldBytes) {
        free(block);
        return;
    }
    while (g_heldCount == kHeldBlocks || g_heldBytes + size > kHeldBytes) ReleaseOldestHeld();
    memset(block, kFreedByte, size);
    g_held[(g_heldFirst + g_heldCount) % kHeldBlocks] = {block, size};
    ++g_heldCount;
    g_heldBytes += size;
}

void ReleaseAllHeld()
{
    while (g_heldCount) ReleaseOldestHeld();
}

void DumpInput()
{
    if (!g_case.input) return;
    HANDLE file = CreateFileA(g_case.dumpName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, g_case.input->data(), static_cast<DWORD>(g_case.input->size()), &written, nullptr);
    CloseHandle(file);
}

// Can run inside operator delete or the crash handler, so it writes ready-made text and allocates
// nothing. The process ends with exit code 3 without running destructors; the loop keeps the
// noreturn promise, because TerminateProcess is declared as returning.
[[noreturn]] void Fail(const char* what)
{
    WriteError("\nMUTATION FAILURE: ");
    WriteError(what);
    WriteError(" in ");
    WriteError(g_case.label);
    WriteError("; the input is in ");
    WriteError(g_case.dumpName);
    WriteError("\n");
    DumpInput();
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;) Sleep(INFINITE);
}

// An access violation reads as "exception C0000005". No value is returned because Fail ends the
// process.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* pointers)
{
    char text[64];
    snprintf(text, sizeof(text), "exception %08lX", static_cast<unsigned long>(pointers->ExceptionRecord->ExceptionCode));
    Fail(text);
}

size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters)))
        return 0;
    return counters.PrivateUsage;
}

// Formats both names ahead of the case, so that Fail only has to write them. Reader abc with index
// 7 gives the dump name mutation-abc-7.bin, a relative path and so in the current directory.
void SetCase(const char* reader, size_t index, bool fixture, const std::string& input)
{
    snprintf(g_case.label, sizeof(g_case.label), "%s %s %zu (seed %llu)", reader, fixture ? "fixture" : "case", index,
             static_cast<unsigned long long>(g_seed));
    snprintf(g_case.dumpName, sizeof(g_case.dumpName), "mutation-%s-%zu.bin", reader, index);
    g_case.input = &input;
}

// Writes the lowest byte first and stops at the end of the data, so the size stays: the 16-bit
// value 0x7FFF gives FF 7F, and at the last byte only FF.
template <typename T> void WriteLittleEndian(std::string& data, size_t at, T value)
{
    for (size_t i = 0; i < sizeof(T) && at + i < data.size(); ++i)
        data[at + i] = static_cast<char>(static_cast<unsigned long long>(value) >> (8 * i));
}

std::vector<std::string> ReadFixtures(const std::wstring& folder)
{
    std::vector<std::string> fixtures;
    if (folder.empty()) return fixtures;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.bin").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return fixtures;
    std::vector<std::wstring> names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    // The search returns names in the file system's order; sorted, the same set of fixtures gets
    // the same indices everywhere.
    std::sort(names.begin(), names.end());
    for (const std::wstring& name : names) fixtures.push_back(ReadFileBytes(folder + L"\\" + name));
    return fixtures;
}

// The worker's task and its result. The pointers refer to Run's arguments and locals, which stay
// alive because Run waits for the thread; the summary is the worker's to write until then.
struct Work {
    const char* reader;
    const std::vector<std::string>* fixtures;
    const std::vector<std::string>* seeds;
    const Format* format;
    size_t count;
    const std::function<void(const std::string&)>* read;
    const Limits* limits;
    Summary summary;
};

void RunOne(Work& work, const std::string& input)
{
    const size_t before = PrivateBytes();
    g_live = 0;
    g_case.startTick = GetTickCount64();
    const unsigned long long started = g_case.startTick;
    g_guardedThread = GetCurrentThreadId();
    try {
        (*work.read)(input);
    } catch (const std::bad_alloc&) {
        // With a fault recorded the exception is let through here, and the check further down
        // reports the recorded text. That check also catches a reader that swallowed the
        // exception.
        if (!g_allocationFault[0]) Fail("std::bad_alloc escaped the reader");
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("an exception escaped the reader");
    }
    g_guardedThread = 0;
    // Checks the pattern of the blocks still held and frees them; up to 32 MB of them would
    // otherwise count as growth in the comparison below.
    ReleaseAllHeld();
    if (g_allocationFault[0]) Fail(g_allocationFault);
    const double ms = static_cast<double>(GetTickCount64() - started);
    g_case.startTick = 0;
    work.summary.slowestMs = std::max(work.summary.slowestMs, ms);
    // A slow case still passes, but its input is saved under the case's name with .slow added;
    // SetCase writes a fresh name for the next.
    if (g_slowMs && ms > g_slowMs) {
        strncat(g_case.dumpName, ".slow", sizeof(g_case.dumpName) - strlen(g_case.dumpName) - 1);
        DumpInput();
    }
    const size_t after = PrivateBytes();
    if (after > before && after - before > work.limits->memoryGrowth) Fail("private memory grew past the limit");
    ++work.summary.cases;
}

DWORD WINAPI RunCases(void* parameter)
{
    auto& work = *static_cast<Work*>(parameter);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Keeps 64 KB of stack usable after a stack overflow, so that OnCrash can still format and
    // write its message when a reader recursed too deep.
    ULONG guarantee = 64 * 1024;
    SetThreadStackGuarantee(&guarantee);
    for (size_t i = 0; i < work.fixtures->size(); ++i) {
        SetCase(work.reader, i, true, (*work.fixtures)[i]);
        RunOne(work, (*work.fixtures)[i]);
        ++work.summary.fixtures;
    }
    // FNV-1a of the reader's name: each reader its own sequence, the same
    // on every platform.
    uint64_t name = 0xCBF29CE484222325ULL;
    for (const char* c = work.reader; *c; ++c) name = (name ^ static_cast<unsigned char>(*c)) * 0x100000001B3ULL;
    // The generator runs on from case to case, so case 7 is reached only by making cases 0 to 6
    // before it, with the same seeds and format.
    Random random(g_seed ^ name);
    std::string input;
    for (size_t i = 0; i < work.count; ++i) {
        const std::string& seed = (*work.seeds)[random.Below(work.seeds->size())];
        input = Mutate(seed, random, *work.format);
        SetCase(work.reader, i, false, input);
        RunOne(work, input);
    }
    g_case.input = nullptr;
    CoUninitialize();
    return 0;
}

} // namespace

uint64_t Random::Next()
{
    // SplitMix64: the state moves by a fixed odd step, and the shifts and multiplications scramble
    // a copy of it, so that neighbouring states give unlike values.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::string Mutate(const std::string& input, Random& random, const Format& format)
{
    static const int32_t k32[] = {0, 1, -1, 2, 255, 256, 4095, 4096, 65535, 65536, 5000000, 0x3FFFFFFF,
                                  INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    static const uint16_t k16[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF};
    static const unsigned char k8[] = {0, 1, 0x7F, 0x80, 0xFE, 0xFF};
    std::string data = input;
    const size_t mutations = 1 + random.Below(4);
    for (size_t m = 0; m < mutations; ++m) {
        const size_t size = data.size();
        // In data that is not empty, at lies inside it. The span is 1 to 16 bytes, or up to 512
        // when the inner draw is 0, and is cut at the end: 10 bytes with at 8 leave at most 2.
        const size_t at = random.Below(size);
        // Mostly short ranges (a field or a record), sometimes long ones.
        const size_t span = std::min(size - at, 1 + random.Below(random.Below(4) ? 16 : 512));
        switch (random.Below(11)) {
        case 0:
            if (size) data[at] = static_cast<char>(data[at] ^ (1 << random.Below(8)));
            break;
        case 1:
            if (size) data[at] = static_cast<char>(k8[random.Below(std::size(k8))]);
            break;
        case 2:
            WriteLittleEndian(data, at, k32[random.Below(std::size(k32))]);
            break;
        case 3:
            WriteLittleEndian(data, at, k16[random.Below(std::size(k16))]);
            break;
        case 4:
            // Cuts to any length from nothing to the full size; after a cut to nothing the next
            // round starts with size 0, which the checks on size are for.
            data.resize(random.Below(size + 1));
            break;
        case 5:   // a record duplicated somewhere
            data.insert(random.Below(size + 1), data.substr(at, span));
            break;
        case 6:
            data.erase(at, span);
            break;
        case 7:   // a record repeated in place: long lists, deep nesting
            if (span) {
                const std::string part = data.substr(at, span);
                // Two to nine copies, or up to 201. The loop stops once maxSize is reached, so a
                // long part cannot build a huge string; the last copy may overshoot, and the
                // resize after the switch trims the data.
                const size_t times = 2 + random.Below(random.Below(2) ? 8 : 200);
                std::string repeated;
                for (size_t i = 0; i < times && repeated.size() < format.maxSize; ++i) repeated += part;
                data.insert(at, repeated);
            }
            break;
        case 8:
        case 9:
            if (!format.tokens.empty()) {
                const std::string& token = format.tokens[random.Below(format.tokens.size())];
                if (random.Below(2)) data.insert(random.Below(size + 1), token);
                else data.replace(at, std::min(token.size(), size - at), token);
            }
            break;
        default:   // a random byte anywhere
            data.insert(random.Below(size + 1), 1, static_cast<char>(random.Below(256)));
            break;
        }
        if (data.size() > format.maxSize) data.resize(format.maxSize);
    }
    return data;
}

Summary Run(const char* reader, const std::vector<std::string>& seeds, const Format& format, size_t count,
            const std::wstring& fixtureFolder, const std::function<void(const std::string&)>& read,
            const Limits& limits)
{
    const std::vector<std::string> fixtures = ReadFixtures(fixtureFolder);
    Work work{reader, &fixtures, &seeds, &format, g_countOverride ? g_countOverride : count, &read, &limits, {}};
    // Without seeds there is nothing to mutate: only the fixtures run, even with a count from the
    // command line.
    if (seeds.empty()) work.count = 0;
    g_largestAllocation = limits.largestAllocation;
    g_liveLimit = static_cast<long long>(limits.memoryGrowth);
    g_allocationFault[0] = '\0';
    SetUnhandledExceptionFilter(OnCrash);
    const unsigned long long started = GetTickCount64();
    const size_t baseline = PrivateBytes();
    // A deep stack: a reader may recurse as deep as the format allows.
    HANDLE thread = CreateThread(nullptr, 8u << 20, RunCases, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        ADD_FAILURE() << "no thread for the mutation run";
        return work.summary;
    }
    while (WaitForSingleObject(thread, 20) == WAIT_TIMEOUT) {
        // Zero means no case is under way. The value is read once, so that a case ending between
        // the test and the subtraction cannot turn into a huge elapsed time.
        const unsigned long long start = g_case.startTick;
        if (start && GetTickCount64() - start > limits.timeMs) Fail("time limit exceeded");
        const size_t now = PrivateBytes();
        // Catches growth while a case is still running. The 64 MB on top leave room for freed
        // blocks on hold, up to 32 MB, which are gone when RunOne compares.
        if (now > baseline && now - baseline > limits.memoryGrowth + (64u << 20)) Fail("private memory grew past the limit");
    }
    CloseHandle(thread);
    SetUnhandledExceptionFilter(nullptr);
    work.summary.seconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
    printf("[mutations] %s: %zu inputs (%zu fixtures) in %.1f s, slowest %.0f ms\n", reader, work.summary.cases,
           work.summary.fixtures, work.summary.seconds, work.summary.slowestMs);
    fflush(stdout);
    return work.summary;
}

namespace {

double ThreadProcessorMs()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    const ULARGE_INTEGER k{{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    const ULARGE_INTEGER u{{user.dwLowDateTime, user.dwHighDateTime}};
    // FILETIME counts in units of 100 ns, 10000 to the millisecond: 156250 units are 15.625 ms.
    return static_cast<double>(k.QuadPart + u.QuadPart) / 10000.0;
}

Cost MeasureOnce(const std::string& input, const std::function<void(const std::string&)>& read)
{
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    g_allocations = 0;
    g_countedLive = 0;
    g_countedPeak = 0;
    const double cpuStart = ThreadProcessorMs();
    QueryPerformanceCounter(&start);
    g_countedThread = GetCurrentThreadId();
    read(input);
    g_countedThread = 0;
    QueryPerformanceCounter(&end);
    Cost cost;
    cost.cpuMs = ThreadProcessorMs() - cpuStart;
    cost.ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    cost.allocations = g_allocations;
    // The peak starts at zero and only rises, so it is not negative here even when the reader
    // frees blocks from before the count.
    cost.peakBytes = static_cast<size_t>(g_countedPeak);
    return cost;
}

// The least times of both; the counts of the later run, which has no
// first-use work in it.
void KeepLeast(Cost& kept, const Cost& run)
{
    kept.ms = std::min(kept.ms, run.ms);
    kept.cpuMs = std::min(kept.cpuMs, run.cpuMs);
    kept.allocations = run.allocations;
    kept.peakBytes = run.peakBytes;
}

} // namespace

Cost Measure(const std::string& input, const std::function<void(const std::string&)>& read, int runs)
{
    Cost cost = MeasureOnce(input, read);
    for (int run = 1; run < runs; ++run) KeepLeast(cost, MeasureOnce(input, read));
    return cost;
}

void ExpectLinearCost(const char* reader, const std::string& small, const std::string& large, double factor,
                      const std::function<void(const std::string&)>& read)
{
    // By turns, so that a busy spell of the machine does not fall on one size.
    Cost a = MeasureOnce(small, read);
    Cost b = MeasureOnce(large, read);
    for (int run = 1; run < 3; ++run) {
        KeepLeast(a, MeasureOnce(small, read));
        KeepLeast(b, MeasureOnce(large, read));
    }
    printf("[cost] %s: %.1f ms (%.0f ms processor), %zu allocations, %zu bytes; %g times the input: %.1f ms (%.0f ms "
           "processor), %zu allocations, %zu bytes\n",
           reader, a.ms, a.cpuMs, a.allocations, a.peakBytes, factor, b.ms, b.cpuMs, b.allocations, b.peakBytes);
    fflush(stdout);
    // The processor time is counted in ticks of the system clock (10 to 16
    // ms): a small read's tick is the clock's, not the reader's.
    EXPECT_LE(b.cpuMs, 3 * factor * std::max(a.cpuMs, 16.0)) << reader << ": time grows faster than the input";
    EXPECT_LE(static_cast<double>(b.allocations), 1.5 * factor * std::max<double>(static_cast<double>(a.allocations), 1))
        << reader << ": allocations grow faster than the input";
    // The floor of 4096 bytes keeps a tiny read from setting a tiny limit: at factor 4 a peak of
    // 1000 bytes allows 32768, not 8000.
    EXPECT_LE(static_cast<double>(b.peakBytes), 2 * factor * std::max<double>(static_cast<double>(a.peakBytes), 4096))
        << reader << ": memory grows faster than the input";
}

std::wstring FixtureFolder(const wchar_t* reader)
{
    const wchar_t* folder = _wgetenv(L"VEXLO_TEST_DATA");
    return std::wstring(folder && *folder ? folder : L"data") + L"\\mutations\\" + reader;
}

void ParseCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Each length covers the option up to its equals sign, and the number is read from there.
        // The seed is parsed with base 0, so it may be hexadecimal with 0x; other arguments are
        // passed over.
        if (strncmp(argv[i], "--mutations=", 12) == 0) g_countOverride = strtoull(argv[i] + 12, nullptr, 10);
        else if (strncmp(argv[i], "--mutation-seed=", 16) == 0) g_seed = strtoull(argv[i] + 16, nullptr, 0);
        else if (strncmp(argv[i], "--mutation-slow-ms=", 19) == 0) g_slowMs = static_cast<unsigned>(strtoul(argv[i] + 19, nullptr, 10));
    }
}

} // namespace mutation

// Every allocation of the test program comes here: outside a mutation case
// it is a plain malloc; inside one, a request past the limit, or live memory
// past it, is refused and recorded as the case's failure.
void* operator new(size_t size)
{
    using namespace mutation;
    // A thread id is never 0, so a stored 0 matches no thread. Relaxed loads are enough, since the
    // thread that has to match stored the id itself.
    if (g_countedThread.load(std::memory_order_relaxed) == GetCurrentThreadId()) {
        // At least 1 byte is asked for, because operator new has to return a non-null pointer even
        // for a size of 0.
        void* block = malloc(size ? size : 1);
        if (!block) throw std::bad_alloc();
        ++g_allocations;
        // The heap's own size of the block, which operator delete can ask for again, so that both
        // sides of the balance use the same number.
        g_countedLive += static_cast<long long>(_msize(block));
        g_countedPeak = std::max(g_countedPeak, g_countedLive);
        return block;
    }
    if (g_guardedThread.load(std::memory_order_relaxed) == GetCurrentThreadId()) {
        if (size > g_largestAllocation) {
            snprintf(g_allocationFault, sizeof(g_allocationFault), "an allocation of %zu bytes", size);
            throw std::bad_alloc();
        }
        void* block = malloc(size ? size : 1);
        if (!block) throw std::bad_alloc();
        g_live += static_cast<long long>(_msize(block));
        // Past the live limit the block is still handed out; the first fault's text is kept, and
        // RunOne fails the case with it after the read.
        if (g_live > g_liveLimit && !g_allocationFault[0])
            snprintf(g_allocationFault, sizeof(g_allocationFault), "live memory past %lld bytes", g_liveLimit);
        return block;
    }
    void* block = malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept
{
    using namespace mutation;
    if (!block) return;
    if (g_countedThread.load(std::memory_order_relaxed) == GetCurrentThreadId())
        g_countedLive -= static_cast<long long>(_msize(block));
    if (g_guardedThread.load(std::memory_order_relaxed) == GetCurrentThreadId()) {
        // Subtracted before Hold, which overwrites the block and may free it at once.
        g_live -= static_cast<long long>(_msize(block));
        Hold(block);
        return;
    }
    free(block);
}

void operator delete(void* block, size_t) noexcept
{
    // The one-argument form asks the heap for the size; going through it keeps the counting and
    // the hold in one place.
    operator delete(block);
}
