#pragma once
// "Channel Alias Editor": the analysis's channel aliases, edited on a
// working copy shown in an alias tree, with buttons to add an alias, add
// channels to the selected alias, remove, and move entries up and down. OK
// replaces the profile's aliases by the copy; Cancel drops it.

#include <memory>

#include "data/ChannelProfile.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelAliasTree;
class CVxlButton;

class CAliasDialog : public CVxlOkCancelDialog {
public:
    CAliasDialog();
    ~CAliasDialog() override;

    CChannelProfile* GetChannelProfile() const { return m_profile; }
    // Before the dialog is shown.
    void SetChannelProfile(CChannelProfile* profile) { m_profile = profile; }

    bool OnInitDialog() override;
    void ApplyChanges() override;
    void OnCancel() override;
    HWND GetWindowHandle() { return m_hWnd; }

    void UpdateButtons();
    // Asks for a name; a new, uniquely named alias joins the copy, selected.
    void AddAlias();
    // Channels picked in the channel select dialog join the selected alias.
    void AddChannels();

    CChannelAliasTree* GetTree() const { return m_tree; }
    CChannelProfile::CAliases* GetWorkingCopy() const { return m_aliases.get(); }
    CVxlButton* GetAddAliasButton() const { return m_addAlias; }
    CVxlButton* GetAddChannelButton() const { return m_addChannel; }
    CVxlButton* GetRemoveButton() const { return m_remove; }
    CVxlButton* GetMoveUpButton() const { return m_moveUp; }
    CVxlButton* GetMoveDownButton() const { return m_moveDown; }

private:
    void BuildControls();
    void LoadAliases();
    void ReleaseWorkingCopy();
    void DoAction(int action);

    int OnTreeSelChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnAddAlias(INT_PTR, INT_PTR, INT_PTR);
    int OnAddChannel(INT_PTR, INT_PTR, INT_PTR);
    int OnRemove(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveUp(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveDown(INT_PTR, INT_PTR, INT_PTR);

    CChannelProfile* m_profile = nullptr;   // not owned
    CChannelAliasTree* m_tree;              // the windows belong to the root panel
    CVxlButton* m_addAlias;
    CVxlButton* m_remove;
    CVxlButton* m_addChannel;
    CVxlButton* m_moveUp;
    CVxlButton* m_moveDown;
    std::unique_ptr<CChannelProfile::CAliases> m_aliases;
};
