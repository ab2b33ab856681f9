/*
 * Forms the tree of row or column headers and numbers its leaves, which is how a header finds its
 * place among the cells. A parent owns its children, and a change to the list of children marks
 * the leaf counts of the node and its ancestors as stale. Leaf indexes are cached against a
 * version number kept by the root, so one change there outdates those of the whole tree. The
 * derived nodes add the range, channel, formula or generator that they stand for, held as plain
 * pointers.
 */
#include "reports/RptHeaderNode.h"

#include "data/ChannelDescriptor.h"
#include "reports/RangeFormula.h"
#include "reports/ReportRange.h"
#include "reports/ReportStrings.h"
#include "reports/SummaryGenerators.h"

CRptHeaderNode* CRptHeaderNode::AddChild(std::unique_ptr<CRptHeaderNode> child)
{
    child->m_parent = this;
    // Nodes below the child may have cached leaf indexes with the child as their root. Raising its
    // version makes them look for the new root.
    ++child->m_shapeVersion;
    m_children.push_back(std::move(child));
    MarkLeafCountDirty();
    return m_children.back().get();
}

CRptHeaderNode* CRptHeaderNode::InsertBefore(std::unique_ptr<CRptHeaderNode> child, CRptHeaderNode* sibling)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() != sibling) continue;
        child->m_parent = this;
        ++child->m_shapeVersion;
        // The insertion invalidates the iterator, so the new node is taken from the returned one
        // and the loop is left at once.
        CRptHeaderNode* inserted = m_children.insert(it, std::move(child))->get();
        MarkLeafCountDirty();
        return inserted;
    }
    // A sibling that is not among the children means the new node goes to the end.
    return AddChild(std::move(child));
}

void CRptHeaderNode::RemoveAllChildren()
{
    m_children.clear();
    MarkLeafCountDirty();
}

// The counts of all ancestors include this node's leaves, so each is marked. Only the root's
// version is raised, as GetLeafIndex compares with no other.
void CRptHeaderNode::MarkLeafCountDirty()
{
    for (CRptHeaderNode* node = this; node; node = node->m_parent) {
        node->m_leafCountDirty = true;
        if (!node->m_parent) ++node->m_shapeVersion;
    }
}

int CRptHeaderNode::GetIndexInParent() const
{
    if (!m_parent) return -1;
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// A node without children counts as one leaf, itself; this also holds for an empty root. A parent
// of one childless node and one node with two leaves has 3.
int CRptHeaderNode::GetLeafCount() const
{
    if (m_leafCountDirty) {
        if (m_children.empty()) {
            m_leafCount = 1;
        } else {
            m_leafCount = 0;
            for (const auto& child : m_children) m_leafCount += child->GetLeafCount();
        }
        m_leafCountDirty = false;
    }
    return m_leafCount;
}

CRptHeaderNode* CRptHeaderNode::GetFirstLeaf()
{
    CRptHeaderNode* node = this;
    while (!node->m_children.empty()) node = node->m_children.front().get();
    return node;
}

int CRptHeaderNode::GetLeafIndex() const
{
    // Reports ask it for every cell they store: worked out again only when
    // the tree has changed shape since. A node keeps its root once it has
    // one (nodes are never taken out of a tree), and a subtree put into a
    // tree changes shape as it stops being a root of its own.
    if (m_leafIndexRoot && m_leafIndexVersion == m_leafIndexRoot->m_shapeVersion) return m_leafIndex;
    const CRptHeaderNode* root = this;
    while (root->m_parent) root = root->m_parent;
    int index = 0;
    // Adds up the leaves standing before this node on each level up to the root. The second leaf
    // of a group that follows a group of 3 leaves gets 1 + 3 = 4. A node with children gets the
    // index of its first leaf.
    for (const CRptHeaderNode* node = this; node->m_parent; node = node->m_parent) {
        for (const auto& sibling : node->m_parent->m_children) {
            if (sibling.get() == node) break;
            index += sibling->GetLeafCount();
        }
    }
    m_leafIndex = index;
    m_leafIndexRoot = root;
    m_leafIndexVersion = root->m_shapeVersion;
    return index;
}

CRptRangeHeaderNode::CRptRangeHeaderNode(CReportRange* range, int index) : CRptHeaderNode(tstring(), index), m_range(range)
{
}

const tstring& CRptRangeHeaderNode::GetLabel() const { return m_range->GetName(); }

// Built on the first call and then kept, since callers receive a reference and the column lookup
// holds views of the text.
const tstring& CRptRangeHeaderNode::GetFullLabel() const
{
    if (!m_fullLabel) m_fullLabel = std::make_unique<tstring>(m_range->GetFullName());
    return *m_fullLabel;
}

CRptDeltaHeaderNode::CRptDeltaHeaderNode(CRptRangeHeaderNode* main, CRptRangeHeaderNode* reference, int index)
    : CRptHeaderNode(LoadResourceString(reports::kIdsDelta), index), m_main(main), m_reference(reference)
{
}

CRptChannelHeaderNode::CRptChannelHeaderNode(CChannelDescriptor* descriptor)
    : CRptHeaderNode(descriptor->GetTitle(true)), m_descriptor(descriptor)
{
}

CRptFormulaHeaderNode::CRptFormulaHeaderNode(CRangeFormula* formula)
    : CRptHeaderNode(formula->GetShortName()), m_formula(formula)
{
}

CRptTotalsHeaderNode::CRptTotalsHeaderNode() : CRptHeaderNode(LoadResourceString(reports::kIdsTotals)) {}

CRptSummaryHeaderNode::CRptSummaryHeaderNode(CReportSumGen* generator, int index)
    : CRptHeaderNode(generator->GetDisplayName(), index), m_generator(generator)
{
}
