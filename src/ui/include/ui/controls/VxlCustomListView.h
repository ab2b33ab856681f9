#pragma once
// The framework's list view over the system list view. By default a virtual
// list: the control holds only a row count and asks the attached data source
// for each row it shows. Columns are objects of their own, kept in a column
// set that sizes them to the list's width. While focused, the list can stand
// in for its dialog's default button.

#include <windows.h>
#include <commctrl.h>
#include <memory>

#include "platform/controls/ListViewCtrl.h"
#include "platform/gdi/ImageList.h"
#include "ui/window/Event.h"
#include "ui/controls/IListViewDataSource.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlCustomListView : public CVxlWindowImpl<CVxlCustomListView, platform::ListViewCtrlT<CVxlWindow>> {
    using ImplBase = CVxlWindowImpl<CVxlCustomListView, platform::ListViewCtrlT<CVxlWindow>>;
    using ListBase = platform::ListViewCtrlT<CVxlWindow>;

public:
    // Image list kinds.
    static constexpr int kNormalImages = LVSIL_NORMAL;
    static constexpr int kSmallImages = LVSIL_SMALL;
    static constexpr int kStateImages = LVSIL_STATE;

    // "Style" values.
    static constexpr int kIconView = LVS_ICON;
    static constexpr int kReportView = LVS_REPORT;
    static constexpr int kSmallIconView = LVS_SMALLICON;
    static constexpr int kListView = LVS_LIST;

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlCustomListView();
    ~CVxlCustomListView() override;

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Stores the source (not owned) and, when the window exists, reloads the
    // rows.
    virtual void SetDataSource(IListViewDataSource* source);
    IListViewDataSource* GetDataSource() const { return m_dataSource; }
    CVxlListViewColumns* GetColumns() const { return m_columns.get(); }

    // A virtual list in the report or list view gets its row count again.
    void ReloadItems();
    // Brings the header into line with the column set.
    void UpdateColumns();
    // Sets the column widths; fill gives spare width to the stretching
    // columns.
    void SizeColumns(bool fill);
    // The width that shows the header text of that column whole.
    int HeaderTextWidth(int shown);
    void SelectItem(int index);
    // Into the image list of that kind, made on first use; the new image's
    // index, -1 on failure. Bitmaps are drawn on cyan.
    int AddImage(HBITMAP bitmap, int kind);
    // The bitmap resource of that id.
    int AddImage(UINT bitmapId, int kind);
    int AddIcon(HICON icon, int kind);
    // False, with the text left as it was, when the cell's text is too long
    // to read whole.
    bool GetItemText(int item, int subItem, tstring& text);
    // Sub-item 0 ends where sub-item 1 begins.
    int GetSubItemRect(int item, int subItem, RECT* rect, int code);
    // item -1 and sub-item 0 when nothing is hit; the control's result.
    int HitTest(POINT point, int* item, int* subItem);
    // Where the header lies in the client area; false without a window.
    bool GetHeaderRect(RECT* rect);
    // Enter (and Space without check boxes) clicks the default button, Delete
    // the delete button; neither is owned.
    void SetDefaultButton(IVxlPushButton* button) { m_defaultButton = button; }
    void SetDeleteButton(IVxlPushButton* button) { m_deleteButton = button; }

    using ListBase::GetItemText;
    using ListBase::GetSubItemRect;
    using ListBase::HitTest;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_fullDrag;
    CBoolProperty m_fullRowSelect;
    CBoolProperty m_gridLines;
    CBoolProperty m_ownerData;
    CBoolProperty m_showColumns;
    CBoolProperty m_showSelectionAlways;
    CIntProperty m_style;
    CBoolProperty m_singleSelection;
    CBoolProperty m_oneClickActivate;
    CBoolProperty m_checkBoxes;
    CBoolProperty m_editLabels;

    CEvent ItemActivateEvent;
    CEvent DoubleClickEvent;
    CEvent EraseBackgroundEvent;
    CEvent ItemPrePaintEvent;
    CEvent SubItemPrePaintEvent;
    CEvent ContextMenuEvent;
    CEvent ItemChangedEvent;
    CEvent ItemCheckedEvent;
    CEvent ODStateChangedEvent;
    CEvent ODFindItemEvent;
    CEvent ColumnClickEvent;
    CEvent BeginLabelEditEvent;
    CEvent EndLabelEditEvent;
    CEvent KeyDownEvent;
    CEvent SizeEvent;

protected:
    IListViewDataSource* m_dataSource = nullptr;   // not owned here

private:
    INT_PTR Self() { return reinterpret_cast<INT_PTR>(this); }
    bool IsVirtual() { return m_ownerData.GetValue(); }
    void FirstFill();
    void HandImageListsBack();
    void ApplyCheckBoxes();
    platform::ImageList& ImageListOf(int kind);

    // Live property changes.
    void OnFullDragChanged();
    void OnStyleChanged();
    void OnSingleSelectionChanged();
    void OnOneClickActivateChanged();
    void OnCheckBoxesChanged();
    void OnCreationOnlyChanged() {}

    // Messages (VxlCustomListViewMessages.cpp).
    void ToggleCheckBoxAt(LPARAM lParam);
    // The row of a virtual list with check boxes, else none.
    IListViewItem* CheckableRow(int item);
    void ToggleCheck(int item, IListViewItem* row);
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    bool WantsKey(const MSG* message);
    // A default button that cannot be pressed leaves Enter to the dialog.
    bool DefaultButtonUsable();
    void OfferDefaultButton();
    void FireContextMenu(LPARAM lParam);
    bool OnHeaderNotify(const NMHDR* header, LRESULT& result);
    bool OnReflectedNotify(NMHDR* header, LRESULT& result);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void OnGetDispInfo(NMLVDISPINFOW* info);
    bool OnSetDispInfo(const NMLVDISPINFOW* info);

    std::unique_ptr<CVxlListViewColumns> m_columns;
    platform::ImageList m_images[3];
    bool m_labelEditing = false;
    IVxlPushButton* m_defaultButton = nullptr;   // not owned
    IVxlPushButton* m_deleteButton = nullptr;    // not owned
};
