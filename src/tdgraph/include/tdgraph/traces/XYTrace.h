#pragma once
// One curve of a pane: a channel, bound by name, drawn against time or
// distance over one range. Main traces show the Main range and own one
// overlay trace per reference or overlay range, drawn at the same position
// relative to their range's start.
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/TextConversion.h"
#include "data/IDataArray.h"
#include "interfaces/notify/SubjectTypes.h"
#include "platform/com/ComPtr.h"
#include "tdgraph/traces/ColumnSummary.h"

class CChannel;
class CChannelDescriptor;
class CMarker;
class CRange;
class CXYGraph;
class CXYKeyRow;
class CXYRangeAxis;
class CXYMainTrace;
class IChunkReader;
class IChunkWriter;
class IUnit;

namespace tdgraph {
// Pending bits of a trace.
constexpr DWORD kTraceChannelChanged = 0x100;    // bind the channel again
constexpr DWORD kTraceOverlaysChanged = 0x200;   // rebuild the overlays
constexpr DWORD kTraceListChanged = 0x800;
constexpr DWORD kTraceDataChanged = 0x1000;
constexpr DWORD kTraceActiveChanged = 0x20000000;
// What a pane hands on to its traces. The two channel bits are included so
// that Main, Reference and Overlay changes reach the traces.
constexpr DWORD kPaneToTraceMask = 0x20001b00;
// Where a value range came from.
constexpr int kRangeMinFromData = 1, kRangeMaxFromData = 2, kRangeMinFromDisplay = 4, kRangeMaxFromDisplay = 8;
constexpr int kStyleLines = 0, kStyleColumnPoints = 1, kStyleSamplePoints = 2;
// A channel name as a graph stores it: "qualifier:name", or the name alone;
// read back by splitting at the last ':'.
tstring StoredChannelName(const CQualifiedName& name);
} // namespace tdgraph

class CXYTrace : public CSubject, public IObserver {
public:
    explicit CXYTrace(CXYGraph* pane) : m_pane(pane) {}
    ~CXYTrace() override;
    CXYTrace(const CXYTrace&) = delete;
    CXYTrace& operator=(const CXYTrace&) = delete;

    int GetTypeId() override { return kTraceSubjectType; }
    INotifier* GetNotifier() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual void Draw(int pass, HDC dc, bool print);
    virtual CXYMainTrace* GetMainTrace() = 0;
    virtual CRange* GetOwnRange() = 0;
    virtual COLORREF GetColor(bool print) = 0;
    // The value range for automatic scaling; flags say where the bounds came from.
    virtual bool CalcValueRange(double& min, double& max, int& flags);
    virtual void Update();
    // Absolute time on the graph's axis of a time of this trace's range.
    virtual double GetTimeShift() { return 0.0; }
    // A trace of the same channel for another pane; none for a trace that
    // is not copied on its own.
    virtual std::unique_ptr<CXYTrace> Clone(CXYGraph*) { return nullptr; }
    // The bound channel's settings edited by the user; true when changed.
    virtual bool EditChannel(HWND) { return false; }

    CRange* GetRange() { return GetOwnRange(); }
    CXYGraph* GetPane() const { return m_pane; }
    const CQualifiedName& GetChannelName() const { return m_name; }
    void SetChannelName(const CQualifiedName& name);
    const tstring& GetTitle() const { return m_title; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);
    CChannel* GetChannel();
    CChannelDescriptor* GetDescriptor();
    void ReleaseChannel();
    void DropData();
    IDataArray* GetData();
    // The float view of the data with its per-column summary.
    IFloatDataArray* GetFloatData();
    int GetDisplayDPS();
    bool GetDisplayRange(double& min, double& max, int& flags);
    bool CalcDataRange(double& min, double& max, int& flags);
    bool GetValueAtMarker(CMarker* marker, double& value);
    bool GetCursorPoint(CMarker* marker, POINT& point);
    bool IsActive();
    void Activate();
    void AddFlags(DWORD flags) { m_flags |= flags; }
    void RemoveFlags(DWORD flags) { m_flags &= ~flags; }
    DWORD GetFlags() const { return m_flags; }
    CXYKeyRow* GetKeyRow() const { return m_row; }
    void SetKeyRow(CXYKeyRow* row) { m_row = row; }
    CXYRangeAxis* GetTimeAxis();
    double ToDisplay(double value);

