#pragma once
// The FFT plot's channels page: the channel list over a working list of
// traces, and the scales, window, point count and smoothing; all written to
// the plot only when the dialog is confirmed.
#include <memory>
#include <vector>

#include "channels/dialogs/ChannelsPropPage.h"
#include "histogram/fft/FFTControl.h"

class CUiFileLoader;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlFloatEdit;
class CVxlRadioButton;
class CVxlStatic;

class CFFTChannelsPP : public CChannelsPropPage {
public:
    explicit CFFTChannelsPP(CFFTControl* control);
    ~CFFTChannelsPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    int GetItemCount() override { return static_cast<int>(m_traces.size()); }
    CChannel* GetItemChannel(int i) override;
    CQualifiedName GetItemName(int i) override;
    bool IsItemVisible(int i) override;
    void SetItemVisible(int i, bool visible) override;
    bool AddItem(const CQualifiedName& channelId) override;
    bool RemoveItem(int i) override;
    void SwapItems(int i, int j) override;
    void ClearItems() override { m_traces.clear(); }

    const CFFTControl::TraceList& GetWorkingList() const { return m_traces; }

private:
    template <class T>
    T* Control(const char* name);
    bool IsIndex(int i) const { return i >= 0 && i < static_cast<int>(m_traces.size()); }
    void UpdateEnables();
    void OnScaleChanged();
    void FillAutoScaleValues();
    void OnSmoothingChanged();
    bool Warn(int textId);

    CFFTControl* m_fft; // not owned
    CFFTControl::TraceList m_traces;
    std::unique_ptr<CUiFileLoader> m_settings;
    CVxlCheckBox *m_xAuto, *m_xLog, *m_yAuto, *m_yLog;
    CVxlStatic *m_xMinLabel, *m_xMaxLabel, *m_yMinLabel, *m_yMaxLabel, *m_windowTypeLabel;
    CVxlFloatEdit *m_xMin, *m_xMax, *m_yMin, *m_yMax, *m_smoothing;
    CVxlRadioButton *m_noWindow, *m_singleWindow;
    CVxlComboBox *m_windowType, *m_points;
};
