// A script walks a layer of a log: its channels, their data and status, and
// its marker and range groups; and the channel objects a script keeps once
// their channels are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SourceScript.h"
#include "VxlData.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "markers/automation/LayerGroupObjects.h"

namespace {

// Adds one maths output to the log and keeps the source's automation object, so that tests can
// call the interfaces directly as well as run scripts. The layer group objects are registered for
// the length of one test.
class LayerScript : public SourceScript {
protected:
    void SetUp() override
    {
        SourceScript::SetUp();
        // A maths output: the kind of channel that takes data from outside.
        AddExpression("Scripted", "'Throttle Pos' * 2");
        // Comes after AddExpression, so that "Scripted" is among the layer's channels when a test
        // asks for it by name.
        m_source->MergeMaths();
        // Registered before any script asks for MarkerGroups or RangeGroups, and undone in
        // TearDown so that it does not outlast the test.
        RegisterLayerGroupObjects();
        m_source->productObject = true;
        m_object.Attach(m_source->GetAutomationObject());
    }
    void TearDown() override
    {
        // The fixture lets go of the automation object before the base class takes the log down,
        // the reverse of the order in SetUp.
        m_object = nullptr;
        UnregisterLayerGroupObjects();
        SourceScript::TearDown();
    }
    // The logged layer's channels collection.
    platform::ComPtr<IVxlChannels> Channels()
    {
        // Goes from source to layers to the layer at index 0 to its channels. The first step that
        // fails ends the chain and leaves the result null, which is why the callers assert on it
        // before use.
        platform::ComPtr<IVxlDataSource> source;
        platform::ComPtr<IVxlDataLayers> layers;
        platform::ComPtr<IVxlDataLayer> layer;
        platform::ComPtr<IVxlChannels> channels;
        if (SUCCEEDED(m_object->QueryInterface(__uuidof(IVxlDataSource), reinterpret_cast<void**>(&source))) &&
            source->get_Layers(&layers) == S_OK && layers->get_Index(0, &layer) == S_OK)
            layer->get_Channels(&channels);
        return channels;
    }

    platform::ComPtr<IDispatch> m_object;
};

// The text still belongs to the Variant. With a literal argument that Variant is a temporary which
// lives to the end of the full expression, so the result may be passed straight to a call but must
// not be stored for later.
BSTR Bstr(const Variant& text)
{
    return text.Get().bstrVal;
}

}  // namespace

// One script covers lookup, enumeration, replacement of data and the groups, and leaves its
// findings in globals that are read back as text.
TEST_F(LayerScript, WalksChannelsByNamePartAndFindsTheGroups)
{
    // A channel that its own Id does not lead back to sets "walked" to -1000, so the final number
    // cannot match Count: a mismatch on the last channel ends at -999. Item takes a name in
    // another letter case or with its "Car:" qualifier. SetData replaces the data of "Scripted"
    // with the four samples of a 1e6 span at rate 4.
    std::unique_ptr<ScriptHost> host = Run(
        L"Set layer = Source.Layers.Index(0)\n"
        L"Set chans = layer.Channels\n"
        L"sameCollection = CStr(chans Is layer.Channels)\n"
        L"id = chans.Item(\"engine speed\").Id\n"
        L"qualified = CStr(chans.Item(\"Car:Engine Speed\") Is chans.Item(\"Engine Speed\"))\n"
        L"missing = CStr(chans.Item(\"No Such\") Is Nothing)\n"
        L"walked = 0\n"
        L"For Each c In chans\n"
        L"  If Not chans.Item(c.Id) Is c Then walked = -1000\n"
        L"  walked = walked + 1\n"
        L"Next\n"
        L"walkedAll = CStr(walked = chans.Count)\n"
        L"outside = CStr(chans.Index(chans.Count) Is Nothing)\n"
        L"samples = CStr(chans.Item(\"Engine Speed\").DataArray.Count)\n"
        L"Set made = Source.CreateDataArray(\"Vexlo.Float\", 0, 1e6, 4)\n"
        L"chans.Item(\"Scripted\").SetData made, 0, \"from a script\"\n"
        L"Set throttle = chans.Item(\"Scripted\")\n"
        L"newCount = CStr(throttle.DataArray.Count)\n"
        L"status = CStr(throttle.Status)\n"
        L"statusText = throttle.StatusText\n"

        L"beacons = CStr(layer.MarkerGroups.Item(\"Beacons\").Count)\n"
        L"laps = CStr(layer.RangeGroups.Item(\"Laps\").Count)\n");
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(L"True", Text(*host, L"sameCollection"));
    EXPECT_EQ(L"Engine Speed", Text(*host, L"id"));
    EXPECT_EQ(L"True", Text(*host, L"qualified"));
    EXPECT_EQ(L"True", Text(*host, L"missing"));
    EXPECT_EQ(L"True", Text(*host, L"walkedAll"));
    EXPECT_EQ(L"True", Text(*host, L"outside"));
    EXPECT_EQ(L"30", Text(*host, L"samples"));   // 3 s at 10 Hz
    EXPECT_EQ(L"4", Text(*host, L"newCount"));
    EXPECT_EQ(L"0", Text(*host, L"status"));
    EXPECT_EQ(L"from a script", Text(*host, L"statusText"));
    EXPECT_EQ(L"2", Text(*host, L"beacons"));
    EXPECT_EQ(L"3", Text(*host, L"laps"));
}

