#pragma once
// The power spectrum of one channel over one range in the FFT plot: the
// span of samples (the range, or the zoomed part of it), its spectrum kept
// until the channel, the range or the settings change, and its drawing.
// Overlay and reference traces show a main trace's channel over the
// compared ranges, in that trace's unit and visibility.
#include <windows.h>

#include <vector>

#include "core/tstring.h"
#include "histogram/fft/FftPowerBins.h"
#include "interfaces/notify/Subject.h"

class CChannel;
class CFFTControl;
class CRange;
class IUnit;
struct IFloatDataArray;
class FFTProgressScreen;

class CFFTTrace : public IObserver {
public:
    CFFTTrace(CFFTControl* control, const tstring& channelName);
    virtual ~CFFTTrace();
    CFFTTrace(const CFFTTrace&) = delete;
    CFFTTrace& operator=(const CFFTTrace&) = delete;

    // IObserver: the channel or the range changed or went away.
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual void CopyFrom(CFFTTrace* other);
    virtual const tstring& GetChannelName() const { return m_channelName; }
    // Observes the range, forgets the channel and the spectrum, and works
    // out the span again.
    virtual void SetRange(CRange* range, bool linkZoom);
    virtual CChannel* GetChannel();
    virtual CRange* GetRange() const { return m_range; }
    virtual bool IsVisible() { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    virtual bool IsOverlay() { return false; }
    virtual unsigned CountTransformSteps();
    virtual void Recalculate(FFTProgressScreen* screen);
    virtual double GetSampleRate();
    virtual float GetNyquistFrequency();
    virtual float GetFrequencyStep() const;
    virtual int GetSampleCount();
    virtual unsigned GetPendingSteps();
    virtual float GetPeakPower(float lowest, float highest, FFTProgressScreen* screen);
    virtual IUnit* GetUnit();
    virtual COLORREF GetColor(int output);
    virtual void Draw(HDC dc, const RECT& rect, int output);
    virtual void UpdateTimes();
    // The channel's float samples over the range; the caller releases them.
    virtual bool GetDataArray(IFloatDataArray** array);
    virtual bool FindBin(float frequency, int* index);
    virtual bool GetPowerAt(float frequency, float* power);

    const std::vector<FFTPoint>& GetSpectrum() const { return m_spectrum; }
    double GetStartTime() const { return m_start; }
    double GetEndTime() const { return m_end; }

protected:
    CFFTControl* GetControl() const { return m_control; }

private:
    struct Span {
        int first = 0;
        int count = 0;
    };
    Span SpanOf(IFloatDataArray* array) const;
    unsigned CountSingleWindowSteps(int minPoints, int windowType);
    void ComputeSingleWindow(int minPoints, int windowType, FFTProgressScreen* screen);
    void ForgetChannel();
    // The rate of the data behind the spectrum; 0 without one.
    double SpectrumRate();

    CFFTControl* m_control; // not owned
    CRange* m_range = nullptr; // not owned; observed
    bool m_linkZoom = true;
    double m_start = 0;
    double m_end = 0;
    tstring m_channelName;
    CChannel* m_channel = nullptr; // not owned; observed
    bool m_visible = true;
    std::vector<FFTPoint> m_spectrum;
    double m_spectrumRate = 0;
};

class CFFTOverlayTrace : public CFFTTrace {
public:
    CFFTOverlayTrace(CFFTControl* control, CFFTTrace* main);
    bool IsVisible() override { return m_main->IsVisible(); }
    bool IsOverlay() override { return true; }
    IUnit* GetUnit() override { return m_main->GetUnit(); }
    COLORREF GetColor(int output) override;
    virtual CFFTTrace* GetMainTrace() const { return m_main; }

private:
    CFFTTrace* m_main; // not owned
};

class CFFTReferenceTrace : public CFFTOverlayTrace {
public:
    using CFFTOverlayTrace::CFFTOverlayTrace;
    COLORREF GetColor(int output) override;
};
