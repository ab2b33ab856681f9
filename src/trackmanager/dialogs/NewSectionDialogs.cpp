/*
 * Runs two modal prompts: one collects the names and start distances of a section category that
 * divides the lap in two, the other a section type name. Each fills its boxes in OnInitDialog,
 * turns down bad input in ValidateChanges with a message, and takes the result over in
 * ApplyChanges. The category prompt adds the finished category to the track itself, while the type
 * prompt only hands a name back to its caller. Distances are kept in metres and converted at the
 * boxes. ApplyChanges reads the boxes again, so it relies on ValidateChanges having passed.
 */
#include "trackmanager/dialogs/NewSectionDialogs.h"

#include <algorithm>

#include "TrackManagerStrings.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlStatic.h"
#include "platform/controls/Edit.h"

void RefuseInBox(HWND owner, const tstring& caption, const tstring& message, HWND box)
{
    ::MessageBoxW(owner, message.c_str(), caption.c_str(), MB_ICONEXCLAMATION | MB_OK);
    // Selected after the modal message has closed, so the next typing replaces the refused text.
    if (box) platform::Edit(box).SetSel(0, -1, true);
}

CNewSectionCatDlg::CNewSectionCatDlg(CTrack* track, IUnit* unit, int decimalPlaces)
    : CVxlLayoutDialog(L"vivizovictrls_newsectcat.ui"), m_track(track), m_unit(unit), m_places(decimalPlaces)
{
    SetLabel(LoadResourceString(IDS_NEWCAT_TITLE).c_str());
    // The cast yields null when the layout lacks the control or has another type under that name,
    // which is why the members are tested before use.
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_catName, "CatNameEdit");
    find(m_sect1Name, "Sect1NameEdit");
    find(m_sect2Name, "Sect2NameEdit");
    find(m_sect1Dist, "Sect1DistEdit");
    find(m_sect2Dist, "Sect2DistEdit");
    for (CVxlFloatSpinEdit* edit : {m_sect1Dist, m_sect2Dist}) {
        if (!edit) continue;
        edit->KillFocusEvent.AppendHandler(MakeEventHandler(this, &CNewSectionCatDlg::OnDistanceLeft));
        edit->SpinEvent.AppendHandler(MakeEventHandler(this, &CNewSectionCatDlg::OnDistanceLeft));
    }
    for (const char* name : {"Sect1DistUnitLabel", "Sect2DistUnitLabel"}) {
        if (auto* label = dynamic_cast<CVxlStatic*>(FindControl(name))) label->SetLabel(m_unit.Text().c_str());
    }
}

void CNewSectionCatDlg::SetFirstSection(const tstring& name, float start)
{
    m_names[0] = name;
    m_starts[0] = start;
}

void CNewSectionCatDlg::SetSecondSection(const tstring& name, float start)
{
    m_names[1] = name;
    m_starts[1] = start;
}

bool CNewSectionCatDlg::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    const float length = m_track ? m_track->GetLength() : 0.0f;
    if (m_catName) m_catName->SetText(m_categoryName);
    CVxlEdit* names[] = {m_sect1Name, m_sect2Name};
    CVxlFloatSpinEdit* distances[] = {m_sect1Dist, m_sect2Dist};
    for (int i = 0; i < 2; ++i) {
        if (names[i]) names[i]->SetText(m_names[i]);
        if (!distances[i]) continue;
        distances[i]->SetDecimalPlaces(m_places);
        // The range is set before the value and in the same display unit, so the start is entered
        // against the limits of this lap.
        distances[i]->SetRange(0.0f, m_unit.ToDisplay(length));
        distances[i]->SetValue(m_unit.ToDisplay(m_starts[i]));
    }
    if (m_catName && m_catName->GetHwnd()) {
        m_catName->SetSel(0, -1, true);
        FocusControl(m_catName->GetHwnd());
    }
    return false;
}

// An unreadable or missing box counts as 0 because shown keeps its preset value. Without a track
// the length is 0, so the result is 0 as well.
float CNewSectionCatDlg::MetresOf(CVxlFloatSpinEdit* edit) const
{
    const float length = m_track ? m_track->GetLength() : 0.0f;
    float shown = 0.0f;
    ReadFloatBox(edit, shown);
    return std::clamp(m_unit.ToMetres(shown), 0.0f, length);
}

int CNewSectionCatDlg::OnDistanceLeft(INT_PTR sender, INT_PTR, INT_PTR)
{
    // A value outside the lap is replaced by the nearer end.
    auto* edit = reinterpret_cast<CVxlFloatSpinEdit*>(sender);
    if (edit != m_sect1Dist && edit != m_sect2Dist) return 0;
    const float metres = MetresOf(edit);
    float shown = 0.0f;
    // Both sides come from the same conversion, so they differ only if clamping changed the value.
    // On a 5000 m lap an entry of 6000 m gives 5000 and is rewritten; 1200 m is left as typed.
    if (!ReadFloatBox(edit, shown) || m_unit.ToMetres(shown) != metres) edit->SetValue(m_unit.ToDisplay(metres));
    return 0;
}

