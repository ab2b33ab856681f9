// A whole calculation (parse, check, evaluate, store) of
// ('Engine Speed' * 2 + 'Throttle Pos') / 3 and of a range mean over a log
// of 10 million samples per channel, beside the same computations as hand
// loops over the same logged samples; prints the times and the ratios.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BestTime.h"
#include "LdTestFile.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DataTypeRegistry.h"
#include "data/markers/Range.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/sources/MathsDataSource.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr int kSamples = 10000000;
constexpr int kRepeats = 5;

LdTestChannel Channel(int16_t id, const char* name, int modulus)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.rate = 1000;
    channel.samples.resize(kSamples);
    for (int i = 0; i < kSamples; ++i) channel.samples[i] = static_cast<int16_t>(i % modulus);
    return channel;
}

std::wstring WriteLog()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vexlo_expression_benchmark.ld";
    LdTestLog log = EveryDetailLog();
    log.channels = {Channel(1, "Engine Speed", 9000), Channel(2, "Throttle Pos", 100)};
    const std::string bytes = LdTestFile(log).Bytes();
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
    if (CChannel* channel = layer->FindChannel(CQualifiedName(name)); channel && channel->GetDataArray(nullptr, &array) == 0)
        array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    return floats;
}

// Drops the channel's result and calculates it again.
double Calculate(CMathChannel* channel, CRange* range)
{
    return BestMilliseconds(
        [&] {
            channel->Refresh(false);
            platform::ComPtr<IDataArray> result;
            if (channel->GetDataArray(range, &result) != 0) std::printf("calculation failed\n");
        },
        kRepeats);
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry types;
    GetAppContext()->SetDataTypeRegistry(&types);
    const std::wstring path = WriteLog();
    {
        CMathsChannelProfile profile;
        IQuantityMgr* units = nullptr;
        CreateQuantityMgr(&units);
        profile.SetQuantityMgr(units);
        CMathsDataSource source;
        source.SetProfile(&profile);
        profile.SetActiveDataSource(&source);
        for (const char* name : {"Expression", "Mean"}) {
            source.GetDescriptorBlock()->AddDescriptor(new CNumericChannelDescriptor(CQualifiedName(name)));
        }
        source.GetMathBlock()->GetExpressions().AddItem(
            new CMathExpression(CQualifiedName("Expression"), "('Engine Speed' * 2 + 'Throttle Pos') / 3"));
        source.GetMathBlock()->GetExpressions().AddItem(
            new CMathExpression(CQualifiedName("Mean"), "stat_mean('Engine Speed')"));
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
        // The logged samples are decoded once, for both sides.
        platform::ComPtr<IFloatDataArray> speed = Logged(layer, "Engine Speed");
        platform::ComPtr<IFloatDataArray> throttle = Logged(layer, "Throttle Pos");
        float *a = nullptr, *b = nullptr;
        BYTE *fa = nullptr, *fb = nullptr;
        uint32_t na = 0, nb = 0;
        speed->GetBuffer(&a, &fa, &na);
        throttle->GetBuffer(&b, &fb, &nb);
        const uint32_t n = std::min(na, nb);
        volatile float sink = 0;

        const double evaluated = Calculate(expression, all);
        // The evaluator makes its result arrays afresh each time, so the loop
        // does too; the reused-buffer loop is the tightest baseline.
        const double freshLoop = BestMilliseconds(
            [&] {
                std::vector<float> values(n);
                std::vector<BYTE> flags(n);
                for (uint32_t i = 0; i < n; ++i) {
                    if (!fa[i] || !fb[i]) continue;
                    values[i] = (a[i] * 2.0f + b[i]) / 3.0f;
                    flags[i] = 1;
                }
                sink = values[1];
            },
            kRepeats);
        std::vector<float> values(n);
        std::vector<BYTE> flags(n);
        const double reusedLoop = BestMilliseconds(
            [&] {
                std::fill(flags.begin(), flags.end(), BYTE(0));
                for (uint32_t i = 0; i < n; ++i) {
                    if (!fa[i] || !fb[i]) continue;
                    values[i] = (a[i] * 2.0f + b[i]) / 3.0f;
                    flags[i] = 1;
                }
                sink = values[1];
            },
            kRepeats);
        // Without a branch per sample: every value computed, the flags
        // combined; the tightest loop of the three.
        const double branchlessLoop = BestMilliseconds(
            [&] {
                for (uint32_t i = 0; i < n; ++i) {
                    values[i] = (a[i] * 2.0f + b[i]) / 3.0f;
                    flags[i] = static_cast<BYTE>((fa[i] != 0) & (fb[i] != 0));
                }
                sink = values[1];
            },
            kRepeats);
        std::printf("expression over %u samples: calculation %.1f ms, hand loop %.1f ms (fresh result) / %.1f ms "
                    "(reused result) / %.1f ms (reused result, no branch), ratios %.2f / %.2f / %.2f\n",
                    n, evaluated, freshLoop, reusedLoop, branchlessLoop, evaluated / freshLoop, evaluated / reusedLoop,
                    evaluated / branchlessLoop);

        const double statistic = Calculate(mean, all);
        const double meanLoop = BestMilliseconds(
            [&] {
                double total = 0;
                uint32_t count = 0;
                for (uint32_t i = 0; i < n; ++i) {
                    if (!fa[i]) continue;
                    total += a[i];
                    ++count;
                }
                // The channel holds the mean in every sample of the log.
                std::fill(values.begin(), values.end(), static_cast<float>(total / count));
                std::fill(flags.begin(), flags.end(), BYTE(1));
                sink = values[1];
            },
            kRepeats);
        std::printf("range mean over %u samples: calculation %.1f ms, hand loop %.1f ms (reused result), ratio %.2f\n", n, statistic,
                    meanLoop, statistic / meanLoop);
        speed->SetModified(a, 0);
        throttle->SetModified(b, 0);
    }
    DeleteFileW(path.c_str());
    GetAppContext()->SetDataTypeRegistry(nullptr);
    CoUninitialize();
    return 0;
}
