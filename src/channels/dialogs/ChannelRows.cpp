/*
 * Turns a walk over channel blocks into groups and rows for the channel table. Entering a block
 * opens a group with the next id, and the channels visited after it become rows of that group,
 * unless they are disabled or the filter turns them down.
 */
#include "channels/dialogs/ChannelRows.h"

#include "channels/dialogs/ChannelColumns.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"

bool CChannelDialog::CTextFilter::Accept(CChannel* channel)
{
    return m_words.MatchesTitleOf(channel);
}

int CChannelDialog::CBuilder::EnterBlock(CChannelBlock* block)
{
    Group group;
    group.id = m_nextGroup++;
    group.header = block->GetQualifiedName();
    CDataLayer* layer = block->GetLayer();
    if (layer && !layer->GetLayerName().empty())
        group.header = FormatString(L"[%s] %s", layer->GetLayerName().c_str(), group.header.c_str());
    // Ids keep counting up either way; the place in the deque, not the id, later decides the
    // order.
    if (m_insertAtFront) m_groups.push_front(group);
    else m_groups.push_back(group);
    // Logged order: the block's channels in the order they were added.
    return kVisitContents | kVisitSortedByIndex;
}

void CChannelDialog::CBuilder::VisitChannel(CChannel* channel)
{
    if (!channel->IsEnabled() || (m_filter && !m_filter->Accept(channel))) return;
    Row row;
    row.channel = channel;
    // EnterBlock has already moved the counter on: after it hands out 2 the counter is 3, and the
    // row gets 2.
    row.group = m_nextGroup - 1;
    const auto& columns = channel_columns::GetColumnTable();
    row.texts.resize(columns.size());
    channel->GetId().GetName(row.texts[0]);
    for (size_t column = 1; column < columns.size(); ++column) columns[column]->GetText(channel, row.texts[column]);
    m_rows.push_back(std::move(row));
}