// The collection is fetched first and a channel is added to the block behind it afterwards. Count
// must then still match what Index can deliver: a channel for each position below Count, and none
// at Count itself.
TEST_F(LayerScript, CountAgreesWithTheListWhenChannelsAreAddedLater)
{
    platform::ComPtr<IVxlChannels> channels = Channels();
    ASSERT_TRUE(channels);
    LONG before = 0;
    ASSERT_EQ(S_OK, channels->get_Count(&before));
    // The block takes ownership of the new channel through the unique_ptr.
    ASSERT_TRUE(m_layer->GetChannelBlock()->AddChannel(std::make_unique<CChannel>(nullptr)));
    LONG after = 0;
    ASSERT_EQ(S_OK, channels->get_Count(&after));
    EXPECT_EQ(before, after);
    for (LONG i = 0; i < after; ++i) {
        platform::ComPtr<IVxlChannel> channel;
        EXPECT_EQ(S_OK, channels->get_Index(i, &channel));
        EXPECT_NE(nullptr, channel);
    }
    platform::ComPtr<IVxlChannel> outside;
    // One past the end is not an error but S_FALSE, a success code. A script therefore gets
    // Nothing and no runtime error, as the "outside" check in the test above shows.
    EXPECT_EQ(S_FALSE, channels->get_Index(after, &outside));
}

