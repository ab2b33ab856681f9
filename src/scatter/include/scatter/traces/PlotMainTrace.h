#pragma once
// The trace of one Y channel over the plot's Main range, with its overlay
// traces for the Reference and Overlay ranges, its Y scale, its Y delay, its
// visible flag, its colour-band legend and the nearest-point search of the
// cursor. The averaged traces stand for all main traces at once: each point
// pairs X with the mean of the main traces' Y values.
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "scatter/traces/PlotTrace.h"

class CBandAxisLegend;
struct IChunkReader;
struct IChunkWriter;

class CPlotMainTrace : public CPlotTrace {
public:
    CPlotMainTrace(CPlotControl* control, const tstring& yChannel);
    ~CPlotMainTrace() override;

    virtual void SetYDelay(double delay);
    virtual int GetDecimalPlaces();
    virtual void UpdateYRange();
    virtual void MoveCursorToNearestPoint(CPlotCursor* cursor, int x, int y);
    virtual bool Load(IChunkReader* reader);
    virtual bool Save(IChunkWriter* writer);
    virtual void RebuildOverlays();
    virtual CPlotOverlayTrace* CreateOverlayTrace(CRange* range);

    void SetRect(const RECT& rect) override;
    COLORREF GetColor(int output) override;
    int GetOverlayIndex() override { return 0; }
    int GetOverlayCount() override { return static_cast<int>(m_overlays.size()); }
    CRange* GetActiveRange() override;
    CRange* GetRange() override;
    void Recalculate() override;
    void SetRegression(int type, int order) override;
    int GetEquationWidth(HDC dc) override;
    bool IsOverlay() override { return false; }
    double GetYDelay() override { return m_delay; }
    void OnPointsCollected() override;
    // The colour bands' point counts need the points of a colour channel.
    bool CollectsWhileDrawing() override;

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    const tstring& GetYChannelName() const;
    void GetYRange(float& minimum, float& maximum) const
    {
        minimum = m_yMinimum;
        maximum = m_yMaximum;
    }
    CPlotAxis* FindRangeYData(CRange* range) const;
    CPlotOverlayTrace* FindOverlay(CRange* range) const;
    int GetOverlayPosition(const CPlotOverlayTrace* overlay) const;
    COLORREF GetOverlayColor(CPlotOverlayTrace* overlay, int output);
    COLORREF GetColorChannelColor(int output);
    void DeleteOverlays() { m_overlays.clear(); }
    const std::vector<std::unique_ptr<CPlotOverlayTrace>>& GetOverlays() const { return m_overlays; }
    CBandAxisLegend* GetColorLegend() const { return m_legend.get(); }
    const std::vector<int>& GetBandCounts() const { return m_bandCounts; }

    void DrawAll(HDC dc, int output);
    void DrawAllRegressions(HDC dc, int boxWidth, int output);
    void DrawAllCursorMarks(HDC dc, CPlotCursor* cursor, int output);
    void DrawColorLegend(HDC dc, int output);

protected:
    // The colour of a channel's descriptor, or the data foreground.
    COLORREF ChannelColor(CPlotData* data, int output);

private:
    std::unique_ptr<CPlotAxis> m_ownY;
    bool m_visible = true;
    double m_delay = 0.0;
    std::unique_ptr<CBandAxisLegend> m_legend;
    std::vector<int> m_bandCounts;
    std::vector<std::unique_ptr<CPlotAxis>> m_rangeY;
    std::vector<std::unique_ptr<CPlotOverlayTrace>> m_overlays;
    float m_yMinimum = -1.0f;
    float m_yMaximum = 1.0f;
};

class CPlotAvMainTrace : public CPlotMainTrace {
public:
    explicit CPlotAvMainTrace(CPlotControl* control);

    COLORREF GetColor(int output) override;
    bool GetYValue(double time, float& value) override;
    void CollectPoints() override;
    bool CollectsWhileDrawing() override { return false; }
    int GetDecimalPlaces() override;
    CPlotOverlayTrace* CreateOverlayTrace(CRange* range) override;
};

class CPlotAvOverlayTrace : public CPlotOverlayTrace {
public:
    using CPlotOverlayTrace::CPlotOverlayTrace;

    bool GetYValue(double time, float& value) override;
    void CollectPoints() override;
    bool CollectsWhileDrawing() override { return false; }

private:
    std::vector<CPlotTrace*> MainOverlays();
};
