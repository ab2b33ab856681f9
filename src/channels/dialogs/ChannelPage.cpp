/*
 * Lets the user pick a data source, narrow its channels by search words and open one for editing.
 * The source combo, the search box and a finished edit all lead to ShowSearch, which gathers the
 * matching rows, sorts them, refills the table and announces the selection. Refresh also discards
 * the cached titles and forces a refill, while typing reuses them and skips a refill that would
 * change nothing. Controls are built in the constructor, but Initialise must wait until their
 * windows exist.
 */
#include "channels/dialogs/ChannelPage.h"

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "channels/dialogs/ChannelTable.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "platform/window/WaitCursor.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"

namespace {

using channels_layout::kFill;

// Returns the window it was given, so a control can be created and positioned in one expression.
template <class T>
T* Placed(T* window, int x, int y)
{
    window->m_x.Assign(x);
    window->m_y.Assign(y);
    return window;
}

CVxlStatic* Label(unsigned id, int x, int y)
{
    auto* label = Placed(new CVxlStatic, x, y);
    label->SetLabel(LoadResourceString(id).c_str());
    return label;
}

} // namespace

CChannelDialog::CPage::CPage(CChannelDialog* dialog) : m_dialog(dialog)
{
    channels_layout::FillCell(this);
}

CChannelDialog::CChannelPage::CChannelPage(CChannelDialog* dialog) : CPage(dialog)
{
    SetLabel(LoadResourceString(IDS_CHANNELS).c_str());
    BuildControls();
}

// Lays out the source and search rows in an upper panel, with the table below it. The handlers are
// attached last, once all the controls they use exist.
void CChannelDialog::CChannelPage::BuildControls()
{
    auto* panel = Placed(new CVxlPanel, 0, 0);
    panel->m_alignX.Assign(kFill);
    panel->m_stretchX.Assign(1);
    panel->m_defaultCX.Assign(400);
    panel->AddChild(Label(IDS_DATA_SOURCE_LABEL, 0, 0));
    m_sources = Placed(new CVxlComboBox, 1, 0);
    m_sources->m_alignX.Assign(kFill);
    m_sources->m_alignY.Assign(kFill);
    panel->AddChild(m_sources);
    panel->AddChild(Label(IDS_SEARCH_LABEL, 0, 1));
    auto* inner = Placed(new CVxlPanel, 1, 1);
    inner->m_alignX.Assign(kFill);
    inner->m_stretchX.Assign(1);
    inner->m_marginMode.Assign(0);
    m_search = Placed(new CVxlEdit, 0, 0);
    m_search->m_alignX.Assign(kFill);
    m_search->m_stretchX.Assign(1);
    inner->AddChild(m_search);
    auto* clear = Placed(new CVxlButton, 1, 0);
    clear->SetLabel(LoadResourceString(IDS_CHANNEL_CLEAR_BUTTON).c_str());
    clear->m_shrinkToFitX.Assign(true);
    clear->m_tabStop.Assign(false);
    inner->AddChild(clear);
    panel->AddChild(inner);
    AddChild(panel);

    m_table = Placed(new CListView(this), 0, 1);
    channels_layout::FillCell(m_table);
    m_table->m_showColumns.Assign(true);
    m_table->m_showSelectionAlways.Assign(true);
    AddChild(m_table);
    SetFocusChild(m_search);

    m_sources->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CChannelPage::OnSourceChanged));
    m_search->ChangeEvent.AppendHandler(MakeEventHandler(this, &CChannelPage::OnSearchChanged));
    clear->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelPage::OnClear));
    m_table->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CChannelPage::OnRowDoubleClick));
    m_table->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CChannelPage::OnRowChanged));
}

// The combo must be filled first, because Refresh lists the channels of the source selected in it.
void CChannelDialog::CChannelPage::Initialise()
{
    FillSourceCombo();
    Refresh(nullptr);
}

void CChannelDialog::CChannelPage::FillSourceCombo()
{
    CChannelProfile* profile = GetDialog()->GetChannelProfile();
    // A combo that already has items is left alone, so calling this again keeps the user's choice.
    if (!m_sources->GetHwnd() || m_sources->GetItemCount() != 0 || !profile) return;
    m_sources->SetRedraw(false);
    m_sources->ResetContent();
    CDataSource* active = profile->GetActiveDataSource();
    // Stays -1 when the active source is not among the attached ones, and then nothing is selected
    // here.
    int selected = -1;
    for (CDataSource* source : profile->GetAttachedDataSources()) {
        const int index = m_sources->AddItem(source->GetName(), source);
        if (source == active) selected = index;
    }
    if (selected >= 0) m_sources->SetCurSel(selected);
    m_sources->SetRedraw(true);
    m_sources->Invalidate();
}

