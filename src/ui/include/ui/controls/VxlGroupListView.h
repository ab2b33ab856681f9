#pragma once
// A report list view whose rows stand in groups under headers: the system
// list's own groups where it shows them, else header rows drawn by the list
// itself, which can never be selected (see platform::ListViewGroups). Rows
// are inserted through GetGroups, not through a data source.

#include "platform/controls/ListViewGroups.h"
#include "ui/controls/VxlListView.h"

class CVxlGroupListView : public CVxlListView {
public:
    CVxlGroupListView();

    platform::ListViewGroups& GetGroups() { return m_groups; }
    void CreateHwnd() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    platform::ListViewGroups m_groups;
};
