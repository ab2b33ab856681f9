#pragma once
// The dialog that names the file the edited colours are saved to: a new
// user scheme by name, or one of the user's scheme files to overwrite
// (supplied schemes are never offered). Preset with the user scheme in use;
// after OK, the chosen name and its path.

#include <vector>

#include "analysis/session/UserPrefsManager.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CDelvarSaveSchemeDialog : public CVxlOkCancelDialog {
public:
    CDelvarSaveSchemeDialog();

    // The existing file preselected on opening (matched ignoring case).
    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetName() const { return m_name; }
    const tstring& GetPath() const { return m_path; }

    CVxlRadioButton* GetNewFileButton() const { return m_newFile; }
    CVxlRadioButton* GetExistingFileButton() const { return m_existingFile; }
    CVxlEdit* GetNameEdit() const { return m_nameEdit; }
    CVxlComboBox* GetExistingFileCombo() const { return m_existing; }

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

private:
    struct SchemeRecord {
        tstring name;
        tstring path;
    };

    class CSchemeComboBuilder : public CUserPrefsManager::IColorSchemeEnumerator {
    public:
        CSchemeComboBuilder(std::vector<SchemeRecord>& records, CVxlComboBox* combo, bool supplied, bool user)
            : m_records(records), m_combo(combo), m_supplied(supplied), m_user(user)
        {
        }
        void Begin() override;
        void Add(const tstring& path, bool user) override;
        void End() override {}

    private:
        std::vector<SchemeRecord>& m_records;
        CVxlComboBox* m_combo;   // not owned
        bool m_supplied;
        bool m_user;
    };

    int OnChoiceClicked(INT_PTR, INT_PTR, INT_PTR);
    void UpdateControls();
    // The record of the combo's selection; null without one.
    const SchemeRecord* SelectedRecord() const;
    int Warn(unsigned textId, UINT buttons);
    int Warn(const tstring& text, UINT buttons);

    std::vector<SchemeRecord> m_records;
    CVxlRadioButton* m_newFile;        // owned by the panel
    CVxlEdit* m_nameEdit;              // owned by the panel
    CVxlRadioButton* m_existingFile;   // owned by the panel
    CVxlComboBox* m_existing;          // owned by the panel
    tstring m_name;
    tstring m_path;
};
