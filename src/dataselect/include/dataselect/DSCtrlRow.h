#pragma once
// The rows of a range panel: one tree per open log file mirroring the panel's
// data view (a log file, then for example its outings, then their laps). A
// row observes its range and drops it when the range is destroyed, so rows
// outlive the ranges the profile's rules delete and recreate.
#include <memory>
#include <ranges>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"

class CDataSource;
class CDSCtrlFilter;
class CDSCtrlPrimaryRow;
class CDSCtrlRangePanel;
class CDSCtrlSecondaryRow;
class CDSCtrlSelectionRow;
class CProfileDataGroup;
class CRange;
class CRangeGroup;
class CTreeRowNode;

// Flags of GetRange and FindRange.
enum DSCtrlRangeFlags : unsigned {
    kRowRangeEnabled = 1,     // only enabled ranges
    kRowRangeTrusted = 2,     // only trusted ranges
    kRowRangeRecompute = 4,   // recompute the cached fastest range
    kRowRangeClear = 8,       // forget the cached fastest range
};

class CDSCtrlRow : public IObserver {
public:
    CDSCtrlRow(CDSCtrlSelectionRow* fileRow, CRange* range);
    virtual ~CDSCtrlRow();
    CDSCtrlRow(const CDSCtrlRow&) = delete;
    CDSCtrlRow& operator=(const CDSCtrlRow&) = delete;

    void OnNotify(ISubject* subject, DWORD events) override;
    virtual CDSCtrlPrimaryRow* AsPrimaryRow() { return nullptr; }
    virtual CDSCtrlSecondaryRow* AsSecondaryRow() { return nullptr; }
    virtual CRange* GetRange(unsigned flags);
    virtual CRange* FindRange(unsigned flags);
    virtual CRange* FindNextRange(CRange* current, bool backward, bool& found);
    virtual CRange* FirstEnabledRange(bool backward) = 0;
    virtual int CollectRanges(std::vector<CRange*>& ranges);
    virtual bool IsEnabled();
    virtual void ToggleEnabled() {}
    // Has an effect on range rows only.
    virtual void SetEnabled(bool) {}
    virtual tstring GetText();
    // The texts of the group rows above this row, outermost first.
    virtual void GetGroupTexts(std::vector<tstring>& texts);
    virtual void BuildChildren() {}
    // Every child first; a group row then hands the filter its children.
    virtual void ApplyFilter(CDSCtrlFilter* filter);
    // Revives or adds this row's display nodes under the node.
    virtual void Populate(CTreeRowNode*) {}

    CDSCtrlSelectionRow* GetSelectionRow() const { return m_fileRow; }
    CRange* GetRowRange() const { return m_range; }
    CDSCtrlPrimaryRow* GetParentRow() const { return m_parent; }
    void SetParentRow(CDSCtrlPrimaryRow* parent) { m_parent = parent; }
    // The children in the order added, as plain pointers.
    auto GetChildren() const
    {
        return m_children | std::views::transform([](const std::unique_ptr<CDSCtrlRow>& child) { return child.get(); });
    }

protected:
    void DropRange();

    CDSCtrlSelectionRow* m_fileRow;          // not owned
    CRange* m_range;                         // not owned; observed
    CDSCtrlPrimaryRow* m_parent = nullptr;   // not owned
    std::vector<std::unique_ptr<CDSCtrlRow>> m_children;
};

// A row that groups further ranges, for example an outing over its laps.
class CDSCtrlPrimaryRow : public CDSCtrlRow {
public:
    CDSCtrlPrimaryRow(CDSCtrlSelectionRow* fileRow, CRange* range, const CProfileDataGroup* definition);

    CDSCtrlPrimaryRow* AsPrimaryRow() override { return this; }
    CRange* GetRange(unsigned flags) override;
    CRange* FindNextRange(CRange* current, bool backward, bool& found) override;
    CRange* FirstEnabledRange(bool backward) override;
    tstring GetText() override;
    void GetGroupTexts(std::vector<tstring>& texts) override;
    void BuildChildren() override;
    void ApplyFilter(CDSCtrlFilter* filter) override;
    void Populate(CTreeRowNode* node) override;

    void AddChild(std::unique_ptr<CDSCtrlRow> row);
    void DeleteChildren();
    bool HasOwnNode() const { return m_ownNode; }
    const CProfileDataGroup* GetDefinition() const { return m_definition; }
    // The cached fastest range of the children (GetRange with flag 4 sets
    // it); the time and delta columns mark and measure against it.
    CRange* GetFastestRange() const { return m_fastest; }
    // The cached fastest range forgets a range that goes away.
    void ForgetFastest(CRange* range)
    {
        if (m_fastest == range) m_fastest = nullptr;
    }
    // The children in filter order: range rows by duration, shortest first
    // (equal durations keep their order), then every other row.
    std::vector<CDSCtrlRow*> ChildrenByDuration() const;

protected:
    const CProfileDataGroup* m_definition;   // not owned; the profile's
    bool m_ownNode = true;
    CRange* m_fastest = nullptr;             // not owned; one of the children's ranges
    CRangeGroup* m_group = nullptr;          // not owned
};

// The top row of one open log file.
class CDSCtrlSelectionRow : public CDSCtrlPrimaryRow {
public:
    CDSCtrlSelectionRow(CDSCtrlRangePanel* panel, CDataSource* source, const CProfileDataGroup* root);
    ~CDSCtrlSelectionRow() override;

    void OnNotify(ISubject* subject, DWORD events) override;
    CRange* FindNextRange(CRange* current, bool backward, bool& found) override;
    void GetGroupTexts(std::vector<tstring>&) override {}
    void BuildChildren() override;
    void ApplyFilter(CDSCtrlFilter* filter) override;

    CDSCtrlRangePanel* GetPanel() const { return m_panel; }
    CDataSource* GetDataSource() const { return m_source; }
    const tstring& GetPath() const;
    // The range group named by the data view's root group, or none.
    CRangeGroup* GetRangeGroup() const { return m_group; }
    // Looks the log's range group up again (after the rules replaced it).
    void AttachRangeGroup();
    // A row of the log lost its range (or the log its range group) to the
    // rules since the rows were built: they wait to be built again.
    bool HasLostRanges() const { return m_rangesLost; }
    void OnRangeLost() { m_rangesLost = true; }

private:
    void DetachRangeGroup();

    CDSCtrlRangePanel* m_panel;   // not owned
    CDataSource* m_source;        // not owned
    bool m_rangesLost = false;
};

// One range without further levels, for example a lap; or a range that
// holds none of the ranges its level lists (an outing without laps), listed
// in their place so that it can still be chosen. Such a stand-in is no lap:
// it never counts as a trusted one, nor as the fastest.
class CDSCtrlSecondaryRow : public CDSCtrlRow {
public:
    CDSCtrlSecondaryRow(CDSCtrlSelectionRow* fileRow, CRange* range, bool standIn = false);

    void OnNotify(ISubject* subject, DWORD events) override;
    CDSCtrlSecondaryRow* AsSecondaryRow() override { return this; }
    CRange* GetRange(unsigned flags) override;
    CRange* FindRange(unsigned flags) override;
    CRange* FirstEnabledRange(bool backward) override;
    int CollectRanges(std::vector<CRange*>& ranges) override;
    bool IsEnabled() override { return m_enabled; }
    void ToggleEnabled() override { m_enabled = !m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    void Populate(CTreeRowNode* node) override;
    // Whether the panel lists disabled range rows.
    bool IsListedWhenDisabled() const;

private:
    bool m_enabled;
    bool m_standIn;
};
