#pragma once
// The maths of the data model: a log's data source with its own maths block
// ("Maths"), and a channel profile with the session's global maths and an
// active data source. Each layer of the source carries the merge of the
// two: the source's own maths in the layer's "Maths:Local" blocks, each
// attached maths file of the global maths in a child of "Maths".

#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "mathlang/constants/MathBlock.h"

class CMathsDataSource : public CDataSource {
public:
    static constexpr unsigned kLocalMathsFlags = 0xB8;

    CMathsDataSource();
    ~CMathsDataSource() override;

    CMathBlock* GetMathBlock() override { return &m_maths; }
    // The log, then its maths merged into every layer.
    bool Open(const tstring& path, unsigned flags, IQuantityMgr* quantities, CImportMap* importMap) override;
    // Rebuilds the maths channels of every layer (after the maths changed).
    void MergeMaths();
    void MergeLocalMaths(CDataLayer* layer);
    void MergeGlobalMaths(CDataLayer* layer);

private:
    CMathBlock m_maths;
};

class CMathsChannelProfile : public CChannelProfile {
public:
    static constexpr unsigned kGlobalMathsFlags = 0xC4;

    CMathsChannelProfile();
    ~CMathsChannelProfile() override;

    CMathBlock* GetMaths() override { return &m_maths; }
    // Without a block: the descriptors of the active data source's layers
    // (maths and logged), then the overrides.
    CChannelDescriptor* FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block) override;

    CDataSource* GetActiveDataSource() const override { return m_active; }
    void SetActiveDataSource(CDataSource* source) { m_active = source; }

private:
    CMathBlock m_maths;
    CDataSource* m_active = nullptr;   // not owned
};
