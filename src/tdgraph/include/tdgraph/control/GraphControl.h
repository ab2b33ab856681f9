#pragma once
// The base of the graph components: the data-port references "Main",
// "Reference", "Overlay" and "Zoom" through which a graph finds the ranges
// it shows, the range queries built on them, the settings every graph shares
// (link zoom, data extent, legends) and their storage. The component is also
// a port source that other components can bind to.
#include <string>

#include "data/markers/RangeList.h"
#include "display/ports/DataPort.h"
#include "display/window/CustomControl.h"

class CChannel;
class CDataLayer;
class CProfileComponentClass;
class CRangeKeyItem;
class CVxlMenuItem;

// The label of a channel's entry in a channel menu: "@" and the channel's
// title, with its rate ("%.3f Hz", or "ASYNC") when it has data in the range.
tstring FormatChannelMenuText(CChannel* channel, CRange* range);
void FormatChannelMenuText(CChannel* channel, CRange* range, CVxlMenuItem* item);

namespace tdgraph {
// Actions of the graph base.
constexpr int kCmdShowDataLegend = 13767;
constexpr int kCmdShowColorLegend = 13768;
constexpr int kCmdShowAllColorBands = 13860;
constexpr int kCmdHideAllColorBands = 13861;
// Update bits of the graph base.
constexpr DWORD kUpdateMainData = 0x100;
constexpr DWORD kUpdateReferenceData = 0x200;
} // namespace tdgraph

class CGraphControl : public CCustomControl {
public:
    explicit CGraphControl(bool hasColorLegend);
    ~CGraphControl() override;

    // Answers IDataPortSource with its port source.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

    // IControl
    void Initialise() override;
    void Terminate() override;
    void SetName(const tstring& name) override;
    bool SetDataSourceName(const tstring& name) override;
    void UseContainerDataSource() override;
    void OnSingleColorForMainChanged() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    CRange* GetMainRange() override;
    CRange* GetReferenceRange() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    virtual void SetLinkZoom(bool link);
    // A different name applies that mode, without falling back to the default.
    virtual void SetModeId(const std::string& id);
    virtual void SetDataExtent(int extent);
    virtual void SetShowDataLegend(bool show);
    virtual void SetShowColorLegend(bool show);
    // Reads the settings of a display mode, each with its default.
    virtual bool ApplyModeSettings(IChunkReader* mode);
    virtual void ShowAllColorBands() {}
    virtual void HideAllColorBands() {}

    // The other graph's four references, bound to the same ports.
    void CopyDataPortRefs(const CGraphControl& other);
    CDataPortRef* GetMainPortRef() const { return m_main; }
    CDataPortRef* GetReferencePortRef() const { return m_reference; }
    CDataPortRef* GetOverlayPortRef() const { return m_overlay; }
    CDataPortRef* GetZoomPortRef() const { return m_zoom; }
    CRangeList* GetMainRanges() const { return RangesOf(m_main); }
    CRangeList* GetReferenceRanges() const { return RangesOf(m_reference); }
    CRangeList* GetOverlayRanges() const { return RangesOf(m_overlay); }
    CRange* GetCurrentMainRange() const;
    CRange* GetZoomRange() const;
    CDataLayer* GetMainDataLayer() const;
    // The range-key entry that the referenced range-list port shows for the
    // range; none when the reference is not bound to a range list.
    CRangeKeyItem* GetRangeKeyItem(CDataPortRef* reference, CRange* range) const;
    // The entry of a range compared with the main one: as the Reference
    // port shows it, else as the Overlay port does.
    CRangeKeyItem* GetComparedRangeKeyItem(CRange* range) const;
    bool GetOverlayAndReferenceRanges(CRangeList& list);
    bool GetExtentRanges(CRangeList& list) const;

    bool GetLinkZoom() const { return (m_graphFlags & kLinkZoom) != 0; }
    int GetDataExtent() const { return m_dataExtent; }
    bool GetShowDataLegend() const { return m_showDataLegend; }
    bool GetShowColorLegend() const { return m_showColorLegend; }
    bool HasColorLegend() const { return m_hasColorLegend; }
    const std::string& GetModeId() const { return m_modeId; }
    // The modes the analysis profile defines for this kind of graph in the
    // worksheet's data source; none outside a worksheet or such a profile.
    CProfileComponentClass* GetComponentClass() const;
    // The mode named by the mode id (any case); none without it.
    IChunkReader* GetCurrentMode() const;
    // Applies the current mode; with useDefault a missing one is replaced by
    // the class's default, whose name becomes the mode id.
    void ApplyMode(bool useDefault);
    DWORD GetGraphFlags() const { return m_graphFlags; }
    IControlContainer* GetWorksheet() const { return m_worksheet; }
    // The session of the hosting worksheet; none without one.
    IControlSession* GetWorksheetSession() const { return m_worksheet ? m_worksheet->GetSession() : nullptr; }
    void SetWorksheet(IControlContainer* worksheet) { m_worksheet = worksheet; }
    CDataPortSource* AsDataPortSource() { return &m_source; }

protected:
    static constexpr DWORD kLinkZoom = 0x1;
    void SetGraphFlag(DWORD bit, bool on) { m_graphFlags = on ? (m_graphFlags | bit) : (m_graphFlags & ~bit); }

private:
    int OnToggleDataLegend(CVxlAction*);
    int OnToggleColorLegend(CVxlAction*);
    int OnShowAllColorBands(CVxlAction*);
    int OnHideAllColorBands(CVxlAction*);
    void CheckAction(int id, bool checked);

    // The ports the graph offers, named by the graph's path.
    class CPortSource : public CDataPortSource {
    public:
        explicit CPortSource(CGraphControl* owner) : m_owner(owner) {}
        IControl* GetOwner() override { return m_owner; }

    private:
        CGraphControl* m_owner;   // not owned: the source is part of it
    };
    static CRangeList* RangesOf(CDataPortRef* reference);

    CPortSource m_source{this};

    IControlContainer* m_worksheet = nullptr;   // not owned
    CDataPortRef* m_main;                       // the four are owned by the base's reference list
    CDataPortRef* m_reference;
    CDataPortRef* m_overlay;
    CDataPortRef* m_zoom;
    DWORD m_graphFlags = 0;
    std::string m_modeId;
    int m_dataExtent = -1;
    bool m_showDataLegend = true;
    bool m_showColorLegend = true;
    bool m_hasColorLegend;
};
