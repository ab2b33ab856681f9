#pragma once
// The list of candidate speed channels that the corrected-speed settings
// edit: a list box of the working copy (each entry as its channel's title,
// or its name marked unavailable) with Add..., Remove, Move Up and Move Down,
// and the descriptor editor on a double click.

#include <functional>
#include <vector>

#include "core/TextConversion.h"

class CChannelFilter;
class CChannelProfile;
class CVxlButton;
class CVxlListBox;
class CVxlWindow;

class CSpeedChannelList {
public:
    // The controls belong to the dialog's layout; changed runs after every
    // edit of the list (and after a selection, with false).
    CSpeedChannelList(CVxlWindow* owner, CVxlListBox* list, CVxlButton* add, CVxlButton* remove, CVxlButton* up,
                      CVxlButton* down, std::function<void(bool edited)> changed);

    void SetProfile(CChannelProfile* profile, CChannelFilter* filter);
    const std::vector<CQualifiedName>& GetNames() const { return m_names; }
    void SetNames(const std::vector<CQualifiedName>& names);
    // The list's own enables, with the list itself usable or not.
    void UpdateEnables(bool on);
    int GetSelection() const;

private:
    void Fill(int selection);
    int OnAdd(INT_PTR, INT_PTR, INT_PTR);
    int OnRemove(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveUp(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveDown(INT_PTR, INT_PTR, INT_PTR);
    int OnSelected(INT_PTR, INT_PTR, INT_PTR);
    int OnDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    void Move(int by);

    CVxlWindow* m_owner;                  // not owned
    CVxlListBox* m_list;                  // the windows belong to the layout
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_up;
    CVxlButton* m_down;
    std::function<void(bool)> m_changed;
    CChannelProfile* m_profile = nullptr;   // not owned
    CChannelFilter* m_filter = nullptr;     // not owned
    std::vector<CQualifiedName> m_names;
    bool m_on = true;
};
