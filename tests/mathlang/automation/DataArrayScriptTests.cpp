// Scripts make data arrays, fill them from VBScript arrays and add setup-sheet
// values whose descriptors the layer already has.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SourceScript.h"
#include "VxlData.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"

namespace {

// The samples of a float data array object.
std::vector<float> FloatSamples(IVxlDataArray* array)
{
    // Variant.Put hands its storage to the call as an out value. A failed read, or samples of any
    // type but a float array, gives an empty vector, so the caller's comparison fails and no
    // element is read at the wrong size.
    Variant samples;
    if (array->get_Samples(samples.Put()) != S_OK || samples.Type() != (VT_ARRAY | VT_R4)) return {};
    SAFEARRAY* values = samples.Get().parray;
    // The upper bound is inclusive: four samples from 0 have the bounds 0 and 3. The starting
    // values 0 and -1 describe an empty array, so the loop below runs zero times if the bounds
    // cannot be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(values, 1, &lower);
    SafeArrayGetUBound(values, 1, &upper);
    std::vector<float> result;
    for (LONG i = lower; i <= upper; ++i) {
        float value = 0;
        SafeArrayGetElement(values, &i, &value);
        result.push_back(value);
    }
    return result;
}

}  // namespace

// The arguments are start, end and rate, and the sample count is span times rate over 1e6: 0, 1e6,
// 100 gives 100 samples. A span of -1e6 with a rate of -100 would also come out as +100, so the
// signs have to be refused one by one and not by the count. Start equal to end is allowed.
TEST_F(SourceScript, DataArraysOverABackwardSpanOrWithoutAPositiveRateAreRefused)
{
    struct Case {
        const wchar_t* arguments;
        const wchar_t* error;   // Hex(Err.Number): 5 is E_INVALIDARG as VBScript reports it
    };
    const Case cases[] = {
        {L"0, 1e6, 100", L"0"},
        {L"0, 0, 100", L"0"},   // an empty array
        {L"1e6, 0, 100", L"5"},
        {L"1e6, 0, -100", L"5"},   // would give +100 samples
        {L"0, 1e6, 0", L"5"},
        {L"0, 1e6, -100", L"5"},
    };
    for (const Case& c : cases) {
        // On Error Resume Next turns a refusal into a value in Err instead of stopping the run.
        // Err.Number has to be copied before Err.Clear resets it. If the call fails, the Set does
        // not happen, so "made" is not an object and IsObject gives False.
        std::unique_ptr<ScriptHost> host = Run((std::wstring(L"On Error Resume Next\n"
                                                             L"Set made = Source.CreateDataArray(\"Vexlo.Float\", ") +
                                                c.arguments +
                                                L")\n"
                                                L"error = Hex(Err.Number)\n"
                                                L"Err.Clear\n"
                                                L"made = CStr(IsObject(made))\n")
                                                   .c_str());
        ASSERT_NE(nullptr, host);
        EXPECT_EQ(c.error, Text(*host, L"error")) << ToUtf8(c.arguments);
        // The second expectation follows from the first: error "0" must come with an object, any
        // other error without one.
        EXPECT_EQ(std::wstring(c.error) == L"0" ? L"True" : L"False", Text(*host, L"made")) << ToUtf8(c.arguments);
    }
}

