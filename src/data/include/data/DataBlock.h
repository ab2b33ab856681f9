#pragma once
// A data block: a named container of channel data that a channel profile can
// hold (a data source, one of its layers, a maths source). CBlock is the base
// of the parts a data block owns.

#include <memory>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CChannelBlock;
class CChannelDescriptorBlock;
class CChannelProfile;
class CDataBlock;
class CMarkerBlock;
class CMathBlock;
class COriginMarker;
class IMathPluginFactory;
class IRangeQualifier;
struct IDispatch;

class CBlock {
public:
    explicit CBlock(CDataBlock* owner) : m_dataBlock(owner) {}
    virtual ~CBlock() = default;

    CDataBlock* GetDataBlock() const { return m_dataBlock; }
    void SetDataBlock(CDataBlock* owner) { m_dataBlock = owner; }
    void CopyFrom(const CBlock& other)
    {
        if (this != &other) m_dataBlock = other.m_dataBlock;
    }

private:
    CDataBlock* m_dataBlock;   // not owned
};

class CDataBlock : public CSubject {
public:
    // Block flags.
    static constexpr unsigned kFlagDataSource = 0x2;
    static constexpr unsigned kFlagMarkersPending = 0x4;
    static constexpr unsigned kFlagRangesPending = 0x8;

    // The factory turns ProgIds into the built-in maths plug-ins.
    explicit CDataBlock(IMathPluginFactory* pluginFactory = nullptr);
    ~CDataBlock() override;
    CDataBlock(const CDataBlock&) = delete;
    CDataBlock& operator=(const CDataBlock&) = delete;

    int GetTypeId() override { return kDataBlockSubjectType; }
    INotifier* GetNotifier() override;

    virtual COriginMarker* GetOriginMarker() { return nullptr; }
    virtual CChannelProfile* GetProfile() { return m_profile; }
    virtual CChannelDescriptorBlock* GetDescriptorBlock();
    virtual CChannelBlock* GetChannelBlock() { return nullptr; }
    virtual CMarkerBlock* GetMarkerBlock() { return nullptr; }
    // The block's local maths; blocks that hold maths answer theirs.
    virtual CMathBlock* GetMathBlock() { return nullptr; }
    virtual IRangeQualifier* GetRangeQualifier() { return nullptr; }
    // A new automation object with one reference for the caller; null for
    // blocks without one.
    virtual IDispatch* GetAutomationObject() { return nullptr; }
    virtual void MergeAliases(class CAliasBlock* aliases) {}
    // Through the data-block file registry, chosen by the path's extension;
    // false when no importer or exporter handles the path.
    virtual bool Import(const tstring& path);
    // Exports to the block's own file path.
    virtual bool Save() { return Export(GetPath()); }
    virtual bool Export(const tstring& path);

    void SetProfile(CChannelProfile* profile) { m_profile = profile; }
    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetPath() const { return m_path; }
    void SetPath(const tstring& path) { m_path = path; }
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    IMathPluginFactory* GetPluginFactory() const { return m_pluginFactory; }
    uint16_t GetBeaconNumber() const { return m_beaconNumber; }
    void SetBeaconNumber(uint16_t number) { m_beaconNumber = number; }

    // The descriptor block if it was ever asked for.
    CChannelDescriptorBlock* PeekDescriptorBlock() const { return m_descriptorBlock.get(); }

protected:
    std::unique_ptr<CChannelDescriptorBlock> m_descriptorBlock;

private:
    CChannelProfile* m_profile = nullptr;   // not owned
    unsigned m_flags = 0;
    tstring m_name;
    tstring m_path;
    uint16_t m_beaconNumber = 0;
    INotifier* m_notifier = nullptr;        // owned
    IMathPluginFactory* m_pluginFactory;    // not owned
};