// The same array is offered to a logged channel, which refuses it, and to a maths output, which
// takes it. Status text is the witness: it is set to "before" first, so a change to "OK" can be
// seen.
TEST_F(LayerScript, DataIsReplacedAndCalledOkOnlyWhenTheChannelTakesIt)
{
    platform::ComPtr<IVxlChannels> channels = Channels();
    ASSERT_TRUE(channels);
    platform::ComPtr<IVxlDataSource> source;
    ASSERT_EQ(S_OK, m_object->QueryInterface(__uuidof(IVxlDataSource), reinterpret_cast<void**>(&source)));
    platform::ComPtr<IVxlDataArray> made;
    // A span of 2e6 at rate 5 gives ten samples, the number in "written".
    ASSERT_EQ(S_OK, source->CreateDataArray(Bstr(L"Vexlo.Float"), 0, 2e6, 5, &made));
    // Halves are exact in a float, so the samples can be compared for equality without a
    // tolerance.
    const float written[10] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f};
    {
        VARIANT samples;
        VariantInit(&samples);
        samples.vt = VT_ARRAY | VT_R4;
        samples.parray = SafeArrayCreateVector(VT_R4, 0, 10);
        float* data = nullptr;
        // Access locks the array. It has to be given back before VariantClear, because a locked
        // array cannot be destroyed.
        ASSERT_EQ(S_OK, SafeArrayAccessData(samples.parray, reinterpret_cast<void**>(&data)));
        std::copy(std::begin(written), std::end(written), data);
        SafeArrayUnaccessData(samples.parray);
        EXPECT_EQ(S_OK, made->put_Samples(samples));
        VariantClear(&samples);
    }

    // A logged channel keeps its data: no "OK".
    platform::ComPtr<IVxlChannel> logged, scripted;
    ASSERT_EQ(S_OK, channels->get_Item(Bstr(L"Wheel Speed"), &logged));
    ASSERT_EQ(S_OK, logged->put_StatusText(Bstr(L"before")));
    // A null array is a bad argument and fails. A proper array that the channel does not take
    // gives S_FALSE, which still counts as success, so callers have to compare with S_OK to know
    // that the data was replaced.
    EXPECT_EQ(E_INVALIDARG, logged->put_DataArray(nullptr));
    EXPECT_EQ(S_FALSE, logged->put_DataArray(made.Get()));
    EXPECT_EQ(S_FALSE, logged->SetData(made.Get(), 0, Bstr(L"before")));
    BSTR text = nullptr;
    ASSERT_EQ(S_OK, logged->get_StatusText(&text));
    EXPECT_STREQ(L"before", text);
    SysFreeString(text);

    // A maths output takes a copy of it, and the array object read before
    // keeps the former array.
    ASSERT_EQ(S_OK, channels->get_Item(Bstr(L"Scripted"), &scripted));
    // Read before the replacement and asked for its count again after it: the object must go on
    // answering for the old array, not follow the channel to the new one.
    platform::ComPtr<IVxlDataArray> former;
    ASSERT_EQ(S_OK, scripted->get_DataArray(&former));
    long count = 0;
    ASSERT_EQ(S_OK, former->get_Count(&count));
    ASSERT_EQ(S_OK, scripted->put_StatusText(Bstr(L"before")));
    ASSERT_EQ(S_OK, scripted->put_DataArray(made.Get()));
    ASSERT_EQ(S_OK, scripted->get_StatusText(&text));
    EXPECT_STREQ(L"OK", text);
    SysFreeString(text);
    long formerCount = 0;
    ASSERT_EQ(S_OK, former->get_Count(&formerCount));
    EXPECT_EQ(count, formerCount);
    IDataArray* data = nullptr;
    // Reads the channel itself and not its script object, so the check shows that the samples
    // reached the channel. The array reference is released once the samples are out; the SAFEARRAY
    // is this test's to destroy.
    ASSERT_EQ(0, Output("Scripted")->GetDataArray(nullptr, &data));
    SAFEARRAY* values = nullptr;
    ASSERT_TRUE(data->GetSamples(&values));
    data->Release();
    float* held = nullptr;
    ASSERT_EQ(S_OK, SafeArrayAccessData(values, reinterpret_cast<void**>(&held)));
    EXPECT_EQ(std::vector<float>(std::begin(written), std::end(written)), std::vector<float>(held, held + 10));
    SafeArrayUnaccessData(values);
    SafeArrayDestroy(values);
}

// The script object outlives the channel it stands for. Reads and writes through it must then fail
// with RPC_E_DISCONNECTED rather than touch the removed channel.
TEST_F(LayerScript, AKeptChannelObjectAnswersDisconnectedOnceItsChannelIsGone)
{
    platform::ComPtr<IVxlChannels> channels = Channels();
    ASSERT_TRUE(channels);
    platform::ComPtr<IVxlChannel> kept;
    ASSERT_EQ(S_OK, channels->get_Item(Bstr(L"Flags"), &kept));
    CChannel* flags = nullptr;
    ASSERT_TRUE(m_layer->GetChannelBlock()->FindChannel(CQualifiedName("Flags"), &flags));
    // The raw pointer is not used after this call, since the channel has left its block.
    ASSERT_TRUE(flags->GetChannelBlock()->RemoveChannel(flags));

    BSTR id = nullptr;
    EXPECT_EQ(RPC_E_DISCONNECTED, kept->get_Id(&id));
    int status = 0;
    EXPECT_EQ(RPC_E_DISCONNECTED, kept->get_Status(&status));
    EXPECT_EQ(RPC_E_DISCONNECTED, kept->put_StatusText(Bstr(L"x")));
    platform::ComPtr<IVxlChannel> found;
    // The collection was fetched before the removal and still has to notice it. An unknown name
    // gives S_OK with a null channel, unlike Index, which gives S_FALSE past the end.
    EXPECT_EQ(S_OK, channels->get_Item(Bstr(L"Flags"), &found));
    EXPECT_EQ(nullptr, found);
}
