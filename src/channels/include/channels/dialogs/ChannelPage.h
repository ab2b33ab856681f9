#pragma once
// The Channel Editor's page: the data source chosen from the attached logs,
// the search words, and the table of the source's channels. The table is
// built again, never updated, on every change of source, search text or
// sort column and after a confirmed edit. A search keystroke walks the
// titles recorded at the last walk unless a block changed since.

#include <optional>

#include "channels/dialogs/ChannelDialog.h"
#include "channels/views/ChannelTitleIndex.h"
#include "ui/controls/VxlView.h"
#include "ui/window/Event.h"

class CDataSource;
class CVxlComboBox;
class CVxlEdit;
class IVxlPushButton;

class CChannelDialog::CPage : public CVxlView {
public:
    explicit CPage(CChannelDialog* dialog);
    virtual void Initialise() = 0;
    CChannelDialog* GetDialog() const { return m_dialog; }

private:
    CChannelDialog* m_dialog;   // not owned
};

class CChannelDialog::CChannelPage : public CPage {
public:
    explicit CChannelPage(CChannelDialog* dialog);

    // The sources, then the table with nothing to select.
    void Initialise() override;
    // Fills the sources once (the window exists and the combo is empty).
    void FillSourceCombo();
    CDataSource* GetSelectedSource();
    CChannel* GetSelectedChannel();
    // The descriptor dialog for the channel; after OK the table is built
    // again with its row selected.
    void EditChannel(CChannel* channel);
    // Builds the table again from the source's blocks, selecting the
    // channel's row (or, without it, the first row).
    void Refresh(CChannel* select);
    // Enter in the table presses it.
    void SetEditButton(IVxlPushButton* button);

    CVxlComboBox* GetSourceCombo() const { return m_sources; }
    CVxlEdit* GetSearchEdit() const { return m_search; }
    CListView* GetTable() const { return m_table; }

    // (page, 0, 0) when the table's selection changed.
    CEvent SelectionChangedEvent;

private:
    void BuildControls();
    // The table for the search text, from the recorded titles. A keystroke
    // that leaves the table as it is (not forced) redraws nothing.
    void ShowSearch(CChannel* select, bool force);

    int OnSourceChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnSearchChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnClear(INT_PTR, INT_PTR, INT_PTR);
    int OnRowDoubleClick(INT_PTR, INT_PTR, INT_PTR row);
    int OnRowChanged(INT_PTR, INT_PTR, INT_PTR);

    CVxlEdit* m_search = nullptr;        // the children are owned by the page
    CVxlComboBox* m_sources = nullptr;
    CListView* m_table = nullptr;
    // The search the columns were last fitted for: a search that only adds
    // to it shows fewer of the same rows, which fit the same widths.
    std::optional<tstring> m_fittedSearch;
    CChannelTitleIndex m_titles;
};
