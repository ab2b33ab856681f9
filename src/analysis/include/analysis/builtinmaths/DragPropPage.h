#pragma once
// "Corrected Speed and Distance" of the drag maths: on or off, the speed
// channels tried in order, the wheel-lift correction with its long G
// channel and limits, the speed integrated into the distance and the
// alignment with the split distances, and the split report.

#include <memory>

#include "analysis/builtinmaths/SpeedChannelList.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelEditText;
class CDragMathsPlugin;
class CQuantityChannelFilter;
class CVxlButton;
class CVxlCheckBox;
class CVxlFloatEdit;
class IEditMathContext;
class IUnit;

class CDragPropPage : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CDragPropPage(CDragMathsPlugin* plugin, IEditMathContext* context);
    ~CDragPropPage() override;

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CSpeedChannelList& GetSpeedList() { return *m_speeds; }
    CVxlCheckBox* GetOnOff() const { return m_onOff; }
    CVxlCheckBox* GetLongGCheck() const { return m_longG; }
    CChannelEditText* GetLongGEdit() const { return m_longGChannel; }
    CChannelEditText* GetSpeedEdit() const { return m_speedChannel; }
    bool IsModified() const { return m_modified; }

private:
    void UpdateEnables();
    int OnToggled(INT_PTR, INT_PTR, INT_PTR);
    int OnValueChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDefaults(INT_PTR, INT_PTR, INT_PTR);
    int OnReport(INT_PTR, INT_PTR, INT_PTR);

    CDragMathsPlugin* m_plugin;       // not owned
    IEditMathContext* m_context;      // not owned; may be none
    IUnit* m_gUnit = nullptr;         // the profile's "G", or none
    std::unique_ptr<CQuantityChannelFilter> m_speedFilter;
    std::unique_ptr<CQuantityChannelFilter> m_accelerationFilter;
    std::unique_ptr<CSpeedChannelList> m_speeds;
    CVxlCheckBox* m_onOff = nullptr;  // the windows belong to the layout
    CVxlCheckBox* m_longG = nullptr;
    CVxlCheckBox* m_straightLine = nullptr;
    CVxlCheckBox* m_align = nullptr;
    CChannelEditText* m_longGChannel = nullptr;
    CChannelEditText* m_speedChannel = nullptr;
    CVxlFloatEdit* m_lag = nullptr;
    CVxlFloatEdit* m_threshold = nullptr;
    CVxlFloatEdit* m_timeLimit = nullptr;
    bool m_modified = false;
    bool m_initialising = false;
};
