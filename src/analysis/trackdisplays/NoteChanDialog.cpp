/*
 * Edits a note channel through a working copy, so that the original stays as it is until
 * ApplyChanges. OnInitDialog makes the copy, fills the controls from it and only then connects the
 * handlers. A handler writes the user's choice into the copy and, where other controls depend on
 * it, refills them and calls UpdateControls, which decides what is enabled. The rows of the extra
 * channel list must keep the copy's order, since a row's index is used to find its channel.
 */
#include "analysis/trackdisplays/NoteChanDialog.h"

#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "channels/controls/ChannelEditText.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "tracks/TrackSections.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr UINT kIdsTitle = 11240;
constexpr UINT kIdsChannelColumn = 11242;
constexpr UINT kIdsSectionFormula = 11248;
constexpr UINT kIdsUnavailable = 26;
constexpr UINT kIdsNotAvailable = 27;
constexpr UINT kChannelBitmap = 6013;

template <class T>
T* Find(CNoteChanDialog* dialog, const char* name)
{
    return LayoutControl<T>(dialog->FindControl(name), dialog->GetContentPanel());
}

} // namespace

tstring NoteFormulaText(const CNoteFormulaInfo& row)
{
    const tstring text = LoadResourceString(row.textId);
    return row.perSection ? FormatResourceString(kIdsSectionFormula, text.c_str()) : text;
}

tstring UnavailableName(const std::string& name)
{
    return FromUtf8(name) + L" " + LoadResourceString(kIdsUnavailable);
}

// The channel is copied only in OnInitDialog and written back in ApplyChanges, so it must outlive
// the dialog. Members are built in the order the class declares them, so m_extraList has to be
// declared ahead of m_extraRows, which is given it. m_notAvailable carries its leading blank so
// that OnTypeChosen can cut off exactly what FillSectionTypes added.
CNoteChanDialog::CNoteChanDialog(CTrackRptNoteChan* channel, CTrackSectionCat* category)
    : CVxlLayoutDialog(L"trackrptprops_notedlg.ui"), m_channel(channel), m_category(category),
      m_notAvailable(L" " + LoadResourceString(kIdsNotAvailable)),
      m_channelEdit(Find<CChannelEditText>(this, "ChanEdit")), m_formulaLabel(Find<CVxlStatic>(this, "FormulaLabel")),
      m_formula(Find<CVxlComboBox>(this, "FormulaCombo")), m_typeCheck(Find<CVxlCheckBox>(this, "SectionTypeChk")),
      m_typeLabel(Find<CVxlStatic>(this, "SectionTypeLabel")), m_typeCombo(Find<CVxlComboBox>(this, "SectionTypeCombo")),
      m_extraLabel(Find<CVxlStatic>(this, "ChansListLabel")), m_extraList(Find<CVxlListView>(this, "ChansList")),
      m_extraRows(m_extraList), m_add(Find<CVxlButton>(this, "AddButton")),
      m_remove(Find<CVxlButton>(this, "RemoveButton")), m_removeAll(Find<CVxlButton>(this, "RemoveAllButton")),
      m_edit(Find<CVxlButton>(this, "EditButton"))
{
    m_label.Assign(kIdsTitle);
    m_extraList->m_showColumns.Assign(true);
    m_extraList->AddImage(kChannelBitmap, CVxlCustomListView::kSmallImages);
    m_extraList->GetColumns()->AddColumn(
        std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsChannelColumn), CVxlListViewColumn::kFitHeader, 0));
    m_extraList->SetDefaultButton(m_edit);
    m_extraList->SetDeleteButton(m_remove);
}

CNoteChanDialog::~CNoteChanDialog()
{
    m_extraRows.Clear();
}

