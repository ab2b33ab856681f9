#pragma once
// The strips of the time/distance graph beside its panes: the marker strip
// (the main range's ends, the marker group's markers and the log's
// annotations, with the ranges it marks), the band strip (the ranges of a
// named group as coloured stripes), the status strip (one row of bars per
// bit channel that is ever set) and the variance strip above the panes with
// its splitter; and the settings that show them. The graph owns it and lays
// the strips out and draws them; all on the graph's UI thread.
#include <memory>
#include <vector>

#include "core/tstring.h"

class CMarker;
class CRange;
class CXYAnnotation;
class CXYBandContainer;
class CXYBitChannelGraphContainer;
class CXYControl;
class CXYGraphContainer;
class CXYMarker;
class CXYMarkerContainer;
class CXYRange;
class CXYVarianceSplitter;

class CXYStrips {
public:
    explicit CXYStrips(CXYControl* control);
    ~CXYStrips();
    CXYStrips(const CXYStrips&) = delete;
    CXYStrips& operator=(const CXYStrips&) = delete;

    CXYMarkerContainer* GetMarkerContainer() const { return m_markers.get(); }
    CXYBandContainer* GetBandContainer() const { return m_bands.get(); }
    CXYBitChannelGraphContainer* GetStatusContainer() const { return m_status.get(); }
    CXYGraphContainer* GetVarianceContainer() const { return m_variance.get(); }
    CXYVarianceSplitter* GetVarianceSplitter() const { return m_varianceSplitter.get(); }
    // Empties every strip and forgets the range items.
    void Clear();

    // The marker strip and the band strip.
    bool GetShowMarkers() const;
    void SetShowMarkers(bool show);
    bool GetShowBands() const;
    void SetShowBands(bool show);
    tstring GetBandGroup() const;
    void SetBandGroup(const tstring& name);
    int GetBandMode() const;
    void SetBandMode(int mode);
    const tstring& GetMarkerGroup() const { return m_markerGroup; }
    void SetMarkerGroup(const tstring& name);
    // The containers a marker draws its line over, beside its own strip.
    std::vector<CXYGraphContainer*> GetMarkedContainers() const;
    // A marker item for a marker, into the marker strip.
    CXYMarker* AddMarkerItem(CMarker* marker);
    // The markers of the marker group, then the log's annotations.
    void LoadGroupMarkers();
    void LoadAnnotations();
    void ClearMarkerContainer();
    // The strip's markers again for the current Main range: its ends, the
    // marker group's markers and the annotations.
    void ReloadMarkers();
    // Ranges marked in the marker strip by their names.
    CXYRange* AddRangeItem(CRange* range);
    const std::vector<std::unique_ptr<CXYRange>>& GetRangeItems() const { return m_rangeItems; }
    void RemoveAllMarkers();
    // The annotation the annotation menu was shown for; forgotten as it is
    // handed out and whenever the strip's markers go.
    void SetAnnotationTarget(CXYAnnotation* annotation) { m_annotationTarget = annotation; }
    CXYAnnotation* TakeAnnotationTarget();

    // The status strip.
    bool GetShowBitChannels() const { return m_showBitChannels; }
    void SetShowBitChannels(bool show);

    // The variance strip: mode 0 off, 2 on (only with a profile that offers
    // it); its scale automatic or a fixed range; its share of the panes'
    // height.
    bool HasVarianceCapability();
    int GetVarianceMode() const { return m_varianceMode; }
    void SetVarianceMode(int mode);
    bool GetVarianceAutoScale() const { return m_varianceAutoScale; }
    void SetVarianceAutoScale(bool automatic);
    void GetVarianceRange(float& min, float& max) const
    {
        min = m_varianceMin;
        max = m_varianceMax;
    }
    void SetVarianceRange(float min, float max);
    float GetVariancePos() const;
    void SetVariancePos(float share);
    // The variance pane made again for the settings: automatic scale or the
    // variance range.
    void RebuildVariancePane();

private:
    CXYControl* m_control;   // the owner
    std::unique_ptr<CXYMarkerContainer> m_markers;
    std::unique_ptr<CXYBandContainer> m_bands;
    std::unique_ptr<CXYBitChannelGraphContainer> m_status;
    bool m_showBitChannels = false;
    std::unique_ptr<CXYGraphContainer> m_variance;
    int m_varianceMode = 0;
    bool m_varianceAutoScale = true;
    float m_varianceMin = -1.0f, m_varianceMax = 1.0f;
    std::unique_ptr<CXYVarianceSplitter> m_varianceSplitter;
    std::vector<std::unique_ptr<CXYRange>> m_rangeItems;
    tstring m_markerGroup;
    CXYAnnotation* m_annotationTarget = nullptr;   // not owned; the marker strip's
};
