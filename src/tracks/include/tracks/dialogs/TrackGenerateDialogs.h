#pragma once
// The dialogs that generate a track map ("Generate Track", plain for open
// stages and looped for circuits) or its sections ("Generate Sections") from
// a lap with the lateral acceleration generator. OK runs the generator and
// is refused while it fails.

#include <memory>

#include "core/tstring.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannel;
class CChannelEditText;
class CRange;
class CTrack;
class CTrackGenParams;
class CUiFileLoader;
class CVxlBitmapButton;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlFloatEdit;
class CVxlFloatSpinEdit;
class CVxlGroupBox;
class CVxlRadioButton;
class CVxlStatic;
class IUnit;

// What the three dialogs share: the lap combo, the two channel edits and
// their reset buttons. The parameters stand for the session's track
// profile: the names they hold when the dialog opens are its defaults.
class CLatGGenerateDlgBase : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CLatGGenerateDlgBase(const wchar_t* layout, unsigned int title, CTrackGenParams* params, CTrack* track,
                         CRange* initial, CRange* previous);
    ~CLatGGenerateDlgBase() override;

    CRange* GetSelectedRange() const { return m_selected; }
    virtual bool IsRangeSelectable(CRange* range);
    virtual void UpdateControls();

    CVxlComboBox* GetRangeCombo() const { return m_rangeCombo; }
    CVxlBitmapButton* GetRangeResetButton() const { return m_rangeReset; }
    CChannelEditText* GetDistanceEdit() const { return m_distEdit; }
    CChannelEditText* GetLateralGEdit() const { return m_latGEdit; }
    CVxlBitmapButton* GetDistanceResetButton() const { return m_distReset; }
    CVxlBitmapButton* GetLateralGResetButton() const { return m_latGReset; }

protected:
    // Fills the lap combo (no lap: the text of noData, combo and OK off)
    // and the channel edits.
    void InitialiseSource(unsigned int noData);
    bool IsLapOfGroup() const;
    CRange* ComboRange() const;
    // The selected range and the lateral acceleration channel into the
    // parameters, with detection off.
    void ApplySource();
    // Shows the error in a "Generate Error" box; false.
    bool ReportFailure(const tstring& error);
    void SelectInitialRange();
    // The display unit of a channel (none without one).
    static IUnit* DisplayUnit(CChannel* channel);
    // The channel name an edit shows, and the channel it names.
    static tstring NameOf(const CChannelEditText* edit);
    static CChannel* ChannelOf(const CChannelEditText* edit);
    bool HasBothChannels() const;
    // The value of an edit; 0 for text that is not a number.
    static float ReadValue(CVxlFloatEdit* edit);

    virtual void OnRangeChanged() { UpdateControls(); }
    virtual void OnDistanceChannelChanged() { UpdateControls(); }
    virtual void OnLateralGChannelChanged() { UpdateControls(); }

    CTrackGenParams* m_params;   // not owned
    CTrack* m_track;             // not owned
    CRange* m_initial;           // not owned
    CRange* m_selected;          // not owned
    tstring m_defaultDistance;
    tstring m_defaultLateralG;
    CVxlComboBox* m_rangeCombo = nullptr;   // the layout's controls
    CVxlBitmapButton* m_rangeReset = nullptr;
    CVxlGroupBox* m_sourcePanel = nullptr;
    CChannelEditText* m_distEdit = nullptr;
    CVxlBitmapButton* m_distReset = nullptr;
    CChannelEditText* m_latGEdit = nullptr;
    CVxlBitmapButton* m_latGReset = nullptr;

private:
    void FindSourceControls();
    int OnComboChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnRangeReset(INT_PTR, INT_PTR, INT_PTR);
    int OnDistanceChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDistanceReset(INT_PTR, INT_PTR, INT_PTR);
    int OnLateralGChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnLateralGReset(INT_PTR, INT_PTR, INT_PTR);
};