bool CNoteChanDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    m_copy = std::make_unique<CTrackRptNoteChan>(m_channel->GetOwner());
    m_copy->CopyFrom(*m_channel);
    // A channel the copy cannot find is shown by its name instead, with the owner's profile to go
    // by, so that opening the dialog does not lose it.
    if (CChannel* channel = m_copy->GetChannel()) {
        m_channelEdit->SetChannel(channel);
    } else {
        CTrackReportCtrl* owner = m_copy->GetOwner();
        m_channelEdit->SetChannelProfile(owner ? owner->GetChannelProfile() : nullptr);
        m_channelEdit->SetChannelName(CQualifiedName(m_copy->GetChannelName().c_str()));
    }
    // Each item carries the address of its table row, which other methods read back, so the table
    // has to outlive the combo box. The cast only satisfies the item's pointer type; the row is
    // read back as const.
    for (const CNoteFormulaInfo& row : GetNoteFormulaTable())
        m_formula->AddItem(NoteFormulaText(row), const_cast<CNoteFormulaInfo*>(&row));
    if (m_copy->GetFormula()) m_formula->SelectItemData(m_copy->GetFormula());
    FillSectionTypes();
    FillExtraChannels();
    UpdateControls();
    // Connected last, so that filling the controls above cannot run the handlers and write
    // half-set values into the copy.
    m_channelEdit->ChangedEvent.AppendHandler(MakeAction(this, &CNoteChanDialog::OnChannelChanged));
    m_formula->SelChangeEvent.AppendHandler(MakeAction(this, &CNoteChanDialog::OnFormulaChosen));
    WhenClicked(m_typeCheck, this, &CNoteChanDialog::OnTypeChecked);
    m_typeCombo->SelChangeEvent.AppendHandler(MakeAction(this, &CNoteChanDialog::OnTypeChosen));
    WhenClicked(m_add, this, &CNoteChanDialog::AddExtraChannel);
    WhenClicked(m_remove, this, &CNoteChanDialog::RemoveExtraChannel);
    WhenClicked(m_removeAll, this, &CNoteChanDialog::RemoveAllExtraChannels);
    WhenClicked(m_edit, this, &CNoteChanDialog::EditExtraChannel);
    m_extraList->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CNoteChanDialog::OnExtraChanged));
    m_extraList->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CNoteChanDialog::OnExtraDoubleClick));
    return false;
}

void CNoteChanDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // The copy exists only once OnInitDialog has run; before that there is nothing to apply.
    if (m_copy) m_channel->CopyFrom(*m_copy);
}

bool CNoteChanDialog::HasName() const
{
    return m_channelEdit->GetChannelName().IsValid();
}

// Shows the copy's section type without changing it. A formula that is not per section empties the
// combo box and clears the tick, but this method leaves the type in the copy.
void CNoteChanDialog::FillSectionTypes()
{
    m_typeCombo->ResetContent();
    const CNoteFormulaInfo* formula = m_copy->GetFormula();
    if (!formula || !formula->perSection) {
        m_typeCheck->SetCheck(false);
        return;
    }
    const tstring& type = m_copy->GetSectionType();
    int matched = -1;
    if (m_category) {
        for (const tstring& offered : m_category->GetSectionTypes()) {
            // Offered types carry a pointer and the one added below carries null; OnTypeChosen
            // tells them apart by that.
            const int index = m_typeCombo->AddItem(offered, const_cast<tstring*>(&offered));
            if (offered == type) matched = index;
        }
    }
    m_typeCheck->SetCheck(!type.empty());
    if (type.empty()) return;
    // A type the category does not offer stays, marked as not available.
    if (matched < 0) matched = m_typeCombo->AddItem(type + m_notAvailable, nullptr);
    m_typeCombo->SetCurSel(matched);
}

// Rebuilds the rows in the copy's order and keeps the selection by position. With three rows and
// the last one (2) removed, two remain and min(2, 1) selects row 1. Without an earlier selection
// the first row is asked for.
void CNoteChanDialog::FillExtraChannels()
{
    const int selected = m_extraRows.GetSelectedIndex();
    m_extraRows.Clear();
    const std::vector<std::string>& names = m_copy->GetExtraChannels();
    for (size_t i = 0; i < names.size(); ++i) {
        CChannel* channel = m_copy->GetExtraChannel(names[i]);
        const tstring text = channel ? channel->GetTitle(false) : UnavailableName(names[i]);
        m_extraRows.Add(std::make_unique<CVxlListViewItem>(text, 0, reinterpret_cast<void*>(i), false));
    }
    m_extraRows.Show();
    const int count = m_extraRows.GetCount();
    m_extraRows.Select(selected < 0 ? 0 : std::min(selected, count - 1));
}

