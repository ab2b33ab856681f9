#pragma once
// The "Channel Editor": every enabled channel of one data source of the
// analysis in a table, one row per channel and a column per display setting
// and channel fact, grouped by channel block, narrowed by search words and
// sorted by a clicked column. A row is edited (double click, Enter, Edit)
// in the channel's descriptor dialog, which applies its changes at once, and
// rows can be dragged onto other windows. A dialog with a Close button.

#include "ui/dialogs/VxlCloseDialog.h"

class CChannel;
class CChannelProfile;
class CVxlButton;

class CChannelDialog : public CVxlCloseDialog {
public:
    class CPage;
    class CChannelPage;
    class CListView;
    class CColumn;
    class CPropColumn;
    class CScalePropColumn;
    class CEnumPropColumn;
    class CQtyColumn;
    class CUnitColumn;
    class CSampleRateColumn;
    class CSampleCountColumn;
    class CDataTypeColumn;
    class CFilter;
    class CTextFilter;
    class CBuilder;

    CChannelDialog();

    CChannelProfile* GetChannelProfile() const { return m_profile; }
    // Before the dialog is shown.
    void SetChannelProfile(CChannelProfile* profile) { m_profile = profile; }

    bool OnInitDialog() override;
    void UpdateEditButton();

    CChannelPage* GetPage() const { return m_page; }
    CVxlButton* GetEditButton() const { return m_edit; }

private:
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);

    CChannelPage* m_page;                   // owned by the root panel
    CChannelProfile* m_profile = nullptr;   // not owned
    CVxlButton* m_edit;                     // owned by the button row
};
