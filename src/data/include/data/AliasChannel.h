#pragma once
// A channel that stands for another: data, status and rate come from the
// target; title, units and the rest are the alias's own.

#include "data/Channel.h"

class CChannelDescriptorMergedAlias;

class CAliasChannel : public CChannel {
public:
    CAliasChannel(CChannelDescriptor* descriptor, CChannel* target);
    ~CAliasChannel() override;

    void OnNotify(ISubject* subject, DWORD events) override;

    int GetDataArray(CRange* range, IDataArray** array) override;
    int SetDataArray(CRange* range, IDataArray* array) override;
    int GetStatus() override;
    void SetStatus(int status) override;
    tstring GetStatusText() override;
    void SetStatusText(const tstring& text) override;
    void Refresh(bool recompute) override;
    double GetRate() override;

    CChannel* GetTarget() const { return m_target; }
    // Gives a merged alias descriptor its target's descriptor.
    CChannelDescriptorMergedAlias* UpdateDescriptor();

private:
    CChannel* m_target;   // not owned
};
