#pragma once
// What the last calculation of "Corr Dist" did: "Lap Stretching" lists the
// laps of a log with their measured length and how far each was stretched;
// "Split Stretching" lists the splits of a drag run with their nominal and
// measured lengths. Both read the stretch record the distance carries, in
// the distance's display unit, for the log chosen in their combo.

#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"

class CChannel;
class CSessionChannelProfile;
class CVxlComboBox;
class CVxlFloatEdit;
class CVxlListView;
class CVxlStatic;

class CStretchReportDialog : public CVxlLayoutDialog<CVxlCloseDialog> {
public:
    bool OnInitDialog() override;

    CVxlComboBox* GetDataSourceCombo() const { return m_sources; }
    CVxlListView* GetList() const { return m_list; }

protected:
    CStretchReportDialog(const wchar_t* layout, const char* componentName, unsigned caption, const char* listName,
                         CSessionChannelProfile* profile);

    // "Corr Dist" of the chosen log's default layer, or none.
    CChannel* FindDistance() const;
    // " (unit)" of the distance's display unit, or empty.
    tstring UnitSuffix() const;
    void Refresh();

    virtual void BuildColumns(const tstring& suffix) = 0;
    // The rows of the distance's record; nothing when it carries none of
    // the dialog's kind.
    virtual void FillRows(CChannel* distance) = 0;
    void AddRow(const std::vector<tstring>& cells);

private:
    void FillSources();
    void FillList();
    int OnSourceChanged(INT_PTR, INT_PTR, INT_PTR);

    CSessionChannelProfile* m_profile;   // not owned
    CVxlComboBox* m_sources = nullptr;   // the windows belong to the layout
    CVxlListView* m_list = nullptr;
};

class CLapStretchDialog : public CStretchReportDialog {
public:
    explicit CLapStretchDialog(CSessionChannelProfile* profile);

    CVxlFloatEdit* GetLapDistanceEdit() const { return m_lapDistance; }
    CVxlStatic* GetUnitsLabel() const { return m_units; }

private:
    void BuildColumns(const tstring& suffix) override;
    void FillRows(CChannel* distance) override;

    CVxlFloatEdit* m_lapDistance = nullptr;
    CVxlStatic* m_units = nullptr;
};

class CSplitStretchDialog : public CStretchReportDialog {
public:
    explicit CSplitStretchDialog(CSessionChannelProfile* profile);

private:
    void BuildColumns(const tstring& suffix) override;
    void FillRows(CChannel* distance) override;
};
