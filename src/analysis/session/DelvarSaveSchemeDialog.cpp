/*
 * Asks under which name to save a colour scheme: a new one typed in, or an existing one to
 * overwrite. OnInitDialog fills the combo box through CSchemeComboBuilder, ValidateChanges checks
 * the choice, and ApplyChanges turns it into m_name and m_path; the dialog writes no file itself.
 * m_records and the combo box's item data belong together, as SelectedRecord uses the one to index
 * the other.
 */
#include "analysis/session/DelvarSaveSchemeDialog.h"

#include "AnalysisStrings.h"
#include "analysis/session/SafeNames.h"
#include "core/tpath.h"
#include "ui/controls/VxlGroupBox.h"

namespace {

constexpr int kFieldWidth = 200;

void Place(CVxlWindow* control, int x, int y)
{
    control->m_x.Assign(x);
    control->m_y.Assign(y);
}

void StretchField(CVxlWindow* field)
{
    field->m_alignX.Assign(3);
    field->m_defaultCX.Assign(kFieldWidth);
    field->m_stretchX.Assign(1);
}

} // namespace

// Both are emptied together, since the item data of old rows would index records that are gone.
void CDelvarSaveSchemeDialog::CSchemeComboBuilder::Begin()
{
    m_records.clear();
    m_combo->ResetContent();
}

void CDelvarSaveSchemeDialog::CSchemeComboBuilder::Add(const tstring& path, bool user)
{
    if (user ? !m_user : !m_supplied) return;
    const tstring name = NameOfFile(path);
    // The item carries the index of its record, taken before the push_back: the first gets 0, the
    // third 2. A row number would not do if the combo box sorts its items.
    m_combo->AddItem(name, reinterpret_cast<void*>(m_records.size()));
    m_records.push_back({name, path});
}

CDelvarSaveSchemeDialog::CDelvarSaveSchemeDialog()
    : m_newFile(new CVxlRadioButton), m_nameEdit(new CVxlEdit), m_existingFile(new CVxlRadioButton),
      m_existing(new CVxlComboBox)
{
    m_label.Assign(IDS_SAVE_SCHEME_CAPTION);
    auto* group = new CVxlGroupBox;
    group->m_alignX.Assign(3);
    group->m_alignY.Assign(3);
    group->m_stretchX.Assign(1);
    group->m_stretchY.Assign(1);
    group->m_label.Assign(IDS_SAVE_SCHEME_GROUP);
    Place(m_newFile, 0, 0);
    m_newFile->SetLabel(L"Create new file :");
    Place(m_nameEdit, 1, 0);
    StretchField(m_nameEdit);
    Place(m_existingFile, 0, 1);
    m_existingFile->SetLabel(L"Overwrite existing file :");
    Place(m_existing, 1, 1);
    StretchField(m_existing);
    for (CVxlRadioButton* choice : {m_newFile, m_existingFile})
        choice->ClickEvent.AppendHandler(MakeEventHandler(this, &CDelvarSaveSchemeDialog::OnChoiceClicked));
    group->AddChild(m_newFile);
    group->AddChild(m_nameEdit);
    group->AddChild(m_existingFile);
    group->AddChild(m_existing);
    GetRootPanel()->AddChild(group);
}

bool CDelvarSaveSchemeDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    CSchemeComboBuilder builder(m_records, m_existing, false, true);
    CUserPrefsManager::EnumerateSchemes(builder);
    // Only a match of the whole name counts. The dialog then starts on overwriting that scheme,
    // otherwise on a new file.
    const int preset = m_name.empty() ? CB_ERR
                                      : m_existing->FindStringExact(-1, m_name.c_str());
    const bool existing = preset != CB_ERR;
    m_newFile->SetCheck(!existing);
    m_existingFile->SetCheck(existing);
    if (existing) m_existing->SetCurSel(preset);
    UpdateControls();
    if (existing)
        m_existing->SetFocus();
    else
        m_nameEdit->SetFocus();
    // False keeps Windows from moving the focus set above.
    return false;
}

int CDelvarSaveSchemeDialog::OnChoiceClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateControls();
    return 0;
}

void CDelvarSaveSchemeDialog::UpdateControls()
{
    const bool existing = m_existingFile->GetCheck();
    m_nameEdit->EnableWindow(!existing);
    m_existing->EnableWindow(existing);
    // Choosing to overwrite with nothing selected takes the first scheme; a selection already made
    // is kept.
    if (existing && !SelectedRecord() && m_existing->GetItemCount() > 0) m_existing->SetCurSel(0);
}

// Goes from the selected row to its item data and from there to the record. Null means no
// selection or an index outside m_records.
const CDelvarSaveSchemeDialog::SchemeRecord* CDelvarSaveSchemeDialog::SelectedRecord() const
{
    const auto selected = m_existing->GetCurSel();
    if (selected == CB_ERR) return nullptr;
    const auto index = static_cast<size_t>(m_existing->GetItemData(selected));
    return index < m_records.size() ? &m_records[index] : nullptr;
}

int CDelvarSaveSchemeDialog::Warn(unsigned textId, UINT buttons)
{
    return Warn(LoadResourceString(textId), buttons);
}

int CDelvarSaveSchemeDialog::Warn(const tstring& text, UINT buttons)
{
    return ::MessageBoxW(m_hWnd, text.c_str(), LoadResourceString(IDS_SAVE_SCHEME_CAPTION).c_str(),
                         buttons | MB_ICONWARNING);
}

// Checks the input but stores nothing; that is left to ApplyChanges. A new name is tested for
// being empty, then for being safe, and only then made into a path.
bool CDelvarSaveSchemeDialog::ValidateChanges()
{
    if (!CVxlOkCancelDialog::ValidateChanges()) return false;
    if (m_newFile->GetCheck()) {
        const tstring name = m_nameEdit->GetText();
        if (name.empty()) {
            Warn(IDS_SCHEME_NAME_MISSING, MB_OK);
            return false;
        }
        // The name becomes the file's name in the user's scheme folder.
        if (!IsSafeFileName(name)) {
            Warn(FormatResourceString(IDS_SCHEME_NAME_UNSAFE, name.c_str()), MB_OK);
            return false;
        }
        const tpath existing(CUserPrefsManager::GetUserSchemePath(name));
        // A free name passes, and so does one taken by a folder. Only an existing file brings up
        // the question, and any answer but Yes fails the check.
        return !existing.Exists() || existing.IsFolder() || Warn(IDS_SCHEME_FILE_EXISTS, MB_YESNO) == IDYES;
    }
    // No overwrite question is asked here, as the choice itself says so.
    if (SelectedRecord()) return true;
    Warn(IDS_SCHEME_FILE_NOT_CHOSEN, MB_OK);
    return false;
}

void CDelvarSaveSchemeDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    if (m_newFile->GetCheck()) {
        m_name = m_nameEdit->GetText();
        m_path = CUserPrefsManager::GetUserSchemePath(m_name);
        return;
    }
    // Without a selected record the previous name and path stay.
    if (const SchemeRecord* record = SelectedRecord()) {
        m_name = record->name;
        m_path = record->path;
    }
}
