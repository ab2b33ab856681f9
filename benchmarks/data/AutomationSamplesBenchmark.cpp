// Reading the samples of a 10-million-sample float channel through its
// automation object (IVxlDataArray.Samples, a SAFEARRAY the caller owns)
// beside a plain copy of the same samples into reused storage and into
// fresh storage, in one run; prints each time and the ratio to the plain
// copy into reused storage.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BestTime.h"
#include "data/DataArrays.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/automation/ComDataArray.h"

using platform::ComPtr;

namespace {

// At four bytes a float, one copy of the samples moves 40 MB.
constexpr uint32_t kSamples = 10'000'000;
constexpr int kRepeats = 5;

// Volatile, so the store of a copied sample must happen and the compiler can't drop the copy that
// produced it.
volatile float g_sink;

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    ComPtr<IDataType> type;
    registry.FindType(kFloatTypeName, &type);
    DataArrayDesc description;
    description.rate = 1000.0;
    description.count = static_cast<int32_t>(kSamples);
    description.startTime = 0.0;
    // A sample spans 1000.0 time units, so the end is 1e10; the double factor keeps the product
    // from wrapping in 32 bits.
    description.endTime = kSamples * 1000.0;
    ComPtr<IDataArray> array;
    type->CreateArray(&description, &array);
    SAFEARRAY* given = SafeArrayCreateVector(VT_R4, 0, kSamples);
    float* values = nullptr;
    SafeArrayAccessData(given, reinterpret_cast<void**>(&values));
    std::vector<float> source(kSamples);
    // Both arrays get the same values, 0 to 244 (976 * 0.25) in steps that a float holds exactly.
    for (uint32_t i = 0; i < kSamples; ++i) source[i] = values[i] = static_cast<float>(i % 977) * 0.25f;
    // The lock has to go before SafeArrayDestroy, which refuses an array that is still locked.
    SafeArrayUnaccessData(given);
    array->SetSamples(given);
    SafeArrayDestroy(given);

    auto readThrough = [&](IVxlDataArray* object) {
        VARIANT samples;
        VariantInit(&samples);
        object->get_Samples(&samples);
        float* data = nullptr;
        // The type is tested first, so V_ARRAY is read only from a variant that holds a float
        // array.
        if (V_VT(&samples) == (VT_ARRAY | VT_R4) && SUCCEEDED(SafeArrayAccessData(V_ARRAY(&samples), reinterpret_cast<void**>(&data)))) {
            g_sink = data[kSamples - 1];
            SafeArrayUnaccessData(V_ARRAY(&samples));
        }
        // Frees the array the caller was given; this is part of each timed read.
        VariantClear(&samples);
    };

    // A new object per run makes every read a first one; creating and releasing it counts in the
    // time.
    const double first = BestMilliseconds([&] {
        ComPtr<CComDataArray> object = platform::MakeComObject<CComDataArray>();
        object->SetDataArray(array.Get());
        readThrough(object.Get());
    }, kRepeats);
    ComPtr<CComDataArray> kept = platform::MakeComObject<CComDataArray>();
    kept->SetDataArray(array.Get());
    // Untimed, so that the runs below are all later reads of the same object.
    readThrough(kept.Get());
    const double later = BestMilliseconds([&] { readThrough(kept.Get()); }, kRepeats);

    // The vector zeroes its elements here, so its memory is already touched before the baseline is
    // timed.
    std::vector<float> reused(kSamples);
    const double plainReused = BestMilliseconds([&] {
        std::memcpy(reused.data(), source.data(), kSamples * sizeof(float));
        g_sink = reused[kSamples - 1];
    }, kRepeats);
    // Allocation and release fall inside each run, unlike the baseline's.
    const double plainFresh = BestMilliseconds([&] {
        std::vector<float> fresh(source.begin(), source.end());
        g_sink = fresh[kSamples - 1];
    }, kRepeats);

    std::printf("%-52s %10s %8s\n", "10,000,000 float samples", "time", "ratio");
    // Ratios divide by the baseline: 12 ms against 4 ms prints 3.00x.
    std::printf("%-52s %7.2f ms %7.2fx\n", "Samples, first read (fetch, keep, copy out)", first, first / plainReused);
    std::printf("%-52s %7.2f ms %7.2fx\n", "Samples, later read (copy out)", later, later / plainReused);
    std::printf("%-52s %7.2f ms %7.2fx\n", "plain copy into fresh storage", plainFresh, plainFresh / plainReused);
    std::printf("%-52s %7.2f ms %7.2fx\n", "plain copy into reused storage (baseline)", plainReused, 1.0);
    CoUninitialize();
    return 0;
}
