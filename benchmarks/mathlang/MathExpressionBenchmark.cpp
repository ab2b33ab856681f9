// A whole calculation (parse, check, evaluate, store) of
// ('Engine Speed' * 2 + 'Throttle Pos') / 3 and of a range mean over a log
// of 10 million samples per channel, beside one SSE2 pass each over the
// same logged words (where the log's mapping holds them) into result storage
// reused between repetitions; prints the times, the ratios and whether the
// answers agree bit for bit.
#include <windows.h>

#include <emmintrin.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BestTime.h"
#include "LdTestFile.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataArrays.h"
#include "data/DataLayer.h"
#include "data/DataTypeRegistry.h"
#include "data/markers/Range.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/sources/MathsDataSource.h"
#include "platform/com/ComPtr.h"

namespace {

// Writes a log of two synthetic channels to the temporary folder, opens it through a maths data
// source that carries two expressions, and times their calculation against hand-written SSE2
// loops. The descriptors and expressions are added before the source is opened, and the resulting
// channels are then looked up by name in its layer. Both loops read the logged words through bare
// pointers and write to one shared pair of buffers, so each answer has to be compared before the
// next loop overwrites it. The exit code reports matching answers and the expression's speed.
constexpr int kSamples = 10000000;
constexpr int kRepeats = 5;

LdTestChannel Channel(int16_t id, const char* name, int modulus)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.rate = 1000;
    channel.samples.resize(kSamples);
    // A repeating ramp: modulus 9000 gives 0 to 8999 and starts again at sample 9000. The modulus
    // must not exceed 32768, or the values no longer fit a 16-bit word.
    for (int i = 0; i < kSamples; ++i) channel.samples[i] = static_cast<int16_t>(i % modulus);
    return channel;
}

std::wstring WriteLog()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vexlo_expression_benchmark.ld";
    LdTestLog log = EveryDetailLog();
    // Replaces whatever channels the detailed log came with, so the file holds just the two that
    // the expressions name.
    log.channels = {Channel(1, "Engine Speed", 9000), Channel(2, "Throttle Pos", 100)};
    const std::string bytes = LdTestFile(log).Bytes();
    // CREATE_ALWAYS overwrites a log left behind by an earlier run that stopped before deleting
    // it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

platform::ComPtr<IFloatDataArray> Logged(CDataLayer* layer, const char* name)
{
    platform::ComPtr<IDataArray> array;
    platform::ComPtr<IFloatDataArray> floats;
    // A missing channel or a failed read leaves the pointer empty; main then finds no raw view and
    // stops. QueryInterface takes its own reference, so the array outlives the local pointer to
    // it.
    if (CChannel* channel = layer->FindChannel(CQualifiedName(name)); channel && channel->GetDataArray(nullptr, &array) == 0)
        array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    return floats;
}

