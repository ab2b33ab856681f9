#pragma once
// The graph's special strips: the marker strip (markers and annotations
// with their tool tips, drawn across every other strip and pane), and the
// band strip (the ranges of a named range group inside the Main range as
// coloured stripes; a double click on one zooms to it).
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "tdgraph/panes/GraphContainer.h"

class CRange;
class CXYMarker;
class CXYRange;

namespace tdgraph {
constexpr int kFirstMarkerTipId = 10000;
constexpr int kFirstBitChannelTipId = 20000;
// Container update bit: the bands must be built again.
constexpr DWORD kRebuildBands = 0x100;
// Band colouring: one pair for all, or alternating from either pair.
constexpr int kBandsPlain = 0, kBandsAlternate = 1, kBandsAlternateSwapped = 2;
} // namespace tdgraph

class CXYMarkerContainer : public CXYGraphContainer {
public:
    CXYMarkerContainer(CXYControl* control, int firstTipId);
    ~CXYMarkerContainer() override;

    void Clear() override;
    void DrawMarkerSpan(HDC dc, CXYMarker* marker, bool print) override;
    void DrawRangeBands(HDC dc, const RECT& rect, bool print) override;
    void DrawBackground(HDC dc, bool print) override;
    void AddGraphFlags(DWORD flags, DWORD high = 0) override;

    // Takes the marker, puts it in the item tree and gives it a tool tip
    // while the strip shows.
    void AddMarker(CXYMarker* marker);
    void RemoveMarker(CXYMarker* marker);
    // Tool tips of all markers: given when the strip is shown, taken back
    // when it is hidden.
    void RegisterTools();
    void UnregisterTools();
    const std::vector<std::unique_ptr<CXYMarker>>& GetMarkers() const { return m_markers; }

private:
    bool ToolsPossible() const;
    bool TipIdInUse(int id) const;

    std::vector<std::unique_ptr<CXYMarker>> m_markers;
    int m_firstTipId;
};

class CXYBandContainer : public CXYGraphContainer {
public:
    explicit CXYBandContainer(CXYControl* control);
    ~CXYBandContainer() override;

    void DrawMarker(HDC dc, CXYMarker* marker, bool print) override;
    void DrawMarkerSpan(HDC dc, CXYMarker* marker, bool print) override;
    void DrawBackground(HDC dc, bool print) override;
    void AddGraphFlags(DWORD flags, DWORD high = 0) override;
    void UpdateGraphs() override;

    const tstring& GetBandGroupName() const { return m_groupName; }
    void SetBandGroupName(const tstring& name);
    int GetBandColourMode() const { return m_colourMode; }
    void SetBandColourMode(int mode);
    // The ranges of the named group of the Main range's data layer; null
    // when there is no such group.
    const std::vector<CRange*>* GetBandRanges() const;
    // Zooms the graph to the band under a client point.
    void OnBandDblClk(POINT point);
    const std::vector<std::unique_ptr<CXYRange>>& GetBands() const { return m_bands; }

private:
    void MarkRebuild();
    void RebuildBands();

    std::vector<std::unique_ptr<CXYRange>> m_bands;
    tstring m_groupName;
    int m_colourMode = tdgraph::kBandsPlain;
    DWORD m_rebuild = tdgraph::kRebuildBands;
};
