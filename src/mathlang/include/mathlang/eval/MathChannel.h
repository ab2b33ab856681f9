#pragma once
// The output channel of a maths item. Its data is the result array a
// calculation stores into it; asking it for data while it holds none makes
// its item calculate. Result, status and status text are guarded by a lock
// of its own, never held while it calls its item or tells its observers.
//
// Status: -2 no result (or an input is pending), -3 marked while the item is
// asked to calculate, -1 the request produced nothing, 0 a result is held,
// otherwise the message id of the error that stopped the calculation.

#include <windows.h>

#include "data/Channel.h"
#include "platform/Lock.h"

class CMathBlock;
class CMathItem;

constexpr int kMathNoResult = -2;
constexpr int kMathMarked = -3;
constexpr int kMathNothingProduced = -1;

class CMathChannel : public CChannel {
public:
    CMathChannel(CChannelDescriptor* descriptor, CMathItem* item);
    ~CMathChannel() override;

    tstring GetTitle(bool withUnit) override;
    int GetDataArray(CRange* range, IDataArray** array) override;
    int SetDataArray(CRange* range, IDataArray* array) override;
    int GetStatus() override;
    void SetStatus(int status) override;
    tstring GetStatusText() override;
    void SetStatusText(const tstring& text) override;
    void Refresh(bool onlyFlagged) override;
    double GetRate() override;
    bool CanEditItem() override;
    bool EditItem(void* first, void* second) override;

    // With the name suffix of an item of the "Temporary" block (flags 2)
    // and the unit (flags 1).
    tstring GetTitleWithFlags(int flags);
    CMathItem* GetItem() const { return m_item; }
    CMathBlock* GetMathBlock() const;

private:
    void DropResult();

    CMathItem* m_item;                 // not owned
    IDataArray* m_result = nullptr;    // one reference held
    platform::Lock m_lock;
};