// Drops the channel's result and calculates it again; false when a
// calculation failed.
bool Calculate(CMathChannel* channel, CRange* range, double& best)
{
    bool calculated = true;
    best = BestMilliseconds(
        [&] {
            channel->Refresh(false);
            platform::ComPtr<IDataArray> result;
            // The old flag is part of the new one, so a single failed repetition makes the whole
            // measurement false even if later ones succeed.
            calculated = channel->GetDataArray(range, &result) == 0 && result && calculated;
        },
        kRepeats);
    return calculated;
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry types;
    // The application context is given the address of a local object, which is why it is set back
    // to null before main returns.
    GetAppContext()->SetDataTypeRegistry(&types);
    const std::wstring path = WriteLog();
    bool met = false;
    {
        CMathsChannelProfile profile;
        IQuantityMgr* units = nullptr;
        CreateQuantityMgr(&units);
        profile.SetQuantityMgr(units);
        CMathsDataSource source;
        source.SetProfile(&profile);
        profile.SetActiveDataSource(&source);
        // These names are repeated in the expressions and in the lookups below; a change to one
        // has to be made in all three places.
        for (const char* name : {"Expression", "Mean"}) {
            source.GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        }
        // At sample 8999 the words are 8999 and 99, so the result is (17998 + 99) / 3, about
        // 6032.33.
        source.GetMathBlock()->GetExpressions().AddItem(
            std::make_unique<CMathExpression>(CQualifiedName("Expression"), "('Engine Speed' * 2 + 'Throttle Pos') / 3"));
        source.GetMathBlock()->GetExpressions().AddItem(
            std::make_unique<CMathExpression>(CQualifiedName("Mean"), "stat_mean('Engine Speed')"));
        if (!source.Open(path, 0x0C, units, nullptr)) {
            std::printf("the log could not be opened\n");
            return 1;
        }
        CDataLayer* layer = source.GetLayer(tstring());
        CRange* all = layer->GetAllRange();
        CChannel* found = nullptr;
        layer->GetLocalChannelBlock()->FindChannel(CQualifiedName("Expression"), &found);
        auto expression = dynamic_cast<CMathChannel*>(found);
        layer->GetLocalChannelBlock()->FindChannel(CQualifiedName("Mean"), &found);
        auto mean = dynamic_cast<CMathChannel*>(found);
        // The logged words, read in place by both sides (scaling 1: the
        // value of a word is the word).
        platform::ComPtr<IFloatDataArray> speed = Logged(layer, "Engine Speed");
        platform::ComPtr<IFloatDataArray> throttle = Logged(layer, "Throttle Pos");
        // The raw view is reached through the concrete array class, hence the casts; casting an
        // empty pointer gives null, which the check below also catches.
        auto* speedView = dynamic_cast<CFloatDataArray*>(speed.Get());
        auto* throttleView = dynamic_cast<CFloatDataArray*>(throttle.Get());
        if (!speedView || !speedView->GetRawView() || !throttleView || !throttleView->GetRawView()) {
            std::printf("the logged channels are not read in place\n");
            return 1;
        }
        // Bare pointers that hold no reference: speed and throttle have to stay in scope as long
        // as the loops use them.
        const int16_t* a = speedView->GetRawView()->words;
        const int16_t* b = throttleView->GetRawView()->words;
        // The shorter channel sets the length, rounded down to a multiple of 16 so that loading
        // eight words at a time never runs past the end. 10,000,000 is already a multiple;
        // 10,000,005 would lose its last five samples.
        const uint32_t n = std::min(speedView->GetRawView()->count, throttleView->GetRawView()->count) / 16 * 16;
        // Allocated before the timing starts, so the loops are not charged for it.
        std::vector<float> values(n);
        std::vector<BYTE> flags(n);
        // Eight words as two vectors of floats.
        auto floats = [](const int16_t* words, __m128& low, __m128& high) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
            // Pairing each word with itself fills both halves of a 32-bit lane, and the arithmetic
            // shift keeps the sign: -2 becomes 0xFFFEFFFE, then 0xFFFFFFFE, which is -2 again.
            // Words 0 to 3 go to low, 4 to 7 to high.
            low = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16));
            high = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(w, w), 16));
        };
        // The result the calculation stored, compared with the loop's.
        auto same = [&](CMathChannel* channel, bool everyValue) {
            platform::ComPtr<IDataArray> result;
            platform::ComPtr<IFloatDataArray> typed;
            if (channel->GetDataArray(all, &result) != 0 || FAILED(result.As(typed))) return false;
            float* got = nullptr;
            BYTE* gotFlags = nullptr;
            uint32_t count = 0;
            typed->GetBuffer(&got, &gotFlags, &count);
            const size_t compared = everyValue ? n : 1;
            // The count is tested first so that memcmp never reads beyond a shorter result.
            // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as
            // different.
            const bool equal = count >= n && std::memcmp(got, values.data(), compared * sizeof(float)) == 0 &&
                               std::memcmp(gotFlags, flags.data(), compared) == 0;
            typed->SetModified(got, 0);
            return equal;
        };

        if (!expression || !mean) {
            std::printf("the maths channels were not made\n");
            return 1;
        }
        double evaluated = 0;
        if (!Calculate(expression, all, evaluated)) {
            std::printf("the expression could not be calculated\n");
            return 1;
        }
        const double loop = BestMilliseconds(
            [&] {
                // The loop multiplies, adds and divides in the order the expression is written.
                // Multiplying by a rounded third instead of dividing could change the last bit and
                // fail the comparison.
                const __m128 two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
                for (uint32_t i = 0; i < n; i += 8) {
                    __m128 x0, x1, y0, y1;
                    floats(a + i, x0, x1);
                    floats(b + i, y0, y1);
                    _mm_storeu_ps(values.data() + i, _mm_div_ps(_mm_add_ps(_mm_mul_ps(x0, two), y0), three));
                    _mm_storeu_ps(values.data() + i + 4, _mm_div_ps(_mm_add_ps(_mm_mul_ps(x1, two), y1), three));
                }
                std::memset(flags.data(), 1, n);   // logged float samples are all valid
            },
            kRepeats);
        // Has to run before the mean's loop, which reuses values and flags.
        const bool expressionSame = same(expression, true);
        std::printf("expression over %u samples: calculation %.1f ms, one SSE2 pass %.1f ms, ratio %.2f (goal within 2)%s\n",
                    n, evaluated, loop, evaluated / loop, expressionSame ? "" : " (answers differ)");

        double statistic = 0;
        if (!Calculate(mean, all, statistic)) {
            std::printf("the range mean could not be calculated\n");
            return 1;
        }
        const double meanLoop = BestMilliseconds(
            [&] {
                // Summed in doubles because the total reaches about 45 billion, while a float
                // holds whole numbers exactly only up to 16,777,216. The words are integers, so
                // these sums stay exact and the order of adding the eight lanes does not matter.
                __m128d sums[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
                for (uint32_t i = 0; i < n; i += 8) {
                    __m128 x0, x1;
                    floats(a + i, x0, x1);
                    sums[0] = _mm_add_pd(sums[0], _mm_cvtps_pd(x0));
                    // The conversion takes only the lower two floats, so the upper two are moved
                    // down first.
                    sums[1] = _mm_add_pd(sums[1], _mm_cvtps_pd(_mm_movehl_ps(x0, x0)));
                    sums[2] = _mm_add_pd(sums[2], _mm_cvtps_pd(x1));
                    sums[3] = _mm_add_pd(sums[3], _mm_cvtps_pd(_mm_movehl_ps(x1, x1)));
                }
                alignas(16) double lanes[8];
                // The aligned store needs the 16-byte alignment of lanes; sum k fills lanes 2k and
                // 2k + 1.
                for (int k = 0; k < 4; ++k) _mm_store_pd(lanes + 2 * k, sums[k]);
                double sum = 0;
                for (double lane : lanes) sum += lane;
                // The channel holds the mean in every sample of the log.
                std::fill(values.begin(), values.end(), static_cast<float>(sum / n));
                std::memset(flags.data(), 1, n);
            },
            kRepeats);
        const bool meanSame = same(mean, true);
        std::printf("range mean over %u samples: calculation %.1f ms, one SSE2 pass %.1f ms, ratio %.2f%s\n", n,
                    statistic, meanLoop, statistic / meanLoop, meanSame ? "" : " (answers differ)");
        // Both answers have to match, but only the expression's ratio is held to the goal; the
        // mean's is just printed.
        met = expressionSame && meanSame && evaluated / loop <= 2.0;
    }
    // The block above has ended, so the source and the array pointers are gone by now: Windows
    // does not delete a file that is still mapped, and COM objects have to be released before
    // CoUninitialize.
    DeleteFileW(path.c_str());
    GetAppContext()->SetDataTypeRegistry(nullptr);
    CoUninitialize();
    return met ? 0 : 1;
}