bool CNewSectionCatDlg::Refuse(unsigned int message, CVxlEdit* edit, const tstring& text)
{
    RefuseInBox(m_hWnd, GetLabel(), text.empty() ? LoadResourceString(message) : text, edit ? edit->GetHwnd() : nullptr);
    if (edit && edit->GetHwnd()) FocusControl(edit->GetHwnd());
    return false;
}

// Stops at the first failure, so one message appears at a time. The names are checked before the
// distances.
bool CNewSectionCatDlg::ValidateChanges()
{
    const tstring category = m_catName ? m_catName->GetText() : tstring();
    if (unsigned int message = CheckNameText(category, IDS_NEWCAT_EMPTY, IDS_NEWCAT_COLON)) return Refuse(message, m_catName);
    if (m_track && m_track->FindSectionCategory(category)) return Refuse(IDS_NEWCAT_EXISTS, m_catName);
    const tstring first = m_sect1Name ? m_sect1Name->GetText() : tstring();
    if (unsigned int message = CheckNameText(first, IDS_SECTION_EMPTY, IDS_SECTION_COLON)) return Refuse(message, m_sect1Name);
    const tstring second = m_sect2Name ? m_sect2Name->GetText() : tstring();
    if (unsigned int message = CheckNameText(second, IDS_SECTION_EMPTY, IDS_SECTION_COLON)) return Refuse(message, m_sect2Name);
    if (first == second) return Refuse(IDS_NEWCAT_SAME_NAMES, m_sect1Name);
    const float start1 = MetresOf(m_sect1Dist), start2 = MetresOf(m_sect2Dist);
    if (start1 > start2) return Refuse(IDS_NEWCAT_ORDER, m_sect1Dist);
    const float length = m_track ? m_track->GetLength() : 0.0f;
    // The second section runs from start2 over the start line to start1. On a 1000 m lap with
    // starts 100 and 950 the lengths are 850 and 100 + 1000 - 950 = 150. Equal starts pass the
    // order test above and are caught here.
    if (start2 - start1 < kMinSectionLength || start1 + length - start2 < kMinSectionLength)
        return Refuse(IDS_NEWCAT_TOO_SHORT, m_sect1Dist, m_unit.Format(IDS_NEWCAT_TOO_SHORT, m_places, kMinSectionLength));
    return true;
}

void CNewSectionCatDlg::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (!m_track) return;
    auto category = std::make_unique<CTrackSectionCat>(m_catName->GetText());
    CTrackMarker* markers[2] = {};
    const float starts[2] = {MetresOf(m_sect1Dist), MetresOf(m_sect2Dist)};
    category->BeginUpdate();
    for (int i = 0; i < 2; ++i) {
        tstring name;
        // Asked for after the previous marker has been added, so that the second name can differ
        // from the first.
        category->MakeUniqueMarkerName(name);
        markers[i] = category->AddMarker(std::make_unique<CTrackMarker>(name, starts[i]));
    }
    // Both sections share the same two markers in opposite order, so they cover the whole lap
    // without a gap, and moving one marker changes both.
    category->AddSection(std::make_unique<CTrackSection>(m_sect1Name->GetText(), markers[0], markers[1]));
    category->AddSection(std::make_unique<CTrackSection>(m_sect2Name->GetText(), markers[1], markers[0]));
    category->EndUpdate();
    // The track owns the category from here on; m_category is set only if the track took it.
    if (CTrackSectionCat* added = m_track->AddSectionCategory(std::move(category))) m_category = added;
}

CNewSectionTypeDlg::CNewSectionTypeDlg(CTrackSectionCat* category)
    : CVxlLayoutDialog(L"vivizovictrls_newsecttype.ui"), m_category(category)
{
    SetLabel(LoadResourceString(IDS_NEWTYPE_TITLE).c_str());
    m_edit = dynamic_cast<CVxlEdit*>(FindControl("TypeEdit"));
}

bool CNewSectionTypeDlg::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_edit && m_edit->GetHwnd()) {
        m_edit->SetText(m_name);
        m_edit->SetSel(0, -1, true);
        FocusControl(m_edit->GetHwnd());
    }
    return false;
}

bool CNewSectionTypeDlg::ValidateChanges()
{
    const tstring name = m_edit ? m_edit->GetText() : tstring();
    unsigned int message = CheckNameText(name, IDS_NEWTYPE_EMPTY, IDS_NEWTYPE_COLON);
    // The duplicate test runs only on a name that passed the text checks, and is skipped without a
    // category.
    if (!message && m_category && m_category->HasSectionType(name)) message = IDS_NEWTYPE_EXISTS;
    if (!message) return true;
    RefuseInBox(m_hWnd, GetLabel(), LoadResourceString(message), m_edit ? m_edit->GetHwnd() : nullptr);
    if (m_edit && m_edit->GetHwnd()) FocusControl(m_edit->GetHwnd());
    return false;
}

void CNewSectionTypeDlg::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // The name changes only here, so until then GetTypeName gives the suggested one.
    if (m_edit) m_name = m_edit->GetText();
}
