#pragma once
// "Channel Mappings": the channel import map's entries (logged name,
// analysis name, unit), added, edited and removed on a working copy; OK
// copies it into the profile's map and, when something changed, says that
// the mapping applies to log files loaded from then on.

#include <memory>

#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelProfile;
class CImportMap;
class CImportMapItem;
class CVxlButton;
class CVxlListView;

class CImportMapDialog : public CVxlOkCancelDialog {
public:
    CImportMapDialog();
    ~CImportMapDialog() override;

    CChannelProfile* GetChannelProfile() const { return m_profile; }
    // Before the dialog is shown.
    void SetChannelProfile(CChannelProfile* profile) { m_profile = profile; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

    void Refresh();
    void UpdateButtons();
    void OnAdd();
    void OnEdit();
    void OnRemove();

    CImportMap* GetWorkingMap() const { return m_map.get(); }
    bool IsChanged() const { return m_changed; }
    CVxlListView* GetList() const { return m_list; }
    CVxlButton* GetAddButton() const { return m_add; }
    CVxlButton* GetRemoveButton() const { return m_remove; }
    CVxlButton* GetEditButton() const { return m_edit; }

private:
    void BuildControls();
    void FillList();
    CImportMapItem* SelectedItem();
    // Runs the item dialog on the entry; true after OK.
    bool EditItem(CImportMapItem& item);
    // Whether the working map may take an entry of that logged name: yes
    // when it holds none, else what the user answers.
    bool MayOverwrite(const std::string& from);
    void Store(const CImportMapItem& values);

    int OnAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);

    CChannelProfile* m_profile = nullptr;   // not owned
    std::unique_ptr<CImportMap> m_map;
    bool m_changed = false;
    CVxlListView* m_list;                   // the windows belong to the root panel
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_edit;
};
