#pragma once
// What the Channel Editor shows of a data source: the filter of its search
// box and the builder that walks the source's channel blocks into groups
// (one per block: its qualified name, prefixed "[layer] " outside the main
// layer) and rows (one per enabled channel the filter accepts, with the
// text of every column).

#include <deque>
#include <vector>

#include "channels/dialogs/ChannelDialog.h"
#include "channels/views/SearchWords.h"
#include "data/IChannelAction.h"

class CChannelDialog::CFilter {
public:
    virtual ~CFilter() = default;
    virtual bool Accept(CChannel* channel) = 0;
};

// Each search word must begin a word of the channel's title.
class CChannelDialog::CTextFilter : public CFilter {
public:
    explicit CTextFilter(const tstring& search) : m_words(search) {}
    bool Accept(CChannel* channel) override;

private:
    CSearchWords m_words;
};

class CChannelDialog::CBuilder : public IChannelAction {
public:
    struct Group {
        int id = 0;
        tstring header;
        bool operator==(const Group&) const = default;
    };
    struct Row {
        CChannel* channel = nullptr;
        int group = 0;
        std::vector<tstring> texts;   // one per column
        bool operator==(const Row&) const = default;
    };

    explicit CBuilder(CFilter* filter) : m_filter(filter) {}

    // New groups go before the groups made so far (true at first) or after
    // them.
    void SetInsertAtFront(bool front) { m_insertAtFront = front; }

    int EnterBlock(CChannelBlock* block) override;
    void VisitChannel(CChannel* channel) override;
    void VisitStringDetail(CChannel* channel) override { VisitChannel(channel); }
    void VisitNumericDetail(CChannel* channel) override { VisitChannel(channel); }
    int LeaveBlock(CChannelBlock* block) override { return 0; }

    // In the order they show.
    const std::deque<Group>& GetGroups() const { return m_groups; }
    std::vector<Row>& GetRows() { return m_rows; }

private:
    CFilter* m_filter;   // not owned
    std::deque<Group> m_groups;
    std::vector<Row> m_rows;
    int m_nextGroup = 0;
    bool m_insertAtFront = true;
};
