#pragma once
// The axis along the bottom of the graph over the main range, in time
// (absolute microseconds, labelled in seconds since the range start) or in
// distance (the display unit of the range's distance channel). It is the one
// place where pixels, times and distances are converted.
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"
#include "tdgraph/axes/XYAxis.h"

class CMarker;
class CRange;
class CRangeDataPort;
class CRangeKeyItem;
class IUnit;

namespace tdgraph {
// A view must span more than this (microseconds).
constexpr double kMinimumTimeSpan = 10000.0;
// The side of a range-key swatch beside an offset axis's title.
constexpr int kSwatchSize = 11;
// A range offset this large (microseconds) asks for the offset axes.
constexpr double kLargeOffset = 100.0;
// The label of a time since the range start: whole seconds as "05", others
// as "05.250"; negative times get a leading minus.
tstring FormatTimeLabel(double microseconds);
} // namespace tdgraph

// A range axis can carry child offset axes, one per range: each spans the
// same interval relative to its range's start as its parent does relative to
// the main range's, shows its range's offset, and dragging it changes that
// offset. Dragging the main axis pans.
class CXYRangeAxis : public CXYAxis, public IObserver {
public:
    CXYRangeAxis(CXYControl* control, CRange* range);
    ~CXYRangeAxis() override;

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override { return ::PtInRect(&m_rect, point) != 0; }
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;
    void SetRect(const RECT& rect) override;
    void Update() override;
    // The band's first and last pixels show the view's ends.
    int GetPixelLength() const override { return m_rect.right - m_rect.left - 1; }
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
    // A range's length in the axis's quantity (0 without a range).
    virtual double GetRangeLength(CRange* range) const = 0;
    virtual double GetMainRangeLength() const { return GetRangeLength(m_range); }
    // Whether a marker lies in the data extent, its start included and its
    // end not.
    virtual bool ContainsMarker(CMarker* marker) const;
    // The range's offset in the axis's quantity: an offset axis's own
    // range's, 0 on any other axis.
    virtual double GetRangeOffset() const = 0;
    virtual void SetRangeOffset(double offset) = 0;
    virtual tstring FormatOffset() const = 0;

    // Offset axes.
    bool IsOffsetAxis() const { return m_parent != nullptr; }
    CXYRangeAxis* GetParent() const { return m_parent; }
    CXYRangeAxis* FindOffsetAxis(CRange* range) const;
    // The offset axis of a range, made on first request.
    CXYRangeAxis* GetOffsetAxis(CRange* range);
    // Frees the offset axes of any other range, and of ranges gone.
    void KeepOffsetAxes(std::initializer_list<CRange*> ranges);
    void SetViewRangeFromOrigin(double min, double max) { SetViewRange(min + GetOrigin(), max + GetOrigin()); }

    int MarkerToPixel(CMarker* marker) const;
    CRange* GetRange() const { return m_range; }
    // The range an absolute time lies in: the axis's own (ends included),
    // else the first extent range holding it, else the axis's own.
    CRange* FindRangeAt(double time) const;
    // Keeps a sample index inside the samples the view shows.
    void ClampSampleIndexToView(IDataArray* data, int& index) const;
    void DrawAxis(HDC dc, int from, int to, bool print);
    void DrawGridLines(HDC dc, bool print, class CXYGraphContainer* container);
    void MarkZoomPending() { m_zoomPending = true; }
    void ApplyPendingZoom();
    double GetDataMin() const { return m_dataMin; }
    double GetDataMax() const { return m_dataMax; }

protected:
    // A new axis of the same kind over a range.
    virtual std::unique_ptr<CXYRangeAxis> MakeAxis(CRange* range) const = 0;
    void WriteZoom(double min, double max);
    void DrawTitle(HDC dc, bool print);
    CRangeKeyItem* FindRangeKeyItem() const;
    virtual IUnit* GetTitleUnit() const { return nullptr; }

    CRange* m_range;   // not owned; observed
    double m_dataMin = 0.0, m_dataMax = 1.0;
    double m_requestedMin = 0.0, m_requestedMax = 0.0;
    bool m_zoomPending = false;

private:
    void UpdateDataExtent();
    void ForgetExtentRanges();

    std::vector<CRange*> m_extentRanges;   // not owned; observed
    CXYRangeAxis* m_parent = nullptr;   // not owned: the axis that owns this one
    std::vector<std::unique_ptr<CXYRangeAxis>> m_offsetAxes;
    bool m_dragging = false;
    POINT m_dragStart{0, 0};
    double m_dragViewMin = 0.0;
    double m_dragOffset = 0.0;
};

class CXYTimeAxis : public CXYRangeAxis {
public:
    // Takes the unit "s" of the control's channel profile, whose name titles
    // the axis.
    CXYTimeAxis(CXYControl* control, CRange* range);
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
    double GetRangeLength(CRange* range) const override;
    double GetRangeOffset() const override;
    void SetRangeOffset(double offset) override;
    tstring FormatOffset() const override;

protected:
    std::unique_ptr<CXYRangeAxis> MakeAxis(CRange* range) const override;
    IUnit* GetTitleUnit() const override { return m_unit; }

private:
    IUnit* m_unit = nullptr;   // not owned: the profile's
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
    double GetRangeLength(CRange* range) const override;
    double GetRangeOffset() const override;
    void SetRangeOffset(double offset) override;
    tstring FormatOffset() const override;
    void OnNotify(ISubject* subject, DWORD events) override;

    // Between the distance array's own unit and the axis unit, through SI.
    double ToDisplay(double distance) const;
    double FromDisplay(double distance) const;
    // The time at which the distance samples reach a distance (array unit).
    bool DistanceToTime(double distance, double& time) const;
    IUnit* GetUnit() const { return m_unit; }

protected:
    std::unique_ptr<CXYRangeAxis> MakeAxis(CRange* range) const override;
    IUnit* GetTitleUnit() const override { return m_unit; }

private:
    platform::ComPtr<IFloatDataArray> m_distance;
    IUnit* m_arrayUnit = nullptr;   // not owned
    IUnit* m_unit = nullptr;        // not owned
};
