#pragma once
// "Corrected Speed and Distance" of the circuit and rally maths: a page for
// the corrected speed (the fastest of two wheels and/or the first of a list,
// the braking correction with the long G) and one for the distance (its
// speed channel, lap stretching with its limit, the lap report), with Apply.

#include <memory>

#include "analysis/builtinmaths/SpeedChannelList.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CChannelEditText;
class CCircuitMathsPluginBase;
class CQuantityChannelFilter;
class CVxlButton;
class CVxlCheckBox;
class CVxlFloatEdit;
class IEditMathContext;
class IUnit;

class CCircuitSpeedPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CCircuitSpeedPP(CCircuitMathsPluginBase* plugin);
    ~CCircuitSpeedPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CSpeedChannelList& GetSpeedList() { return *m_speeds; }
    bool IsModified() const { return m_modified; }

private:
    void UpdateEnables();
    void UpdateSpeedUnit();
    void Changed(bool unit);
    int OnToggled(INT_PTR, INT_PTR, INT_PTR);
    int OnMethodToggled(INT_PTR, INT_PTR, INT_PTR);
    int OnChannel1Changed(INT_PTR, INT_PTR, INT_PTR);
    int OnValueChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnThresholdChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDefaults(INT_PTR, INT_PTR, INT_PTR);

    CCircuitMathsPluginBase* m_plugin;   // not owned
    std::unique_ptr<CQuantityChannelFilter> m_speedFilter;
    std::unique_ptr<CQuantityChannelFilter> m_accelerationFilter;
    std::unique_ptr<CSpeedChannelList> m_speeds;
    IUnit* m_gUnit = nullptr;            // the profile's "G", or none
    IUnit* m_speedUnit = nullptr;        // the unit the threshold is shown in
    float m_threshold;                   // m/s
    bool m_modified = false;
    bool m_initialising = false;
    CVxlCheckBox* m_enable = nullptr;    // the windows belong to the layout
    CVxlCheckBox* m_fastest = nullptr;
    CVxlCheckBox* m_list = nullptr;
    CVxlCheckBox* m_longG = nullptr;
    CChannelEditText* m_channel1 = nullptr;
    CChannelEditText* m_channel2 = nullptr;
    CChannelEditText* m_longGChannel = nullptr;
    CVxlFloatEdit* m_brakeG = nullptr;
    CVxlFloatEdit* m_lag = nullptr;
    CVxlFloatEdit* m_correction = nullptr;
};

class CCircuitDistPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CCircuitDistPP(CCircuitMathsPluginBase* plugin);
    ~CCircuitDistPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    bool IsModified() const { return m_modified; }
    void SetOwner(class CCircuitMathDialog* owner) { m_owner = owner; }

private:
    void UpdateEnables();
    int OnToggled(INT_PTR, INT_PTR, INT_PTR);
    int OnValueChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDefault(INT_PTR, INT_PTR, INT_PTR);
    int OnReport(INT_PTR, INT_PTR, INT_PTR);

    CCircuitMathsPluginBase* m_plugin;   // not owned
    class CCircuitMathDialog* m_owner = nullptr;   // not owned
    std::unique_ptr<CQuantityChannelFilter> m_speedFilter;
    bool m_modified = false;
    bool m_initialising = false;
    CVxlCheckBox* m_enable = nullptr;    // the windows belong to the layout
    CVxlCheckBox* m_stretch = nullptr;
    CChannelEditText* m_speedChannel = nullptr;
    CVxlFloatEdit* m_maxPercent = nullptr;
};

class CCircuitMathDialog : public CVxlPagedDialog {
public:
    static constexpr UINT kApplyButtonId = 0x3E9;

    CCircuitMathDialog(CCircuitMathsPluginBase* plugin, IEditMathContext* context);

    void SetSpeedPage(CCircuitSpeedPP* page);
    void SetDistancePage(CCircuitDistPP* page);
    CCircuitSpeedPP* GetSpeedPage() const { return m_speed; }
    CCircuitDistPP* GetDistancePage() const { return m_distance; }
    CVxlButton* GetApplyButton() const { return m_apply; }
    // Both pages validated and applied, the context told; the dialog stays.
    bool Apply();

private:
    int OnApplyClicked(INT_PTR, INT_PTR, INT_PTR);

    CCircuitMathsPluginBase* m_plugin;   // not owned
    IEditMathContext* m_context;         // not owned; may be none
    CCircuitSpeedPP* m_speed = nullptr;  // owned by the dialog's pages
    CCircuitDistPP* m_distance = nullptr;
    CVxlButton* m_apply = nullptr;
};
