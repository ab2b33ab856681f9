// The order of a group's items by layer as items come and go, and what
// adding and removing many costs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Mutations.h"
#include "tdgraph/items/XYItem.h"

namespace {

class CLetterItem : public CXYItem {
public:
    CLetterItem(char letter, int layer) : CXYItem(nullptr, layer), m_letter(letter) {}
    void Draw(int, HDC, bool) override {}
    char GetLetter() const { return m_letter; }

private:
    char m_letter;
};

std::string Order(const CXYItemGroup& group)
{
    std::string letters;
    for (CXYItem* item : group.GetChildren()) letters += static_cast<CLetterItem*>(item)->GetLetter();
    return letters;
}

} // namespace

// Each step's order worked out by hand as a stable sort by layer of the
// items in order of addition.
TEST(ItemGroup, ChildrenStayInLayerOrderAndAdditionOrderWithinALayer)
{
    CXYItemGroup group(nullptr, 0);
    std::vector<std::unique_ptr<CLetterItem>> items;
    auto item = [&](char letter, int layer) {
        items.push_back(std::make_unique<CLetterItem>(letter, layer));
        return items.back().get();
    };
    CLetterItem* a = item('a', 30);
    CLetterItem* b = item('b', 10);
    CLetterItem* c = item('c', 30);
    CLetterItem* d = item('d', 0);
    CLetterItem* e = item('e', 10);
    CLetterItem* f = item('f', 20);
    for (CLetterItem* added : {a, b, c, d, e, f}) EXPECT_TRUE(group.AddChild(added));
    EXPECT_EQ("dbefac", Order(group));
    EXPECT_TRUE(group.AddChild(a));
    EXPECT_FALSE(group.AddChild(nullptr));
    EXPECT_EQ("dbefac", Order(group));

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* order;
    };
    CLetterItem* g = item('g', 10);
    CLetterItem* h = item('h', 10);
    CLetterItem* i = item('i', 0);
    CLetterItem* j = item('j', 5);
    CLetterItem* k = item('k', 5);
    const Step steps[] = {
        {"the last of a layer goes, one of it comes", [&] { group.RemoveChild(e); group.AddChild(g); }, "dbgfac"},
        {"a layer emptied, one of it comes", [&] { group.RemoveChild(b); group.RemoveChild(g); group.AddChild(h); }, "dhfac"},
        {"the front emptied, one of its layer comes", [&] { group.RemoveChild(d); group.AddChild(i); }, "ihfac"},
        {"a layer new between two", [&] { group.AddChild(j); }, "ijhfac"},
        {"an item's layer changed and sorted", [&] { a->SetLayer(5); group.SortChildren(); }, "ijahfc"},
        {"one of the changed layer comes after it", [&] { group.AddChild(k); }, "ijakhfc"},
        {"the first of a layer goes", [&] { group.RemoveChild(j); group.AddChild(item('l', 5)); }, "iaklhfc"},
        {"an item not held goes", [&] { group.RemoveChild(b); group.RemoveChild(nullptr); }, "iaklhfc"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(step.order, Order(group)) << step.what;
    }
    EXPECT_TRUE(group.HasChild(k));
    EXPECT_FALSE(group.HasChild(b));
}

namespace {

// A group's items as a graph of many panes has them: a few of the graph's
// own, the panes, then markers, which lie below the panes; all removed
// again. The input's length is the number of panes.
void AddAndRemove(const std::string& input)
{
    std::vector<std::unique_ptr<CLetterItem>> items;
    for (int layer : {tdgraph::kLayerSizerHandle, tdgraph::kLayerAxis, tdgraph::kLayerSplitter})
        items.push_back(std::make_unique<CLetterItem>('g', layer));
    for (size_t i = 0; i < input.size(); ++i) items.push_back(std::make_unique<CLetterItem>('p', tdgraph::kLayerPane));
    for (size_t i = 0; i < input.size() / 10; ++i)
        items.push_back(std::make_unique<CLetterItem>('m', tdgraph::kLayerMarker));
    CXYItemGroup group(nullptr, 0);
    for (const auto& item : items) group.AddChild(item.get());
    for (const auto& item : items) group.RemoveChild(item.get());
}

} // namespace

TEST(ItemGroup, ItemsOfAGraphOfManyPanesCostWhatTheyAre)
{
    mutation::ExpectLinearCost("graph items", std::string(1000, 'p'), std::string(16000, 'p'), 16, AddAndRemove);
}
