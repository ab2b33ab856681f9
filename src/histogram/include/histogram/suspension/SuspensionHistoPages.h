#pragma once
// The suspension histogram's properties pages. The channels page edits a
// working copy of the damper-velocity traces and, in a panel under the
// list, the velocity bins, their labels, the gating channel, the
// high/low-speed boundary with the bump direction and the value axis; the
// velocities are shown in the unit system of the first channel in the
// list. The display page is the histogram's, bars and lines only.
#include <memory>
#include <vector>

#include "channels/dialogs/ChannelsPropPage.h"
#include "display/bands/ManagedBandAxis.h"
#include "histogram/pages/HistoDisplayPP.h"
#include "histogram/suspension/SuspensionHistoControl.h"
#include "ui/window/VxlPanel.h"

class CChannelEditText;
class CUiFileLoader;
class CVxlButton;
class CVxlCheckBox;
class CVxlFloatEdit;
class CVxlIntEdit;
class CVxlRadioButton;
class CVxlStatic;

class CSuspensionHistoChannelsPP : public CChannelsPropPage {
public:
    class CTracesExtraProps;

    explicit CSuspensionHistoChannelsPP(CSuspensionHistoControl* histogram);
    ~CSuspensionHistoChannelsPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    void EditSelectedChannel() override;
    // Velocity channels only.
    CChannelFilter* CreateChannelFilter() override;
    int GetItemCount() override { return static_cast<int>(m_traces.size()); }
    CChannel* GetItemChannel(int i) override;
    CQualifiedName GetItemName(int i) override;
    bool IsItemVisible(int i) override;
    void SetItemVisible(int i, bool visible) override;
    bool AddItem(const CQualifiedName& channelId) override;
    bool RemoveItem(int i) override;
    void SwapItems(int i, int j) override;
    void ClearItems() override;

    const CHistoControl::TraceList& GetWorkingList() const { return m_traces; }
    CTracesExtraProps* GetExtraProps() const { return m_extra; }

private:
    bool IsIndex(int i) const { return i >= 0 && i < static_cast<int>(m_traces.size()); }

    CSuspensionHistoControl* m_histogram;   // not owned
    CHistoControl::TraceList m_traces;
    CTracesExtraProps* m_extra;   // owned by the page as its child
};

class CSuspensionHistoChannelsPP::CTracesExtraProps : public CVxlPanel {
public:
    CTracesExtraProps(CSuspensionHistoControl* histogram, CSuspensionHistoChannelsPP* page);
    ~CTracesExtraProps() override;

    void OnInitPage();
    // Shows the working values in the current unit system.
    void Refresh();
    // The edits and choices into the working values.
    void ReadControls();
    // False (with the reason) for settings that give no bins.
    bool Validate(tstring& reason);
    void ApplyValues();
    bool IsImperial();
    const CEvenWidthBandAxis& GetWorkingAxis() const { return m_axis; }
    float GetScaleValue() const { return m_scaleValue; }

private:
    template <class T>
    T* Control(const char* name);
    void FillControls();
    void EnableControls();
    void ComputeAutoScale();
    void SetVelocityAxis(float maximum, float width);
    void OnBinsChanged();
    void OnLabelStepChanged();
    void OnScaleChanged();
    void OnScaleEdited();
    void OnGatingChanged();
    void OnDefaultBins();
    void OnDefaultHiLo();

    CSuspensionHistoControl* m_histogram;   // not owned
    CSuspensionHistoChannelsPP* m_page;     // not owned
    std::unique_ptr<CUiFileLoader> m_loader;
    CEvenWidthBandAxis m_axis;
    float m_maxSpeedIn, m_maxSpeedMm, m_binWidthIn, m_binWidthMm, m_hiLoSpeedIn, m_hiLoSpeedMm;
    int m_labelStep;
    bool m_autoScale, m_allowOverrides, m_excludeUntrusted;
    float m_scaleValue;

    CVxlFloatEdit *m_maxEdit, *m_bandWidthEdit, *m_hiLoEdit, *m_scaleEdit;
    CVxlButton *m_defaultBins, *m_defaultHiLo;
    CVxlRadioButton *m_autoLabel, *m_manualLabel, *m_bumpPositive, *m_reboundPositive, *m_autoScaleRadio,
        *m_manualScaleRadio;
    CVxlStatic *m_labelStepLabel, *m_labelStepUnits, *m_gatingLabel;
    CVxlIntEdit* m_labelStepEdit;
    CVxlCheckBox *m_gatingCheck, *m_allowOverridesCheck, *m_excludeUntrustedCheck;
    CChannelEditText* m_gatingChannel;
};

class CSuspensionHistoDisplayPP : public CHistoDisplayPP {
public:
    CSuspensionHistoDisplayPP(CSuspensionHistoControl* histogram, CSuspensionHistoChannelsPP* channels);

    void ApplyToControl() override;

protected:
    int GetAutoColumnCount() override;

private:
    CSuspensionHistoControl* m_histogram;   // not owned
    CSuspensionHistoChannelsPP* m_channels; // not owned
};
