/*
 * Runs scripts against a log's automation object and checks the outcome twice: through the values
 * the script leaves in its globals, and through the C++ objects behind the log. SourceScript::Run
 * supplies the object as "Source", and Text reads a global back, which is why the scripts turn
 * numbers and truth values into text with CStr. The C++ checks come after the run, since they look
 * for what the script has added or changed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SourceScript.h"
#include "core/TextConversion.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"

TEST_F(SourceScript, AScriptWalksLayersDetailsAndTheSetupSheet)
{
    // "detailsAgree" starts as the test for a non-empty list, so an empty one fails just like a
    // gap found by the loop. "before" is read ahead of the two Add calls and "after" behind them,
    // so their difference is what the script added.
    std::unique_ptr<ScriptHost> host = Run(
        L"layers = 0\n"
        L"For i = 0 To Source.Layers.Count - 1\n"
        L"  If Not Source.Layers.Index(i) Is Nothing Then layers = layers + 1\n"
        L"Next\n"
        L"layers = CStr(layers)\n"
        L"Set details = Source.Details\n"
        L"detailsAgree = CStr((details.Count > 0))\n"
        L"For i = 0 To details.Count - 1\n"
        L"  If details.Index(i) Is Nothing Then detailsAgree = \"False\"\n"
        L"Next\n"
        L"logDate = details.Item(\"Log Date\").ToString\n"
        L"dateIsNumber = CStr(details.Item(\"Log Date\").IsNumeric)\n"
        L"Set sheet = Source.SetupSheet.Details\n"
        L"before = CStr(sheet.Count)\n"
        L"sheet.AddNumeric \"Ride\", 31.25, \"km/h\", 1\n"
        L"sheet.AddString \"Compound\", \"soft\"\n"
        L"after = CStr(sheet.Count)\n"
        L"rideUnit = sheet.Item(\"Ride\").Unit\n"
        L"rideNumeric = CStr(sheet.Item(\"Ride\").IsNumeric)\n"
        L"compound = sheet.Item(\"Compound\").Value\n"
        L"sameObject = CStr((sheet.Item(\"Ride\") Is sheet.Item(\"Ride\")))\n"
        L"missing = CStr((sheet.Item(\"Nothing here\") Is Nothing))\n"
        L"samples = CStr(Source.CreateDataArray(\"Vexlo.Float\", 0, 1e6, 100).Count)\n");
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(L"3", Text(*host, L"layers"));   // the logged layer, "Details" and "SetupSheet"
    EXPECT_EQ(L"True", Text(*host, L"detailsAgree"));
    EXPECT_FALSE(Text(*host, L"logDate").empty());
    EXPECT_EQ(L"False", Text(*host, L"dateIsNumber"));
    EXPECT_EQ(L"0", Text(*host, L"before"));
    EXPECT_EQ(L"2", Text(*host, L"after"));
    EXPECT_EQ(L"km/h", Text(*host, L"rideUnit"));
    EXPECT_EQ(L"True", Text(*host, L"rideNumeric"));
    EXPECT_EQ(L"soft", Text(*host, L"compound"));
    EXPECT_EQ(L"False", Text(*host, L"sameObject"));   // a new object per request
    EXPECT_EQ(L"True", Text(*host, L"missing"));
    EXPECT_EQ(L"100", Text(*host, L"samples"));

    // The values are the setup-sheet layer's own channels.
    CChannel* ride = nullptr;
    // Looked up in the block and not through the script object, so a value held only by the
    // automation side would not be found.
    ASSERT_TRUE(m_source->GetSetupSheetChannelBlock()->FindChannel(CQualifiedName("Ride"), &ride));
    EXPECT_EQ(31.25f, dynamic_cast<CNumericDetailChannel*>(ride)->GetValue());
    EXPECT_EQ(1, ride->GetDescriptor()->GetDisplayDPS());
}

// The script works in the unit it has chosen, while the descriptor holds SI values. The unit is
// therefore set before the scale limits, which are meant in km/h.
TEST_F(SourceScript, DescriptorPropertiesAreWrittenToTheDescriptorInSI)
{
    ASSERT_TRUE(m_source->GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Test Speed"))));
    std::unique_ptr<ScriptHost> host = Run(
        L"Set d = Source.Descriptors.Item(\"Test Speed\")\n"
        L"id = d.Id\n"
        L"d.Unit = \"km/h\"\n"
        L"d.ScaleMin = 36\n"
        L"d.ScaleMax = 360\n"
        L"d.DPS = 4\n"
        L"d.ColorIndex = 3\n"
        L"d.Interpolate = False\n"
        L"interpolate = CStr(d.Interpolate)\n"
        L"scaleMin = CStr(d.ScaleMin)\n"
        L"d.Interpolate = True\n"
        L"interpolateAgain = CStr(d.Interpolate)\n");
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(L"False", Text(*host, L"interpolate"));
    EXPECT_EQ(L"True", Text(*host, L"interpolateAgain"));
    // Read back in the script's unit: 36 again, although the descriptor holds 10.
    EXPECT_EQ(L"36", Text(*host, L"scaleMin"));

    CChannelDescriptor* descriptor = nullptr;
    // Uses the Id the script read, which shows that it names the same descriptor in the block.
    ASSERT_TRUE(m_source->GetDescriptorBlock()->FindDescriptor(CQualifiedName(ToUtf8(Text(*host, L"id")).c_str()), &descriptor));
    float si = 0;
    ASSERT_TRUE(descriptor->GetFloatProperty(kPropDisplayMin, si));
    EXPECT_FLOAT_EQ(10.0f, si);   // 36 km/h
    ASSERT_TRUE(descriptor->GetFloatProperty(kPropDisplayMax, si));
    // 360 km/h divided by 3.6.
    EXPECT_FLOAT_EQ(100.0f, si);
    EXPECT_EQ(4, descriptor->GetDisplayDPS());
    EXPECT_EQ(3, descriptor->GetDisplayColorIndex());
    // The state after the last write, Interpolate = True; the False before it was only read back
    // inside the script.
    EXPECT_EQ(3, descriptor->GetInterpolationMode());
    EXPECT_EQ(0, descriptor->GetFlags() & CChannelDescriptor::kNoOverride);
}
