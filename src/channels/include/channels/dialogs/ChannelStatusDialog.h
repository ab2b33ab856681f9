#pragma once
// "Channel Status": for one data source, the channels whose values or names
// do not come straight from the log, each with a state image and a text:
// every maths channel (pending, valid or its error), every alias channel
// (the channel it uses) and every channel renamed or given a unit by the
// channel mapping. The list follows the channels it shows: any burst of
// status changes or removals rebuilds it once. From a maths channel's row
// the maths editor opens ("Edit Maths...").

#include "core/notifier/Notifier.h"
#include "platform/window/Menu.h"
#include "ui/controls/VxlGroupListView.h"
#include "ui/dialogs/VxlCloseDialog.h"

class CChannel;
class CChannelProfile;
class CDataSource;
class CVxlButton;
class CVxlComboBox;
class IEditMathContext;

class CChannelStatusDialog : public CVxlCloseDialog, public IObserver {
public:
    // The row images.
    static constexpr int kErrorImage = 0;
    static constexpr int kValidImage = 1;
    static constexpr int kPendingImage = 2;
    // The events observed on every channel listed: status changed, going away.
    static constexpr DWORD kObservedEvents = 0x20004;
    // The popup menu's item.
    static constexpr UINT kEditMathsCommand = 128;

    // The list of the dialog: it observes the channel of each row while the
    // row exists.
    class CStatusListView : public CVxlGroupListView {
    public:
        explicit CStatusListView(CChannelStatusDialog* dialog) : m_dialog(dialog) {}
        bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) override;

    private:
        CChannelStatusDialog* m_dialog;   // not owned
    };

    // Walks the source's layers into groups and rows.
    class CBuilder;

    // The context is handed on to the maths editor (mode 2: no browsing).
    explicit CChannelStatusDialog(IEditMathContext* context);
    ~CChannelStatusDialog() override;

    void SetChannelProfile(CChannelProfile* profile) { m_profile = profile; }
    // The row to select and scroll to at the start.
    void SetSelectedChannel(CChannel* channel) { m_select = channel; }

    bool OnInitDialog() override;
    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

    void FillSourceCombo();
    void FillAll();
    void Rebuild();
    CDataSource* GetSelectedSource();

    CStatusListView* GetList() const { return m_list; }
    CVxlComboBox* GetSourceCombo() const { return m_sources; }
    CVxlButton* GetEditMathsButton() const { return m_editMaths; }
    // How many times the list was built (for the observers of the dialog).
    int GetRebuildCount() const { return m_rebuilds; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void BuildControls();
    void SetupList();
    void ScrollToRow(int row);
    CChannel* SelectedRowChannel();
    bool EditMaths(CChannel* channel);

    int OnSourceChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnContextMenu(INT_PTR, INT_PTR row, INT_PTR point);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnEditMaths(INT_PTR, INT_PTR, INT_PTR);

    IEditMathContext* m_context;            // not owned
    CChannelProfile* m_profile = nullptr;   // not owned
    CVxlComboBox* m_sources;                // the windows belong to the root panel
    CStatusListView* m_list;
    CVxlButton* m_editMaths;
    CChannel* m_select = nullptr;           // not owned
    platform::Menu m_menu;
    bool m_refreshPending = false;
    int m_rebuilds = 0;
};
