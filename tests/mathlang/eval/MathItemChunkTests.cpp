// Maths items in the chunk storage: what Save writes comes back through Load,
// and a filter chunk holding both widths is read by the later key.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <memory>

#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/items/MathScaleOffset.h"

namespace {

// An element to write chunks into and read them from.
class ChunkElement {
public:
    ChunkElement() : m_document(xmlNewDoc(BAD_CAST "1.0"))
    {
        m_element = xmlNewNode(nullptr, BAD_CAST "Item");
        // The document owns the element from here on, so freeing the document in the destructor
        // frees both.
        xmlDocSetRootElement(m_document, m_element);
    }
    ~ChunkElement() { xmlFreeDoc(m_document); }
    // A copy would free the same document a second time.
    ChunkElement(const ChunkElement&) = delete;
    ChunkElement& operator=(const ChunkElement&) = delete;

    void Save(CMathItem& item)
    {
        IChunkWriter* writer = CreateNodeChunkWriter(m_element);
        item.Save(writer);
        writer->Release();
    }
    void Load(CMathItem& item)
    {
        IChunkReader* reader = CreateNodeChunkReader(m_element);
        item.Load(reader);
        reader->Release();
    }
    // The caller has to release the writer; Save and Load above release their own.
    IChunkWriter* Writer() { return CreateNodeChunkWriter(m_element); }

private:
    xmlDocPtr m_document;
    xmlNodePtr m_element;
};

}  // namespace

TEST(MathItemChunks, ItemsReadBackWhatTheyWrote)
{
    CMathExpression expression(CQualifiedName("Power"), "'Torque' * 2");
    expression.SetSampleRate(25);
    expression.SetUnit("kW");
    expression.SetActive(false);
    expression.SetFlags(1);
    ChunkElement element;
    element.Save(expression);
    // Loading goes into a fresh item, so a value set above can reach it only through the chunk.
    CMathExpression read;
    element.Load(read);
    EXPECT_STREQ(read.GetName().GetNameA(), "Power");
    EXPECT_EQ(read.GetScript(), "'Torque' * 2");
    EXPECT_EQ(read.GetFixedSampleRate(), 25);
    EXPECT_EQ(read.GetUnit(), "kW");
    EXPECT_FALSE(read.IsActive());
    EXPECT_EQ(read.GetFlags(), 1);

    CMathScaleOffset scaled;
    scaled.SetName(CQualifiedName("Oil"));
    scaled.SetScaleOffset(2.5f, -1.0f, "bar");
    ChunkElement scaledElement;
    scaledElement.Save(scaled);
    CMathScaleOffset readScaled;
    scaledElement.Load(readScaled);
    // The script is built from the loaded name, unit, factor and offset, so one string checks all
    // four. A negative offset keeps the plus sign in front of it: + -1.000000.
    EXPECT_EQ(readScaled.GetScript(), "('Oil'[bar] * 2.500000) + -1.000000");

    // A plug-in item keeps its class and settings even while the class is
    // not installed.
    CMathPlugin plugin("Vexlo.NoSuchPlugin");
    plugin.SetParams(L"Front,Rear");
    plugin.SetActive(false);
    ChunkElement pluginElement;
    pluginElement.Save(plugin);
    CMathPlugin readPlugin;
    pluginElement.Load(readPlugin);
    EXPECT_EQ(readPlugin.GetProgId(), "Vexlo.NoSuchPlugin");
    EXPECT_EQ(readPlugin.GetParams(), L"Front,Rear");
    EXPECT_FALSE(readPlugin.IsActive());
    EXPECT_STREQ(readPlugin.GetTypeName(), "MathPlugin");
}

TEST(MathItemChunks, AFilterTakesTheLaterWidth)
{
    ChunkElement element;
    IChunkWriter* writer = element.Writer();
    writer->WriteTString("Id", L"Speed");
    writer->WriteString("Unit", "km/h");
    writer->WriteInt("Samples", 3);
    // Coming after Samples, this key decides that the width is a time. The sample count is still
    // loaded and comes back into use below.
    writer->WriteInt("Time", 250);
    writer->Release();
    CMathFilter filter;
    element.Load(filter);
    EXPECT_TRUE(filter.GetUseTime());
    EXPECT_EQ(filter.GetTimeMs(), 250);
    // The 250 ms appear in the script as seconds with three decimals, 0.250, while a width in
    // samples is a bare integer.
    EXPECT_EQ(filter.GetScript(), "smooth('Speed'[km/h], 0.250)");

    ChunkElement samples;
    filter.SetUseTime(false);
    // The count of 3 was not set on this filter by the test: it came from the first chunk,
    // outlived the choice of time, and now has to survive a save and a load.
    samples.Save(filter);
    CMathFilter read;
    samples.Load(read);
    EXPECT_FALSE(read.GetUseTime());
    EXPECT_EQ(read.GetSamples(), 3);
    EXPECT_EQ(read.GetScript(), "smooth('Speed'[km/h], 3)");
}
