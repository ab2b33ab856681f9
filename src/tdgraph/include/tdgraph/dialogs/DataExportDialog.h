#pragma once
// Chooses what a time/distance graph exports (the outing, the main range or
// the visible data; a log file or CSV with their options), asks for the
// file and has the graph export it. The choices stay with the session.
#include "core/tstring.h"
#include "display/controls/ControlInterfaces.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CRange;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlRadioButton;
class CVxlStatic;
class CVxlSwitchPanel;
class CXYControl;

namespace tdgraph {
// The path with its file name's extension (none: the name as it is)
// replaced; folders keep their dots.
tstring ReplaceFileExtension(const tstring& path, const wchar_t* extension);
} // namespace tdgraph

class CXYDataExportDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CXYDataExportDialog(CXYControl* control, CRange* main);

    bool OnInitDialog() override;
    void ApplyChanges() override;

    // The choices the dialog shows, read back as OK would store them.
    DataExportChoices ReadChoices() const;
    CVxlComboBox* GetFormatCombo() const { return m_format; }
    CVxlComboBox* GetRateCombo() const { return m_rate; }
    CVxlSwitchPanel* GetSwitchPanel() const { return m_switch; }
    CVxlCheckBox* GetRunDetails() const { return m_runDetails; }

private:
    void UpdateFormatPanel();
    int OnFormatChanged(INT_PTR, INT_PTR, INT_PTR);
    // The file the user picks, starting from the path; false when cancelled.
    bool ChooseFile(bool csv, tstring& path);

    CXYControl* m_control;           // not owned
    IControlSession* m_session;      // not owned; may be none
    CRange* m_main;                  // not owned
    DataExportChoices m_choices;
    CVxlStatic* m_source;            // the layout's controls
    CVxlRadioButton* m_outing;
    CVxlRadioButton* m_currentRange;
    CVxlRadioButton* m_selection;
    CVxlComboBox* m_format;
    CVxlSwitchPanel* m_switch;
    CVxlComboBox* m_rate;
    CVxlCheckBox* m_timeStamp;
    CVxlCheckBox* m_distanceStamp;
    CVxlCheckBox* m_runDetails;
    CVxlCheckBox* m_vehicleDetails;
};