class CLatGTrackGenerateDlg : public CLatGGenerateDlgBase {
public:
    CLatGTrackGenerateDlg(CTrackGenParams* params, CTrack* track, CRange* initial, CRange* previous);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    virtual void ApplyToParams();

    CVxlFloatEdit* GetLengthEdit() const { return m_lengthEdit; }
    CVxlCheckBox* GetInverseCheck() const { return m_inverse; }

protected:
    void OnRangeChanged() override;
    void OnDistanceChannelChanged() override;

private:
    void TakeDistanceUnit();
    void ShowLength(CRange* range);
    // The distance covered over the range by the channel, in metres.
    static float MeasureLength(CRange* range, CChannel* channel);

    CVxlFloatEdit* m_lengthEdit = nullptr;
    CVxlStatic* m_lengthUnits = nullptr;
    CVxlCheckBox* m_inverse = nullptr;
    IUnit* m_distanceUnit = nullptr;   // not owned
};

class CLatGLoopedTrackGenerateDlg : public CLatGTrackGenerateDlg {
public:
    CLatGLoopedTrackGenerateDlg(CTrackGenParams* params, CTrack* track, CRange* initial, CRange* previous);
    ~CLatGLoopedTrackGenerateDlg() override;

    bool OnInitDialog() override;
    bool IsRangeSelectable(CRange* range) override;
    void UpdateControls() override;
    void ApplyToParams() override;

    CVxlRadioButton* GetClosedRadio() const { return m_closed; }
    CVxlRadioButton* GetCrossoverRadio() const { return m_crossover; }
    CVxlRadioButton* GetOpenRadio() const { return m_open; }
    CVxlFloatSpinEdit* GetCurvatureEdit() const { return m_curvature; }
    CVxlGroupBox* GetSettingsGroup() const { return m_settings; }

private:
    int OnTypeClicked(INT_PTR, INT_PTR, INT_PTR);

    std::unique_ptr<CUiFileLoader> m_extra;
    CVxlGroupBox* m_settings = nullptr;
    CVxlRadioButton* m_closed = nullptr;
    CVxlRadioButton* m_crossover = nullptr;
    CVxlRadioButton* m_open = nullptr;
    CVxlFloatSpinEdit* m_curvature = nullptr;
};

class CLatGSectionGenerateDlg : public CLatGGenerateDlgBase {
public:
    CLatGSectionGenerateDlg(CTrackGenParams* params, CTrack* track, CRange* initial, CRange* previous);

    bool OnInitDialog() override;
    bool IsRangeSelectable(CRange* range) override;
    void UpdateControls() override;
    bool ValidateChanges() override;
    void ApplyToParams();

    float GetPeak() const { return m_peak; }
    CVxlRadioButton* GetPercentRadio() const { return m_percentRadio; }
    CVxlRadioButton* GetAbsoluteRadio() const { return m_absoluteRadio; }
    CVxlFloatEdit* GetPercentEdit() const { return m_percentEdit; }
    CVxlFloatEdit* GetAbsoluteEdit() const { return m_absoluteEdit; }

protected:
    void OnLateralGChannelChanged() override;

private:
    void TakeLateralGUnit();
    float ToUnit(float si) const;
    float ToSI(float value) const;
    int OnRadioClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnPercentChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnAbsoluteChanged(INT_PTR, INT_PTR, INT_PTR);
    // True unless the generated category holds sections changed by hand
    // and the user, asked, keeps them.
    bool MayReplaceSections();

    CVxlGroupBox* m_curveParams = nullptr;
    CVxlRadioButton* m_percentRadio = nullptr;
    CVxlFloatEdit* m_percentEdit = nullptr;
    CVxlStatic* m_percentUnits = nullptr;
    CVxlRadioButton* m_absoluteRadio = nullptr;
    CVxlFloatEdit* m_absoluteEdit = nullptr;
    CVxlStatic* m_absoluteUnits = nullptr;
    IUnit* m_unit = nullptr;   // not owned
    float m_peak = 19.6f;
};