// Each case writes one script array to a fresh data array of four nines, then checks both the
// error the script saw and all the samples. A write is all or nothing: Array(1, "two", 3, 4) must
// leave 9, 9, 9, 9 and not 1, 9, 9, 9.
TEST_F(SourceScript, SamplesTakeTheNumbersOfAScriptArray)
{
    struct Case {
        const wchar_t* array;
        const wchar_t* error;         // Hex(Err.Number) of the write: D type mismatch, 6 overflow
        std::vector<float> samples;   // what the data array holds after it
    };
    // No case writes a 9, so a nine read back is a sample that was not touched.
    const std::vector<float> before{9, 9, 9, 9};
    const Case cases[] = {
        {L"Array(1, 2.5, CByte(3), CLng(-4))", L"0", {1, 2.5f, 3, -4}},
        {L"Array(CCur(0.25), CSng(1.5), CInt(7), 100000)", L"0", {0.25f, 1.5f, 7, 100000}},
        {L"numbers", L"0", {1, 2, 3, 4}},   // a variable passed by reference
        {L"Array(1, \"two\", 3, 4)", L"D", before},
        {L"Array(1, 2, True, 4)", L"D", before},
        {L"Array(1, 2, Empty, 4)", L"D", before},
        {L"Array(1, 2, Nothing, 4)", L"D", before},
        {L"Array(1, 2, 1e300, 4)", L"6", before},   // beyond a float
        {L"Array(1, 2, 3)", L"0", before},   // the wrong count: not taken
    };
    for (const Case& c : cases) {
        platform::ComPtr<IVxlDataSource> source;
        // Set before the automation object is requested, in the same order as SourceScript::Run.
        // The object is fetched here directly because the test needs the data array's own
        // interface as well as the script.
        m_source->productObject = true;
        platform::ComPtr<IDispatch> object;
        object.Attach(m_source->GetAutomationObject());
        ASSERT_EQ(S_OK, object->QueryInterface(__uuidof(IVxlDataSource), reinterpret_cast<void**>(&source)));
        platform::ComPtr<IVxlDataArray> made;
        BSTR type = SysAllocString(L"Vexlo.Float");
        // A span of 1e6 at rate 4 gives the four samples that the script arrays must match in
        // number.
        ASSERT_EQ(S_OK, source->CreateDataArray(type, 0, 1e6, 4, &made));
        SysFreeString(type);
        VARIANT nines;
        VariantInit(&nines);
        V_VT(&nines) = VT_ARRAY | VT_R4;
        V_ARRAY(&nines) = SafeArrayCreateVector(VT_R4, 0, 4);
        // SafeArrayPutElement copies the value and only its signature asks for a non-const
        // pointer, so the cast does not let "before" be changed.
        for (LONG i = 0; i < 4; ++i) SafeArrayPutElement(V_ARRAY(&nines), &i, const_cast<float*>(&before[i]));
        EXPECT_EQ(S_OK, made->put_Samples(nines));
        // The caller still owns the array after put_Samples. VariantClear destroys it together
        // with its elements.
        VariantClear(&nines);

        std::unique_ptr<ScriptHost> host = ScriptHost::CreateVBScript();
        ASSERT_NE(nullptr, host);
        // The script gets the same object through IDispatch that FloatSamples reads afterwards, so
        // the check sees what the script's write did.
        platform::ComPtr<IDispatch> madeObject;
        ASSERT_EQ(S_OK, made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&madeObject)));
        host->AddObject(L"Made", madeObject.Get());
        // "numbers" is filled before errors are suppressed. Only the assignment to Made.Samples
        // can then put something in Err, and Hex turns its number into the text of the case table.
        const HRESULT hr = host->Run(std::wstring(L"numbers = Array(1, 2, 3, 4)\n"
                                                  L"On Error Resume Next\n"
                                                  L"Made.Samples = ") +
                                     c.array + L"\nerror = Hex(Err.Number)\n");
        ASSERT_EQ(S_OK, hr) << ToUtf8(host->LastError());
        EXPECT_EQ(c.error, Text(*host, L"error")) << ToUtf8(c.array);
        EXPECT_EQ(c.samples, FloatSamples(made.Get())) << ToUtf8(c.array);
    }
}

// Two descriptors are put into the block first, then a script adds values of the same names and
// one new name. The test compares pointers, not only names, to show that the values hang on the
// descriptors that were there before.
TEST_F(SourceScript, SetupSheetValuesUseTheDescriptorTheLayerAlreadyHas)
{
    CChannelBlock* sheet = m_source->GetSetupSheetChannelBlock();
    ASSERT_NE(nullptr, sheet);
    CChannelDescriptorBlock* descriptors = sheet->GetLayer()->GetDescriptorBlock();
    ASSERT_NE(nullptr, descriptors);
    // The raw pointers are taken before std::move gives the descriptors to the block. They serve
    // for the identity checks below and stay usable as long as the block keeps its descriptors.
    auto ownedRide = std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Ride"));
    auto* ride = ownedRide.get();
    auto ownedCompound = std::make_unique<CStringChannelDescriptor>(CQualifiedName("Compound"));
    auto* compound = ownedCompound.get();
    ASSERT_TRUE(descriptors->AddDescriptor(std::move(ownedRide)));
    ASSERT_TRUE(descriptors->AddDescriptor(std::move(ownedCompound)));
    // Counted after both descriptors are in, so that "Ride" and "Compound" are already included
    // and only "Wing" may raise the number.
    const int count = descriptors->GetDescriptorCount();

    // 31.25 is exact in binary, so it comes back as the same text after passing through a float.
    std::unique_ptr<ScriptHost> host = Run(
        L"Set sheet = Source.SetupSheet.Details\n"
        L"sheet.AddNumeric \"Ride\", 31.25, \"km/h\", 1\n"
        L"sheet.AddString \"Compound\", \"soft\"\n"
        L"sheet.AddNumeric \"Wing\", 4.5, \"\", 1\n"
        L"ride = CStr(sheet.Item(\"Ride\").Value)\n"
        L"compound = sheet.Item(\"Compound\").Value\n");
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(L"31.25", Text(*host, L"ride"));
    EXPECT_EQ(L"soft", Text(*host, L"compound"));

    // The found descriptors stay the block's own, once; only "Wing" is new.
    EXPECT_EQ(count + 1, descriptors->GetDescriptorCount());
    CChannelDescriptor* found = nullptr;
    ASSERT_TRUE(descriptors->FindDescriptor(CQualifiedName("Ride"), &found));
    EXPECT_EQ(ride, found);
    CChannel* channel = nullptr;
    ASSERT_TRUE(sheet->FindChannel(CQualifiedName("Ride"), &channel));
    EXPECT_EQ(ride, channel->GetDescriptor());
    // The 1 is the last argument of the script's AddNumeric call, expected here on the descriptor
    // that existed before that call.
    EXPECT_EQ(1, ride->GetDisplayDPS());
    ASSERT_TRUE(sheet->FindChannel(CQualifiedName("Compound"), &channel));
    EXPECT_EQ(compound, channel->GetDescriptor());
}
