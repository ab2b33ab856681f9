#pragma once
// One opened log file: the root data block that owns the log's layers, its
// details and setup-sheet layers, and a read-only mapping of the file from
// which channels load their samples on demand.

#include <map>
#include <memory>

#include "data/DataBlock.h"
#include "data/DataLayer.h"
#include "data/MappedFile.h"
#include "data/ldfile/LogCutOff.h"
#include "data/markers/Marker.h"

class CImportMap;
class CLdxFile;

class CVideoBlock;
class IQuantityMgr;

class CDataSource : public CDataBlock {
public:
    using LayerMap = std::map<tstring, std::unique_ptr<CDataLayer>>;

    CDataSource();
    ~CDataSource() override;

    COriginMarker* GetOriginMarker() override { return m_origin.get(); }
    CChannelDescriptorBlock* GetDescriptorBlock() override;
    IRangeQualifier* GetRangeQualifier() override { return m_rangeQualifier; }
    void MergeAliases(CAliasBlock* aliases) override;
    // A new data source wrapper over this source on every call.
    IDispatch* GetAutomationObject() override;
    virtual void Refresh(bool recompute);
    // Reads the log file (and its side file) into the source; false when
    // the file cannot be opened. The flags steer the log reader (0x08 full
    // read, 0x10 lap information only, 0x20 drag-run details).
    virtual bool Open(const tstring& path, unsigned flags, IQuantityMgr* quantities, CImportMap* importMap);
    // Writes the side file; false when it could not be written.
    bool Save() override;
    // The side file beside the log, made on first use.
    CLdxFile* GetLdxFile();
    // The videos recorded beside the log; made with the source.
    CVideoBlock* GetVideoBlock() const { return m_videos.get(); }

    // Takes the layer over and answers it; null (the layer dropped) when
    // its name is taken.
    CDataLayer* AddLayer(std::unique_ptr<CDataLayer> layer);
    // "Details" and "SetupSheet" give (and make) the two special layers.
    CDataLayer* GetLayer(const tstring& name);
    const LayerMap& GetLayerMap() const { return m_layers; }
    CDetailLayer* GetDetailsLayer();
    CSetupLayer* GetSetupSheetLayer();
    CChannelBlock* GetDetailsChannelBlock() { return GetDetailsLayer()->GetChannelBlock(); }
    CChannelBlock* GetSetupSheetChannelBlock() { return GetSetupSheetLayer()->GetChannelBlock(); }
    void SetRangeQualifier(IRangeQualifier* qualifier) { m_rangeQualifier = qualifier; }
    bool IsModified();

    // The mapped log file; null when it cannot be opened or mapped.
    const BYTE* GetMappedFile();
    // Keeps the mapping alive for views of its samples, which may outlive
    // the source.
    std::shared_ptr<const void> GetMappingOwner() { return m_mapping; }
    uint64_t GetMappedSize();
    // Bytes of the mapped file; null unless the whole range lies in it.
    const BYTE* GetMappedRange(uint64_t offset, uint64_t length);
    // The device block at the offset stored at byte 4, and how many bytes
    // of the file follow it; null when absent or outside the file.
    const BYTE* GetMappedDeviceBlock(uint64_t* available = nullptr);
    // The word at byte 1574 of the header section; 0 when outside the file.
    uint32_t GetMappedHeaderWord();

    // "Venue, Driver, Log Date Log Time, Short Comment [file name]".
    void UpdateDisplayName();
    // "Fastest Time", "Fastest Lap" and "Total Laps" of the named range group
    // of the main layer, stored as details entered by the user. Laps count
    // from 0 over the enabled ranges; once any range is trusted, only trusted
    // ones can be the fastest. Nothing is stored without an enabled range.
    void UpdateLapDetails(const tstring& groupName);
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    const LogCutOff& GetCutOff() const { return m_cutOff; }
    void SetCutOff(const LogCutOff& cutOff) { m_cutOff = cutOff; }

private:
    LayerMap m_layers;
    std::unique_ptr<COriginMarker> m_origin;
    // Its time-origin markers hang under m_origin: declared after it, so
    // destroyed before it.
    std::unique_ptr<CVideoBlock> m_videos;
    std::unique_ptr<CDetailLayer> m_details;
    std::unique_ptr<CSetupLayer> m_setupSheet;
    IRangeQualifier* m_rangeQualifier = nullptr;   // not owned
    float m_timeScale = 1.0f;
    LogCutOff m_cutOff;
    std::unique_ptr<CLdxFile> m_ldx;
    // Shared with the arrays that read logged samples in place.
    std::shared_ptr<CMappedFile> m_mapping = std::make_shared<CMappedFile>();
    bool m_mappingTried = false;
};
