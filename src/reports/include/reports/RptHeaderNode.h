#pragma once
// The header trees of a report's results: the row tree and the column tree.
// A node's leaf index is its row (or column) in the result tables; the index
// of range, delta and summary nodes names the column of the side table the
// node stands for.
#include <memory>
#include <vector>

#include "core/tstring.h"

class CChannelDescriptor;
class CRangeFormula;
class CReportRange;
class CReportResults;
class CReportSumGen;

class CRptHeaderNode {
public:
    enum class Kind { Plain, Root, Range, Delta, Channel, Formula, Totals, Summary };

    CRptHeaderNode(const tstring& label, int index = -1) : m_label(label), m_index(index) {}
    virtual ~CRptHeaderNode() = default;
    CRptHeaderNode(const CRptHeaderNode&) = delete;
    CRptHeaderNode& operator=(const CRptHeaderNode&) = delete;

    virtual Kind GetKind() const { return Kind::Plain; }
    // The results object, asked of the root.
    virtual CReportResults* GetResults() const { return m_parent ? m_parent->GetResults() : nullptr; }

    // The label, and the label that tells nodes of like labels apart (the
    // label itself unless a kind of node says otherwise).
    virtual const tstring& GetLabel() const { return m_label; }
    virtual const tstring& GetFullLabel() const { return GetLabel(); }
    int GetIndex() const { return m_index; }
    CRptHeaderNode* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<CRptHeaderNode>>& GetChildren() const { return m_children; }

    CRptHeaderNode* AddChild(std::unique_ptr<CRptHeaderNode> child);
    // Before the sibling, or appended when the sibling is not a child.
    CRptHeaderNode* InsertBefore(std::unique_ptr<CRptHeaderNode> child, CRptHeaderNode* sibling);
    void RemoveAllChildren();
    int GetIndexInParent() const;
    int GetLeafCount() const;
    CRptHeaderNode* GetFirstLeaf();
    // Leaves before this node in depth-first order from the root.
    int GetLeafIndex() const;

private:
    void MarkLeafCountDirty();

    tstring m_label;
    int m_index;
    CRptHeaderNode* m_parent = nullptr;   // not owned
    std::vector<std::unique_ptr<CRptHeaderNode>> m_children;
    mutable int m_leafCount = 1;
    mutable bool m_leafCountDirty = true;
    // Counts changes of the tree's shape (kept by the root).
    unsigned m_shapeVersion = 0;
    // The leaf index as last worked out, with the root and its shape then.
    mutable int m_leafIndex = 0;
    mutable const CRptHeaderNode* m_leafIndexRoot = nullptr;
    mutable unsigned m_leafIndexVersion = 0;
};

class CRptRootHeaderNode : public CRptHeaderNode {
public:
    CRptRootHeaderNode(const wchar_t* label, CReportResults* results) : CRptHeaderNode(label), m_results(results) {}
    Kind GetKind() const override { return Kind::Root; }
    CReportResults* GetResults() const override { return m_results; }

private:
    CReportResults* m_results;   // not owned: the results own the root
};

// A report has one for every range: its labels are read from the range
// rather than copied, the full label made only when first asked for.
class CRptRangeHeaderNode : public CRptHeaderNode {
public:
    CRptRangeHeaderNode(CReportRange* range, int index);
    Kind GetKind() const override { return Kind::Range; }
    CReportRange* GetReportRange() const { return m_range; }
    // The range's name, and its full name.
    const tstring& GetLabel() const override;
    const tstring& GetFullLabel() const override;

private:
    CReportRange* m_range;   // not owned
    mutable std::unique_ptr<tstring> m_fullLabel;
};

class CRptDeltaHeaderNode : public CRptHeaderNode {
public:
    CRptDeltaHeaderNode(CRptRangeHeaderNode* main, CRptRangeHeaderNode* reference, int index);
    Kind GetKind() const override { return Kind::Delta; }
    CRptRangeHeaderNode* GetMain() const { return m_main; }
    CRptRangeHeaderNode* GetReference() const { return m_reference; }

private:
    CRptRangeHeaderNode* m_main;        // not owned
    CRptRangeHeaderNode* m_reference;   // not owned
};

class CRptChannelHeaderNode : public CRptHeaderNode {
public:
    explicit CRptChannelHeaderNode(CChannelDescriptor* descriptor);
    Kind GetKind() const override { return Kind::Channel; }
    CChannelDescriptor* GetDescriptor() const { return m_descriptor; }

private:
    CChannelDescriptor* m_descriptor;   // not owned
};

class CRptFormulaHeaderNode : public CRptHeaderNode {
public:
    explicit CRptFormulaHeaderNode(CRangeFormula* formula);
    Kind GetKind() const override { return Kind::Formula; }
    CRangeFormula* GetFormula() const { return m_formula; }

private:
    CRangeFormula* m_formula;   // not owned
};

class CRptTotalsHeaderNode : public CRptHeaderNode {
public:
    CRptTotalsHeaderNode();
    Kind GetKind() const override { return Kind::Totals; }
};

class CRptSummaryHeaderNode : public CRptHeaderNode {
public:
    CRptSummaryHeaderNode(CReportSumGen* generator, int index);
    Kind GetKind() const override { return Kind::Summary; }
    CReportSumGen* GetGenerator() const { return m_generator; }

private:
    CReportSumGen* m_generator;   // not owned
};
