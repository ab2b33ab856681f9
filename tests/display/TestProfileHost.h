#pragma once
// A session's channel profile in small, over the data source of a test's
// log, and a host above a test tree's root that hands it to the containers
// (the channel edit boxes and select dialogs of property pages list it).
#include <vector>

#include "TestTree.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"

// The channels of the test's log, as a session's profile offers them.
class CLogProfile : public CChannelProfile {
public:
    explicit CLogProfile(CDataSource* source) : m_source(source) {}
    CDataSource* GetActiveDataSource() const override { return m_source; }
    std::vector<CDataSource*> GetAttachedDataSources() const override { return {m_source}; }

private:
    CDataSource* m_source;   // not owned
};

// The same, finding a channel by name in the log's main layer, as a
// session's profile does for the pages that look channels up.
class CResolvingProfile : public CLogProfile {
public:
    using CLogProfile::CLogProfile;
    CChannel* FindChannel(const CQualifiedName& name, CChannelBlock*) override
    {
        CDataLayer* layer = GetActiveDataSource()->GetLayer(tstring());
        return layer ? layer->FindChannel(name) : nullptr;
    }
};

// Above the tree's root: hands its containers the profile, and leaves the
// root the root.
class CProfileHost : public CTestRoot {
public:
    IControlContainer* GetRootContainer() override { return root; }
    CChannelProfile* GetChannelProfile() override { return profile; }
    IControlContainer* root = nullptr;
    CChannelProfile* profile = nullptr;
};
