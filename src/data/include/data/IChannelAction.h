#pragma once
// Visitor of channel blocks: the channel views walk blocks through it.

class CChannel;
class CChannelBlock;

// Flags answered by EnterBlock.
constexpr int kVisitContents = 1;
constexpr int kVisitSortedByIndex = 2;

class IChannelAction {
public:
    virtual int EnterBlock(CChannelBlock* block) = 0;
    virtual void VisitChannel(CChannel* channel) = 0;
    virtual void VisitStringDetail(CChannel* channel) = 0;
    virtual void VisitNumericDetail(CChannel* channel) = 0;
    virtual int LeaveBlock(CChannelBlock* block) = 0;

protected:
    ~IChannelAction() = default;
};
