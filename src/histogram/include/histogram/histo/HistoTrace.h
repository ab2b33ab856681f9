#pragma once
// The model behind one bar series of the histogram: one channel over one
// range and a time window inside it, counted into the bins of the
// component's bin axis, with the sample count and duration that turn counts
// into percent or time. Overlay and reference traces follow a main trace
// over the compared ranges; a colour companion counts the main trace's
// samples again, split by the colour channel's band at each sample time.
#include <windows.h>

#include <vector>

#include "core/TextConversion.h"
#include "interfaces/notify/Subject.h"

class CChannel;
class CEvenWidthBandAxis;
class CHistoControl;
class CRange;
class IUnit;
struct IFloatDataArray;

class CHistoTrace : public IObserver {
public:
    CHistoTrace(CHistoControl* control, const CQualifiedName& channelName);
    virtual ~CHistoTrace();
    CHistoTrace(const CHistoTrace&) = delete;
    CHistoTrace& operator=(const CHistoTrace&) = delete;

    // IObserver: the range or a channel changed or went away.
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual void CopyFrom(CHistoTrace* other);
    virtual const CQualifiedName& GetChannelName() const { return m_channelName; }
    virtual void SetRange(CRange* range, bool linkZoom);
    virtual CRange* GetRange() const { return m_range; }
    virtual CChannel* GetChannel();
    virtual bool IsVisible() { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    virtual IUnit* GetUnit();
    virtual COLORREF GetColor(int output);
    virtual void UpdateTimeWindow();

    tstring GetTitle();
    const std::vector<int>& GetBins() const { return m_bins; }
    int GetSampleCount() const { return m_sampleCount; }
    double GetDuration() const { return m_duration; }
    int GetBinTotal() const;
    double GetWindowStart() const { return m_start; }
    double GetWindowEnd() const { return m_end; }

    CChannel* GetGatingChannel(const CQualifiedName& name);
    // The caller releases the arrays.
    bool GetDataArray(IFloatDataArray** data);
    bool GetChannelData(CRange* range, CChannel* channel, IFloatDataArray** data);
    bool GetGatingData(const CQualifiedName& name, IFloatDataArray** data);

    void AccumulateBins(const CEvenWidthBandAxis& axis, const CQualifiedName& gating);
    // Counts [first, last] of the window into bins sized to the axis.
    void CountSamples(IFloatDataArray* data, IFloatDataArray* gate, double start, double end,
                      const CEvenWidthBandAxis& axis, std::vector<int>& bins);
    void CalcPeakValues(const CEvenWidthBandAxis& axis, double* count, double* percent, double* time, bool trustedOnly,
                        const CQualifiedName& gating);
    bool CalcValueRange(double* min, double* max, bool channelScale, bool trustedOnly, const CQualifiedName& gating);
    bool CalcDataRange(double* min, double* max, bool trustedOnly, const CQualifiedName& gating);

protected:
    CHistoControl* GetControl() const { return m_control; }
    void SetChannelName(const CQualifiedName& name) { m_channelName = name; }
    void ResetCounts(size_t bins);
    void SetWindowCounts(int samples, double seconds)
    {
        m_sampleCount = samples;
        m_duration = seconds;
    }
    std::vector<int>& Bins() { return m_bins; }

private:
    // The ranges whose data decides scales: the range's group (its trusted
    // ranges when asked and any is trusted), else the range alone.
    std::vector<CRange*> ScaleRanges(bool trustedOnly) const;
    void CalcRangePeak(CRange* range, CChannel* gate, const CEvenWidthBandAxis& axis, double* count, double* percent,
                       double* time);
    bool ScanRangeData(CRange* range, double* min, double* max, CChannel* gate);
    void ForgetChannels();

    CHistoControl* m_control; // not owned
    CRange* m_range = nullptr; // not owned; observed
    bool m_linkZoom = true;
    double m_start = 0;
    double m_end = 0;
    CQualifiedName m_channelName;
    int m_sampleCount = 0;
    double m_duration = 0;
    std::vector<int> m_bins;
    CChannel* m_channel = nullptr; // not owned; observed
    CChannel* m_gatingChannel = nullptr; // not owned; observed
    bool m_visible = true;
};

class CHistoOverlayTrace : public CHistoTrace {
public:
    CHistoOverlayTrace(CHistoControl* control, CHistoTrace* main);
    bool IsVisible() override { return m_main->IsVisible(); }
    IUnit* GetUnit() override { return m_main->GetUnit(); }
    COLORREF GetColor(int output) override;
    virtual CHistoTrace* GetMainTrace() const { return m_main; }

private:
    CHistoTrace* m_main; // not owned
};

class CHistoRefTrace : public CHistoOverlayTrace {
public:
    using CHistoOverlayTrace::CHistoOverlayTrace;
    COLORREF GetColor(int output) override;
};

class CHistoSecondTrace : public CHistoTrace {
public:
    CHistoSecondTrace(CHistoControl* control, const CQualifiedName& colorChannel, CHistoTrace* main);
    bool IsVisible() override { return m_main->IsVisible(); }
    CHistoTrace* GetMainTrace() const { return m_main; }

    void AccumulateColorBins(const CEvenWidthBandAxis& bins, const CEvenWidthBandAxis& colors,
                             const CQualifiedName& gating);
    // One entry per bin, each with one count per colour band.
    const std::vector<std::vector<int>>& GetColorBins() const { return m_colorBins; }

private:
    CHistoTrace* m_main; // not owned
    std::vector<std::vector<int>> m_colorBins;
};
