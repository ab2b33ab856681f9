#pragma once
// "Setup Sheets": for one of the session's logs, its vehicle's setup-sheet
// workbook (made from the profile's template, edited through the setup-sheet
// script, deleted) and the values the sheet gives the log. The list follows
// the log's "SetupSheet" layer, so a saved edit shows once the watcher has
// merged it.

#include "core/tstring.h"
#include "interfaces/notify/Subject.h"
#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"

class CChannel;
class CChannelBlock;
class CDataSource;
class CSessionChannelProfile;
class CVxlButton;
class CVxlComboBox;
class CVxlEdit;
class CVxlPathEdit;
class CVxlListView;

class CSetupSheetDialog : public CVxlLayoutDialog<CVxlCloseDialog>, public IObserver {
public:
    static constexpr UINT kPropertiesButtonId = 15;

    CSetupSheetDialog();
    ~CSetupSheetDialog() override;

    // Before the dialog is shown: the session's profile, and the profile's
    // setup-sheet script (its template "SetupSheet.xls" lies beside it).
    void SetChannelProfile(CSessionChannelProfile* profile) { m_profile = profile; }
    void SetScriptPath(const tstring& path) { m_scriptPath = path; }

    bool OnInitDialog() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    void Refresh();
    // The selected log's workbook; empty without one.
    tstring GetSheetPath();
    CDataSource* GetSelectedSource() const;
    CChannel* GetSelectedChannel() const;
    void OnEditFile();
    void OnDeleteFile();
    void OnProperties();

private:
    void FillDataSources();
    void ObserveChannelBlock();
    void FillChannels();
    void UpdateFileButtons();
    void UpdatePropertiesButton();
    void ShowRowsLeftOut();

    int OnDataSourceChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnDeleteClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnPropertiesClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);

    CSessionChannelProfile* m_profile = nullptr;   // not owned
    tstring m_scriptPath;
    CChannelBlock* m_observed = nullptr;            // not owned
    CVxlComboBox* m_sources = nullptr;              // the windows belong to the root panel
    CVxlPathEdit* m_path = nullptr;
    CVxlButton* m_edit = nullptr;
    CVxlButton* m_delete = nullptr;
    CVxlListView* m_list = nullptr;
    CVxlButton* m_properties = nullptr;
    CVxlEdit* m_rowsLeftOut = nullptr;
};
