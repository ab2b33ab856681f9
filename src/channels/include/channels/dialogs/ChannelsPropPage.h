#pragma once
// The page that edits an ordered list of channels of a component: one row
// per channel (visibility check box, colour swatch, title) and the buttons
// Add, Remove, Edit, Move Up and Move Down. The page owns no entries: it
// reaches them through the item operations a derived page implements over
// its own working list, and the derived page applies that list itself.
#include "core/TextConversion.h"
#include "ui/controls/VxlListView.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CChannel;
class CChannelFilter;
class CVxlButton;
class IControl;

class CChannelsPropPage : public CVxlPagedDialogLayoutPage {
public:
    // The page's list: check boxes on, its rows drawn by the page.
    class CListView : public CVxlListView {
    public:
        explicit CListView(CChannelsPropPage* page);
        bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) override;

    private:
        CChannelsPropPage* m_page;   // not owned
    };

    explicit CChannelsPropPage(IControl* control);

    void OnInitPage() override;

    virtual void EditSelectedChannel();
    // A filter for the channel selection (the caller deletes it), or none.
    virtual CChannelFilter* CreateChannelFilter() { return nullptr; }
    virtual int GetItemCount() = 0;
    // None when the entry's channel is not in the data.
    virtual CChannel* GetItemChannel(int i) = 0;
    virtual CQualifiedName GetItemName(int i) = 0;
    virtual bool IsItemVisible(int i) = 0;
    virtual void SetItemVisible(int i, bool visible) = 0;
    virtual bool AddItem(const CQualifiedName& channelId) = 0;
    virtual bool RemoveItem(int i) = 0;
    virtual void SwapItems(int i, int j) = 0;
    virtual void ClearItems() = 0;

    CListView* GetList() const { return m_list; }
    // The selected row, -1 without a valid selection.
    int GetSelection() const;

protected:
    IControl* m_control;   // not owned

private:
    friend class CListView;

    void FillList();
    void UpdateButtons();
    void Add();
    void Remove();
    void Move(int by);
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(1); }
    void EditClicked() { EditSelectedChannel(); }
    int OnItemActivated(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    // A press on a row's check image toggles its visibility.
    void ToggleCheckAt(POINT point);
    LRESULT DrawRow(NMLVCUSTOMDRAW* draw);

    CListView* m_list;
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_moveUp;
    CVxlButton* m_moveDown;
    CVxlButton* m_edit;
};