CDataSource* CChannelDialog::CChannelPage::GetSelectedSource()
{
    return static_cast<CDataSource*>(m_sources->GetSelectedData());
}

CChannel* CChannelDialog::CChannelPage::GetSelectedChannel()
{
    return m_table->GetSelectedChannel();
}

// Accepts null, so callers can pass a selection or row datum unchecked. The list is rebuilt only
// if EditDescriptor reports success, and the edited channel is then selected again.
void CChannelDialog::CChannelPage::EditChannel(CChannel* channel)
{
    if (channel && channel->EditDescriptor(m_hWnd)) {
        m_fittedSearch.reset();   // its texts may have changed
        Refresh(channel);
    }
}

// Forcing is needed because the same rows may now have different texts, which a comparison of rows
// alone need not reveal.
void CChannelDialog::CChannelPage::Refresh(CChannel* select)
{
    m_titles.Invalidate();
    ShowSearch(select, true);
}

// Rebuilds the list for the current source and search text. The select argument names the channel
// to select, or is null; force refills the table even when its rows would stay the same.
void CChannelDialog::CChannelPage::ShowSearch(CChannel* select, bool force)
{
    if (!m_table->GetHwnd()) return;
    platform::WaitCursor wait;
    const tstring search = m_search->GetText();
    const CSearchWords words(search);
    CBuilder builder(nullptr);
    CDataSource* source = GetSelectedSource();
    if (source) {
        for (const auto& [name, layer] : source->GetLayerMap()) m_titles.Accept(layer->GetChannelBlock(), words, &builder);
        // The details and setup sheet layers are gathered after the mapped layers, with insertion
        // at the front switched off for them.
        builder.SetInsertAtFront(false);
        m_titles.Accept(source->GetDetailsLayer()->GetChannelBlock(), words, &builder);
        m_titles.Accept(source->GetSetupSheetLayer()->GetChannelBlock(), words, &builder);
        m_table->SortRows(builder.GetGroups(), builder.GetRows());
    }
    // Leaving here keeps the selection as it is and raises no event, so a keystroke that does not
    // alter the result has no visible effect.
    if (!force && m_table->Shows(builder.GetGroups(), builder.GetRows())) return;
    m_table->SetRedraw(false);
    m_table->Clear();
    // Without a source the table stays cleared, and the event below still tells listeners that the
    // selection is gone.
    if (source) m_table->ShowRows(builder.GetGroups(), builder.GetRows(), select);
    if (m_table->GetItemCount() > 0) {
        if (m_table->GetSelectedCount() == 0) {
            // If the requested channel was not selected, the first channel row is taken; a
            // negative result means there is none.
            const int first = m_table->FirstChannelRow();
            if (first >= 0) m_table->SelectItem(first);
        }
        // Fitting measures every cell: a keystroke that narrows the search
        // keeps the widths the wider set was given.
        if (!m_fittedSearch || search.rfind(*m_fittedSearch, 0) != 0) {
            // After a fit for "sp", typing "spe" keeps the widths because it starts with "sp".
            // Going back to "s" fits again, as does any search after m_fittedSearch was reset.
            m_table->GetColumns()->FitColumns();
            m_fittedSearch = search;
        }
    }
    m_table->SetRedraw(true);
    m_table->Invalidate();
    // Fired after the refill, so that listeners asking for the selected channel get the new one.
    SelectionChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CChannelDialog::CChannelPage::SetEditButton(IVxlPushButton* button)
{
    m_table->SetDefaultButton(button);
}

// Widths fitted to the previous source say nothing about this one, so they are forgotten before
// the refill.
int CChannelDialog::CChannelPage::OnSourceChanged(INT_PTR, INT_PTR, INT_PTR)
{
    m_fittedSearch.reset();
    Refresh(nullptr);
    return 0;
}

int CChannelDialog::CChannelPage::OnSearchChanged(INT_PTR, INT_PTR, INT_PTR)
{
    ShowSearch(nullptr, false);
    return 0;
}

// Only the text changes here; the list is rebuilt by OnSearchChanged, which handles the box's
// change event.
int CChannelDialog::CChannelPage::OnClear(INT_PTR, INT_PTR, INT_PTR)
{
    m_search->SetText(tstring());
    return 0;
}

int CChannelDialog::CChannelPage::OnRowDoubleClick(INT_PTR, INT_PTR, INT_PTR row)
{
    // A negative row means that the double click hit no row. A row without a channel has a null
    // datum, which EditChannel ignores.
    if (row < 0) return 0;
    EditChannel(reinterpret_cast<CChannel*>(m_table->GetItemData(static_cast<int>(row))));
    return 0;
}

// Passes the table's own change on as the page's event, so the dialog need not know the table.
int CChannelDialog::CChannelPage::OnRowChanged(INT_PTR, INT_PTR, INT_PTR)
{
    SelectionChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    return 0;
}
