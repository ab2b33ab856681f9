#pragma once
// The axis along the bottom of the graph over the main range, in time
// (absolute microseconds, labelled in seconds since the range start) or in
// distance (the display unit of the range's distance channel). It is the one
// place where pixels, times and distances are converted.
#include "core/notifier/Notifier.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"
#include "tdgraph/axes/XYAxis.h"

class CMarker;
class CRange;
class CRangeDataPort;
class IUnit;

namespace tdgraph {
// A view must span more than this (microseconds).
constexpr double kMinimumTimeSpan = 10000.0;
// The label of a time since the range start: whole seconds as "05", others
// as "05.250"; negative times get a leading minus.
tstring FormatTimeLabel(double microseconds);
} // namespace tdgraph

class CXYRangeAxis : public CXYAxis, public IObserver {
public:
    CXYRangeAxis(CXYControl* control, CRange* range);
    ~CXYRangeAxis() override;

    void Draw(int pass, HDC dc, bool print) override;
    void SetRect(const RECT& rect) override;
    int GetPixelLength() const override { return m_rect.right - m_rect.left; }
    int GetLabelSpacing() const override { return 64; }
    void SetViewRange(double min, double max) override;
    void SetViewStart(double min) override;
    void OnNotify(ISubject* subject, DWORD events) override;

    // Extent ranges: the main range and its neighbours under the data extent.
    void Reset(const std::vector<CRange*>& extentRanges);
    virtual bool HasData() const { return true; }
    virtual tstring FormatLabel(double value) const = 0;
    virtual void UpdateOrigin() = 0;
    virtual bool PixelToTime(int pixel, double& time) const = 0;
    virtual int TimeToPixel(double time) const = 0;
    virtual bool GetMarkerValue(CMarker* marker, double& value) const = 0;
    virtual void SetMarkerValue(double value, CMarker* marker) = 0;
    virtual void SetMarkerTime(CMarker* marker, double time) = 0;
    // The view as times (absolute, or relative to the range start).
    virtual bool GetViewTimeExtent(double& min, double& max, bool relative) const = 0;
    virtual bool IsSpanAllowed(double min, double max) const = 0;
    virtual void ShowRange(CRange* range) = 0;
    // Shows the axis's range.
    void ShowAll() override { ShowRange(m_range); }
    // Writes a view into the range a port holds, as its markers' positions.
    virtual void WriteRangeToPort(CRangeDataPort* port, double min, double max) = 0;
    virtual double GetRangeStart(CRange* range) const = 0;
    virtual double GetRangeEnd(CRange* range) const = 0;

    int MarkerToPixel(CMarker* marker) const;
    CRange* GetRange() const { return m_range; }
    // Keeps a sample index inside the samples the view shows.
    void ClampSampleIndexToView(IDataArray* data, int& index) const;
    void DrawAxis(HDC dc, int from, int to, bool print);
    void DrawGridLines(HDC dc, bool print, class CXYGraphContainer* container);
    void MarkZoomPending() { m_zoomPending = true; }
    void ApplyPendingZoom();
    double GetDataMin() const { return m_dataMin; }
    double GetDataMax() const { return m_dataMax; }

protected:
    void WriteZoom(double min, double max);

    CRange* m_range;   // not owned; observed
    double m_dataMin = 0.0, m_dataMax = 1.0;
    double m_requestedMin = 0.0, m_requestedMax = 0.0;
    bool m_zoomPending = false;
};

class CXYTimeAxis : public CXYRangeAxis {
public:
    using CXYRangeAxis::CXYRangeAxis;
    tstring FormatLabel(double value) const override { return tdgraph::FormatTimeLabel(value); }
    void UpdateOrigin() override;
    bool PixelToTime(int pixel, double& time) const override;
    int TimeToPixel(double time) const override { return ValueToPixel(time); }
    bool GetMarkerValue(CMarker* marker, double& value) const override;
    void SetMarkerValue(double value, CMarker* marker) override;
    void SetMarkerTime(CMarker* marker, double time) override;
    bool GetViewTimeExtent(double& min, double& max, bool relative) const override;
    bool IsSpanAllowed(double min, double max) const override;
    void ShowRange(CRange* range) override;
    // The range as the analysis profile shows it by default (a drag run
    // with its padding), else the range itself.
    void ShowAll() override;
    void WriteRangeToPort(CRangeDataPort* port, double min, double max) override;
    double GetRangeStart(CRange* range) const override;
    double GetRangeEnd(CRange* range) const override;
};

class CXYDistanceAxis : public CXYRangeAxis {
public:
    CXYDistanceAxis(CXYControl* control, CRange* range);
    bool HasData() const override { return m_distance != nullptr; }
    tstring FormatLabel(double value) const override;
    void UpdateOrigin() override;
    bool PixelToTime(int pixel, double& time) const override;
    int TimeToPixel(double time) const override;
    bool GetMarkerValue(CMarker* marker, double& value) const override;
    void SetMarkerValue(double value, CMarker* marker) override;
    void SetMarkerTime(CMarker* marker, double time) override;
    bool GetViewTimeExtent(double& min, double& max, bool relative) const override;
    bool IsSpanAllowed(double min, double max) const override;
    void ShowRange(CRange* range) override;
    void WriteRangeToPort(CRangeDataPort* port, double min, double max) override;
    double GetRangeStart(CRange* range) const override;
    double GetRangeEnd(CRange* range) const override;
    void OnNotify(ISubject* subject, DWORD events) override;

    // Between the distance array's own unit and the axis unit, through SI.
    double ToDisplay(double distance) const;
    double FromDisplay(double distance) const;
    // The time at which the distance samples reach a distance (array unit).
    bool DistanceToTime(double distance, double& time) const;
    IUnit* GetUnit() const { return m_unit; }

private:
    platform::ComPtr<IFloatDataArray> m_distance;
    IUnit* m_arrayUnit = nullptr;   // not owned
    IUnit* m_unit = nullptr;        // not owned
};
