#pragma once
// One sheet of channels of a log: parallel trees of descriptors and channels
// in the named blocks "Maths" (with "Local"), "Logged" (with "Status") and
// "Aliases". The details layer and the setup-sheet layer hold one root block
// on each side instead.

#include <memory>

#include "data/ChannelBlock.h"
#include "data/DataBlock.h"

class CAliasBlock;
class CDataSource;
class CMarkerBlock;
class CRange;
class CRangeBlock;

class CDataLayer : public CDataBlock {
public:
    explicit CDataLayer(const tstring& layerName);
    ~CDataLayer() override;

    COriginMarker* GetOriginMarker() override;
    CChannelProfile* GetProfile() override;
    CChannelDescriptorBlock* GetDescriptorBlock() override;
    CChannelBlock* GetChannelBlock() override;
    CMarkerBlock* GetMarkerBlock() override { return m_markerBlock.get(); }
    IRangeQualifier* GetRangeQualifier() override;
    void MergeAliases(CAliasBlock* aliases) override;
    virtual void Refresh(bool recompute);
    // The span of the log (the range "All"); left untouched when the layer
    // knows none.
    virtual void GetTimeRange(double& start, double& end);
    // A marker group, a range group's offset or a range's flags changed by
    // hand.
    virtual bool IsModified();

    const tstring& GetLayerName() const { return m_layerName; }
    CDataSource* GetDataSource() const { return m_source; }
    // Binds the layer and creates its marker block.
    void SetDataSource(CDataSource* source);
    CMarkerBlock* PeekMarkerBlock() const { return m_markerBlock.get(); }
    // The layer's ranges, made with the marker block; its ranges point at
    // the marker block's markers, so it goes first.
    CRangeBlock* GetRangeBlock() { return m_rangeBlock.get(); }
    CRangeBlock* PeekRangeBlock() const { return m_rangeBlock.get(); }
    // The range "All" from the log's start to its end; null before the log
    // reader set the limits.
    CRange* GetAllRange() const;

    CChannelDescriptorBlock* GetLoggedDescriptorBlock() { return FindDescriptorBlock(L"Logged"); }
    CChannelDescriptorBlock* GetMathsDescriptorBlock() { return FindDescriptorBlock(L"Maths"); }
    CChannelDescriptorBlock* GetLocalDescriptorBlock() { return FindDescriptorBlock(L"Maths:Local"); }
    CChannelDescriptorBlock* GetAliasesDescriptorBlock() { return FindDescriptorBlock(L"Aliases"); }
    CChannelDescriptorBlock* GetStatusDescriptorBlock() { return FindDescriptorBlock(L"Logged:Status"); }
    CChannelBlock* GetLoggedChannelBlock() { return FindChannelBlock(L"Logged"); }
    CChannelBlock* GetMathsChannelBlock() { return FindChannelBlock(L"Maths"); }
    CChannelBlock* GetLocalChannelBlock() { return FindChannelBlock(L"Maths:Local"); }
    CChannelBlock* GetAliasesChannelBlock() { return FindChannelBlock(L"Aliases"); }
    CChannelBlock* GetStatusChannelBlock() { return FindChannelBlock(L"Logged:Status"); }

    // Null when the channel tree was never built (this does not build it).
    CChannel* FindChannel(const CQualifiedName& name);
    bool SetStringDetail(const tstring& name, const tstring& value, bool modified);
    bool SetNumericDetail(const tstring& name, float value, const std::string& unitName, bool modified);
    void RemoveDetail(const tstring& name);

protected:
    // Builds the standard trees; the details and setup-sheet layers build
    // one root on each side.
    virtual void BuildDescriptorTree();
    virtual void BuildChannelTree();

    std::unique_ptr<CChannelBlock> m_channelBlock;

private:
    CChannelDescriptorBlock* FindDescriptorBlock(const tstring& path);
    CChannelBlock* FindChannelBlock(const tstring& path);
    template <class Channel, class Descriptor, class... Args>
    bool SetDetail(const tstring& name, const char* typeName, bool modified, Args&&... args);

    tstring m_layerName;
    CDataSource* m_source = nullptr;   // not owned
    std::unique_ptr<CMarkerBlock> m_markerBlock;
    std::unique_ptr<CRangeBlock> m_rangeBlock;
};

class CDetailLayer : public CDataLayer {
public:
    explicit CDetailLayer(const tstring& layerName) : CDataLayer(layerName) {}
    void GetTimeRange(double& start, double& end) override;
    // A detail marked modified makes the layer modified.
    bool IsModified() override;

protected:
    void BuildDescriptorTree() override;
    void BuildChannelTree() override;
};

class CSetupLayer : public CDataLayer {
public:
    explicit CSetupLayer(const tstring& layerName) : CDataLayer(layerName) {}
    void GetTimeRange(double& start, double& end) override;

protected:
    void BuildDescriptorTree() override;
    void BuildChannelTree() override;
};
