#pragma once
// The dialog that picks a named colour scheme to load: the built-in default,
// then the supplied and the user's scheme files, each row with where it
// lives. Preset with the scheme in use; after OK, the chosen one (an empty
// name and path for the built-in default).

#include <vector>

#include "analysis/session/UserPrefsManager.h"
#include "ui/controls/VxlListView.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CDelvarSelectSchemeDialog : public CVxlOkCancelDialog {
public:
    struct SchemeRecord {
        tstring name;
        tstring path;
        bool user = false;
    };

    CDelvarSelectSchemeDialog();
    ~CDelvarSelectSchemeDialog() override;

    // The scheme whose row is selected on opening.
    void SetScheme(const tstring& name, bool user);
    const tstring& GetName() const { return m_name; }
    const tstring& GetPath() const { return m_path; }
    bool IsUserScheme() const { return m_user; }
    CVxlListView* GetList() const { return m_list; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

private:
    class CSchemeLVBuilder : public CUserPrefsManager::IColorSchemeEnumerator {
    public:
        CSchemeLVBuilder(std::vector<SchemeRecord>& records, CVxlListViewItems& rows) : m_records(records), m_rows(rows)
        {
        }
        void Begin() override;
        void Add(const tstring& path, bool user) override;
        void End() override {}

    private:
        void AddRow(SchemeRecord record, unsigned locationId);

        std::vector<SchemeRecord>& m_records;
        CVxlListViewItems& m_rows;
    };

    int OnActivate(INT_PTR, INT_PTR, INT_PTR);
    void ClearRows();

    std::vector<SchemeRecord> m_records;
    CVxlListViewItems m_rows;   // shown by the list
    CVxlListView* m_list;       // owned by the panel
    tstring m_name;
    tstring m_path;
    bool m_user = false;
};
