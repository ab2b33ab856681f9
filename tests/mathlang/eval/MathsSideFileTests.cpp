// A log's side file carries the maths of its data source: written from the
// source's maths block, read back into it when the log is opened again, and
// kept as it was when only the layers are read.
#include <gtest/gtest.h>

#include "ExpressionTestLog.h"
#include "FileBytes.h"
#include "data/files/DataBlockMathsXml.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/eval/MathEngine.h"
#include "mathlang/items/MathPlugin.h"

namespace {

// The "Maths" element of a side file's text; empty when there is none.
std::string MathsElement(const std::string& text)
{
    const size_t start = text.find("<Maths ");
    const size_t end = text.find("</Maths>");
    return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
}

class MathsSideFileTest : public ExpressionLogTest {
protected:
    void SetUp() override
    {
        InitialiseMaths();
        ExpressionLogTest::SetUp();
    }
    void TearDown() override
    {
        ExpressionLogTest::TearDown();
        SetDataBlockMathsXml(nullptr);
    }

    std::unique_ptr<TestLogSource> Reopen(unsigned flags)
    {
        auto source = std::make_unique<TestLogSource>();
        source->SetProfile(m_profile.get());
        if (!source->Open(m_folder.File(L"maths.ld"), flags, m_profile->GetQuantityMgr(), nullptr)) return nullptr;
        return source;
    }
};

TEST_F(MathsSideFileTest, TheSourcesMathsRoundTripThroughTheSideFile)
{
    CMathBlock* maths = m_source->GetMathBlock();
    maths->GetConstants().AddConstant(std::make_unique<CMathConstant>("K", "4", "Vexlo.Float", ""));
    AddExpression("Half", "'Engine Speed'[rpm] / 2", "rpm");
    auto plugin = std::make_unique<CMathPlugin>("Vexlo.NoSuchPlugin");
    plugin->SetParams(L"Front");
    maths->GetPlugins().AddItem(std::move(plugin));
    ASSERT_TRUE(m_source->Save());
    const std::wstring side = m_folder.File(L"maths.ldx");
    const std::string written = MathsElement(ReadFileBytes(side));
    EXPECT_NE(written.find("<Maths Id=\"Maths\" Flags=\"184\">"), std::string::npos) << written;
    EXPECT_NE(written.find("Script=\"'Engine Speed'[rpm] / 2\""), std::string::npos) << written;

    // Opened again, the maths come back into the source's block and its
    // channel computes.
    std::unique_ptr<TestLogSource> again = Reopen(0x0C);
    ASSERT_NE(again, nullptr);
    CMathBlock* read = again->GetMathBlock();
    ASSERT_EQ(read->GetExpressions().GetCount(), 1);
    auto half = dynamic_cast<CMathExpression*>(read->GetExpressions().GetItem(0));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetScript(), "'Engine Speed'[rpm] / 2");
    EXPECT_EQ(half->GetUnit(), "rpm");
    ASSERT_NE(read->FindConstant("K"), nullptr);
    EXPECT_EQ(read->FindConstant("K")->GetValue(), "4");
    ASSERT_NE(read->FindPlugin("Vexlo.NoSuchPlugin"), nullptr);
    EXPECT_EQ(read->FindPlugin("Vexlo.NoSuchPlugin")->GetParams(), L"Front");
    // The side file keeps only descriptors with settings of their own.
    again->GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Half")));
    again->MergeMaths();
    CChannel* channel = nullptr;
    CDataLayer* layer = again->GetLayer(tstring());
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->GetLocalChannelBlock()->FindChannel(CQualifiedName("Half"), &channel));
    const std::vector<float> values = Samples(channel, layer->GetAllRange());
    ASSERT_EQ(values.size(), kExpected_half.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], kExpected_half[i]) << i;

    // Written back from the block, the element is the same.
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(MathsElement(ReadFileBytes(side)), written);
    again.reset();

    // Read for its layers only, the source leaves the element alone and
    // writes it back as it was.
    std::unique_ptr<TestLogSource> layersOnly = Reopen(0x04);
    ASSERT_NE(layersOnly, nullptr);
    EXPECT_TRUE(layersOnly->GetMathBlock()->HasNoItems());
    ASSERT_TRUE(layersOnly->Save());
    EXPECT_EQ(MathsElement(ReadFileBytes(side)), written);
}

}  // namespace