    virtual bool Load(IChunkReader* reader);
    virtual void Save(IChunkWriter* writer);

protected:
    void UpdateTitle();
    void DrawLines(HDC dc, CXYRangeAxis* axis, IFloatDataArray* data, int left, int right);
    void DrawColumnPoints(HDC dc, CXYRangeAxis* axis, IFloatDataArray* data, int left, int right);
    void DrawSamplePoints(HDC dc, CXYRangeAxis* axis, IFloatDataArray* data, int left, int right);
    int ValueToY(double value);
    int SampleColumn(CXYRangeAxis* axis, IDataArray* data, uint32_t index);

    CXYGraph* m_pane;   // not owned
    CQualifiedName m_name;
    CChannel* m_channel = nullptr;   // not owned; observed
    DWORD m_flags = 0;
    tstring m_title;
    platform::ComPtr<IDataArray> m_data;
    platform::ComPtr<IFloatDataArray> m_floats;
    CColumnSummary m_summary;
    INotifier* m_notifier = nullptr;   // owned
    bool m_visible = true;
    CXYKeyRow* m_row = nullptr;   // not owned: the pane's key holds it
    // The view the key statistics were worked out for; reset with the data.
    bool m_statsCurrent = false;
    double m_statsFrom = 0.0, m_statsTo = 0.0;
};

class CXYOverlayTrace;

class CXYMainTrace : public CXYTrace {
public:
    using CXYTrace::CXYTrace;
    ~CXYMainTrace() override;

    void Draw(int pass, HDC dc, bool print) override;
    CXYMainTrace* GetMainTrace() override { return this; }
    void OnNotify(ISubject* subject, DWORD events) override;
    CRange* GetOwnRange() override;
    COLORREF GetColor(bool print) override;
    bool CalcValueRange(double& min, double& max, int& flags) override;
    void Update() override;
    // Channel name, visibility and title; the copy builds its own overlays.
    std::unique_ptr<CXYTrace> Clone(CXYGraph* pane) override;
    bool EditChannel(HWND owner) override;

    const std::vector<std::unique_ptr<CXYOverlayTrace>>& GetOverlays() const { return m_overlays; }
    COLORREF GetOverlayColor(CXYOverlayTrace* overlay, bool print);
    // Values at the cursor and datum into the key row.
    void UpdateKeyValues();
    // Minimum, maximum and average over the view into the key row; worked
    // out again only when the view or the data changed.
    void UpdateKeyStatistics();

protected:
    // The trace of a compared range: an overlay of the same channel.
    virtual std::unique_ptr<CXYOverlayTrace> CreateOverlay(CRange* range);

private:
    void RebuildOverlays();
    std::vector<std::unique_ptr<CXYOverlayTrace>> m_overlays;
};

class CXYOverlayTrace : public CXYTrace {
public:
    CXYOverlayTrace(CXYMainTrace* main, CRange* range);
    ~CXYOverlayTrace() override;

    CXYMainTrace* GetMainTrace() override { return m_main; }
    CRange* GetOwnRange() override { return m_range; }
    // The range compared with the Main one.
    CRange* GetComparedRange() const { return m_range; }
    COLORREF GetColor(bool print) override { return m_main->GetOverlayColor(this, print); }
    double GetTimeShift() override;
    void OnNotify(ISubject* subject, DWORD events) override;

private:
    CXYMainTrace* m_main;   // not owned
    CRange* m_range;        // not owned; observed
};