void CNoteChanDialog::UpdateControls()
{
    const bool named = HasName();
    const CNoteFormulaInfo* formula = static_cast<const CNoteFormulaInfo*>(m_formula->GetSelectedData());
    m_formulaLabel->SetEnabled(named);
    m_formula->SetEnabled(named);
    const bool perSection = formula && formula->perSection;
    m_typeCheck->SetEnabled(perSection);
    const bool typed = named && perSection && m_typeCheck->GetCheck();
    m_typeLabel->SetEnabled(typed);
    m_typeCombo->SetEnabled(typed);
    const bool extras = named && formula && formula->hasPosition;
    m_extraLabel->SetEnabled(extras);
    m_extraList->SetEnabled(extras);
    m_add->SetEnabled(extras);
    const int count = static_cast<int>(m_copy->GetExtraChannelCount());
    // The count comes from the copy and the selection from the list. The two may differ while the
    // rows are being rebuilt, so the index is checked against the count before Remove and Edit are
    // enabled.
    const int selected = m_extraRows.GetSelectedIndex();
    m_remove->SetEnabled(extras && count > 0 && selected >= 0 && selected < count);
    m_edit->SetEnabled(extras && count > 0 && selected >= 0 && selected < count);
    m_removeAll->SetEnabled(extras && count > 0);
}

void CNoteChanDialog::OnChannelChanged()
{
    std::string name;
    if (HasName()) name = m_channelEdit->GetChannelName().GetNameA();
    m_copy->SetChannelName(name);
    FillExtraChannels();
    UpdateControls();
}

void CNoteChanDialog::OnFormulaChosen()
{
    auto* row = static_cast<const CNoteFormulaInfo*>(m_formula->GetSelectedData());
    if (!row) return;
    // The formula goes into the copy first, because FillSectionTypes reads from there whether it
    // is per section.
    m_copy->SetFormulaEntry(row);
    FillSectionTypes();
    UpdateControls();
}

void CNoteChanDialog::OnTypeChecked()
{
    if (!m_typeCheck->GetCheck()) {
        m_copy->SetSectionType(tstring());
        m_typeCombo->SetCurSel(0);
    }
    UpdateControls();
}

void CNoteChanDialog::OnTypeChosen()
{
    tstring text;
    if (!m_typeCheck->GetCheck() || !m_typeCombo->GetSelectedText(text)) return;
    // Only an item without data has the marker added, so an offered type that happens to end in
    // the same text is kept whole. The length is tested first, since the unsigned subtraction
    // would wrap round for a shorter text. With a marker of 16 characters, a text of 23 is cut
    // back to 7.
    if (!m_typeCombo->GetSelectedData() && text.size() >= m_notAvailable.size() &&
        text.compare(text.size() - m_notAvailable.size(), m_notAvailable.size(), m_notAvailable) == 0)
        text.resize(text.size() - m_notAvailable.size());
    m_copy->SetSectionType(text);
}

void CNoteChanDialog::AddExtraChannel()
{
    CChannelSelectDialog dialog(false);
    CTrackReportCtrl* owner = m_copy->GetOwner();
    dialog.SetChannelProfile(owner ? owner->GetChannelProfile() : nullptr);
    if (dialog.DoModal(GetHwnd()) != IDOK) return;
    CChannel* channel = dialog.GetSelectedChannel();
    if (!channel || !m_copy->AddExtraChannel(channel->GetId().GetNameA())) return;
    FillExtraChannels();
    UpdateControls();
}

void CNoteChanDialog::RemoveExtraChannel()
{
    const int selected = m_extraRows.GetSelectedIndex();
    if (selected < 0 || !m_copy->RemoveExtraChannel(static_cast<size_t>(selected))) return;
    FillExtraChannels();
    UpdateControls();
}

void CNoteChanDialog::RemoveAllExtraChannels()
{
    if (m_copy->GetExtraChannels().empty()) return;
    m_copy->RemoveAllExtraChannels();
    FillExtraChannels();
    UpdateControls();
}

void CNoteChanDialog::EditExtraChannel()
{
    const int selected = m_extraRows.GetSelectedIndex();
    const std::vector<std::string>& names = m_copy->GetExtraChannels();
    if (selected < 0 || selected >= static_cast<int>(names.size())) return;
    CChannel* channel = m_copy->GetExtraChannel(names[static_cast<size_t>(selected)]);
    // A channel that cannot be found has nothing to edit. The descriptor belongs to the channel
    // and not to the note, so m_copy is not written here; the rows are refilled because the title
    // may have changed.
    if (channel) channel->EditDescriptor(GetHwnd());
    FillExtraChannels();
    UpdateControls();
}

// Moving the selection changes nothing in the copy, but whether Remove and Edit are enabled
// depends on it.
int CNoteChanDialog::OnExtraChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateControls();
    return 0;
}

int CNoteChanDialog::OnExtraDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    EditExtraChannel();
    return 0;
}
