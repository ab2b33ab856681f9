/*
 * Checks two helpers for XML import and export: a name comparison that ignores letter case and is
 * false when either side is null, and a stack of element nodes whose Top() is null when it is
 * empty.
 */
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include "data/files/XMLImpExp.h"

namespace {

TEST(XmlNodeNameEquals, IgnoresLetterCaseOnly)
{
    xmlNodePtr node = xmlNewNode(nullptr, BAD_CAST "Descriptors");
    struct Case { const char* name; bool equal; } cases[] = {
        {"Descriptors", true}, {"descriptors", true}, {"DESCRIPTORS", true},
        {"Descriptor", false}, {"Descriptors ", false}, {"", false}, {nullptr, false},
    };
    // A null name cannot be streamed as text, so the message puts a word in its place.
    for (const Case& c : cases) EXPECT_EQ(XmlNodeNameEquals(node, c.name), c.equal) << (c.name ? c.name : "(null)");
    EXPECT_FALSE(XmlNodeNameEquals(nullptr, "Descriptors"));
    xmlFreeNode(node);
}

TEST(CXMLImpExp, KeepsAStackOfElements)
{
    xmlNodePtr outer = xmlNewNode(nullptr, BAD_CAST "Outer");
    xmlNodePtr inner = xmlNewChild(outer, nullptr, BAD_CAST "Inner", nullptr);
    CXMLImpExp stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Push(outer);
    stack.Push(inner);
    EXPECT_EQ(stack.Top(), inner);
    stack.Pop();
    EXPECT_EQ(stack.Top(), outer);
    stack.Pop();
    stack.Pop();   // popping an empty stack is harmless
    EXPECT_EQ(stack.Top(), nullptr);
    // The stack holds plain pointers and popping frees nothing. Inner is a child of outer, so this
    // one call frees both.
    xmlFreeNode(outer);
}

} // namespace
