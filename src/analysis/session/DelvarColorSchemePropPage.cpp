/*
 * Lets the user edit, choose and save the session's colour scheme on a page with three panels:
 * component, channel and range-key colours. OnInitPage gives the panels the session's schemes, the
 * panels hold the edits, and ApplyToSession passes them on and has the preferences written. m_name
 * and m_user say which scheme the page shows; an empty name is the built-in default.
 * LoadReferenceSchemes has to follow a change of these two, so that the panels' references match
 * the named scheme.
 */
#include "analysis/session/DelvarColorSchemePropPage.h"

#include "AnalysisStrings.h"
#include "analysis/session/DelvarSaveSchemeDialog.h"
#include "analysis/session/DelvarSelectSchemeDialog.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/SafeNames.h"
#include "analysis/session/UserPrefsManager.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/ChannelColorSchemeCtrl.h"
#include "display/editors/ComponentColorSchemeCtrl.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "display/editors/RangeKeyColorSchemeCtrl.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlGroupBox.h"

namespace {

template <class T>
T* Control(CVxlPagedDialogLayoutPage& page, const char* name)
{
    return LayoutControl<T>(page.FindControl(name), &page);
}

template <class T>
T* SchemeOf(CColorScheme* scheme)
{
    return dynamic_cast<T*>(scheme);
}

} // namespace

// The base class is constructed before the members, which lets the initialisers call FindControl
// on it. The three panels are used without a null test from here on, so the layout has to hold
// them under these names.
CDelvarColorSchemePropPage::CDelvarColorSchemePropPage(CDelvarSession* session)
    : CVxlPagedDialogLayoutPage(L"delvarcolschemeprops.ui"), m_session(session),
      m_colors(Control<CVxlGroupBox>(*this, "ColorsGroupBox")),
      m_component(Control<CComponentColorSchemeCtrl>(*this, "ComponentColorCtrl")),
      m_channel(Control<CChannelColorSchemeCtrl>(*this, "ChannelColorCtrl")),
      m_rangeKey(Control<CRangeKeyColorSchemeCtrl>(*this, "RangeKeyColorCtrl"))
{
    m_label.Assign(IDS_COLOURS_PAGE);
    WhenClicked(Control<CVxlButton>(*this, "SelectSchemeBut"), this, &CDelvarColorSchemePropPage::SelectScheme);
    WhenClicked(Control<CVxlButton>(*this, "SaveSchemeBut"), this, &CDelvarColorSchemePropPage::OnSaveClicked);
    WhenClicked(Control<CVxlButton>(*this, "ApplyBut"), this, &CDelvarColorSchemePropPage::OnApply);
    for (CColorSchemePanel* panel : std::initializer_list<CColorSchemePanel*>{m_component, m_channel, m_rangeKey})
        panel->ChangedEvent.AppendHandler(MakeAction(this, &CDelvarColorSchemePropPage::OnPanelChanged));
}

void CDelvarColorSchemePropPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_name = m_session->GetColorSchemeName();
    // The default scheme has no name and does not count as the user's own.
    m_user = !m_name.empty() && m_session->IsUserColorScheme();
    IVxlWindow* focus = nullptr;
    // Pairs each panel with its scheme and the row to preselect. A negative row means no preset;
    // of several presets the first in this order gets the focus, so with rows -1, 3 and 0 it is
    // the channel panel.
    const struct {
        CColorSchemePanel* panel;
        CColorScheme* scheme;
        int row;
    } panels[] = {{m_component, m_session->GetComponentColorScheme(), m_componentRow},
                  {m_channel, m_session->GetIndexedColorScheme(0), m_channelRow},
                  {m_rangeKey, m_session->GetIndexedColorScheme(1), m_rangeKeyRow}};
    for (const auto& shown : panels) {
        shown.panel->SetColorScheme(shown.scheme);
        if (shown.row < 0) continue;
        shown.panel->SetSelectedRow(shown.row);
        if (!focus) focus = shown.panel;
    }
    LoadReferenceSchemes();
    UpdateSchemeTitle();
    // A preset row is the one under the keyboard.
    SetFocusChild(focus);
}

// Besides applying the colours, keeps the selected rows in the members from which OnInitPage
// presets them.
void CDelvarColorSchemePropPage::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    ApplyToSession();
    m_componentRow = m_component->GetSelectedRow();
    m_channelRow = m_channel->GetSelectedRow();
    m_rangeKeyRow = m_rangeKey->GetSelectedRow();
}

// The name goes in first, then the panels' colours, and the preferences are written last so that
// they take in both. An empty name uses the plain setter, whatever m_user says.
void CDelvarColorSchemePropPage::ApplyToSession()
{
    if (m_name.empty() || !m_user)
        m_session->SetColorSchemeName(m_name);
    else
        m_session->SetUserColorSchemeName(m_name);
    m_component->ApplyChanges();
    m_channel->ApplyChanges();
    m_rangeKey->ApplyChanges();
    // Without a preferences folder there is nowhere to keep them.
    const tstring path = CUserPrefsManager::GetUserPrefsPath();
    if (!m_session->WriteUserPrefs() && !path.empty()) Warn(FormatResourceString(IDS_COLOURS_NOT_SAVED, path.c_str()));
}

bool CDelvarColorSchemePropPage::IsModified() const
{
    return m_component->IsModified() || m_channel->IsModified() || m_rangeKey->IsModified();
}

void CDelvarColorSchemePropPage::UpdateSchemeTitle()
{
    // The default's name is for display only; m_name stays empty, as the other methods recognise
    // the default by that.
    const tstring name = m_name.empty() ? LoadResourceString(IDS_SCHEME_DEFAULT_NAME) : m_name;
    m_colors->SetLabel(
        FormatResourceString(IsModified() ? IDS_CURRENT_SCHEME_MODIFIED : IDS_CURRENT_SCHEME, name.c_str()).c_str());
}

// Fills the reference schemes with the colours of the named scheme: the built-in ones for an empty
// name, otherwise those of the user's or the supplied file. If the name is unsafe or the file does
// not load, the references are discarded rather than kept without the colours they stand for.
void CDelvarColorSchemePropPage::LoadReferenceSchemes()
{
    auto* component = SchemeOf<CComponentColorScheme>(m_component->SaveReferenceScheme());
    auto* channel = SchemeOf<CChannelColorScheme>(m_channel->SaveReferenceScheme());
    auto* rangeKey = SchemeOf<CRangeKeyColorScheme>(m_rangeKey->SaveReferenceScheme());
    if (m_name.empty()) {
        if (component) AddDefaultComponentColors(*component);
        if (channel) SetDefaultChannelColors(*channel);
        if (rangeKey) SetDefaultRangeKeyColors(*rangeKey);
        return;
    }
    // A name from a preferences file that no file may carry names no file.
    const bool loaded =
        IsSafeFileName(m_name) &&
        CUserPrefsManager::LoadSchemeFile(m_user ? CUserPrefsManager::GetUserSchemePath(m_name)
                                                 : CUserPrefsManager::GetSuppliedSchemePath(m_name),
                                          component, channel, rangeKey);
    if (loaded) return;
    m_component->DiscardReferenceScheme();
    m_channel->DiscardReferenceScheme();
    m_rangeKey->DiscardReferenceScheme();
}

void CDelvarColorSchemePropPage::SelectScheme()
{
    // The scheme folders come from the preferences.
    if (!PrefsManager()) return;
    // Yes goes on only if the save succeeded, No gives up the edits, and Cancel stops. A cancelled
    // or failed save stops too, so the edits are not overwritten by the scheme picked next.
    if (IsModified()) {
        const tstring name = m_name.empty() ? LoadResourceString(IDS_SCHEME_DEFAULT_NAME) : m_name;
        const int answer =
            ::MessageBoxW(GetHwnd(), FormatResourceString(IDS_SCHEME_MODIFIED_WARNING, name.c_str()).c_str(), GetLabel(),
                          MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL) return;
        if (answer == IDYES && !SaveSchemeAs()) return;
    }
    CDelvarSelectSchemeDialog dialog;
    dialog.SetScheme(m_name, m_user);
    if (dialog.DoModalFor(this) != CVxlBaseDialog::kEndedByOK) return;
    m_name = dialog.GetName();
    m_user = dialog.IsUserScheme();
    // The chosen colours go into the panels' edited schemes; the session is told the new scheme
    // name only in ApplyToSession.
    auto* component = SchemeOf<CComponentColorScheme>(m_component->GetEditedScheme());
    auto* channel = SchemeOf<CChannelColorScheme>(m_channel->GetEditedScheme());
    auto* rangeKey = SchemeOf<CRangeKeyColorScheme>(m_rangeKey->GetEditedScheme());
    if (m_name.empty()) {
        if (component) AddDefaultComponentColors(*component);
        if (channel) SetDefaultChannelColors(*channel);
        if (rangeKey) SetDefaultRangeKeyColors(*rangeKey);
    } else if (!dialog.GetPath().empty()) {
        CUserPrefsManager::LoadSchemeFile(dialog.GetPath(), component, channel, rangeKey);
    }
    LoadReferenceSchemes();
    UpdateSchemeTitle();
}

// Returns true only when the file was written, which SelectScheme relies on before it replaces the
// edits. A name is proposed just for a scheme of the user's own.
bool CDelvarColorSchemePropPage::SaveSchemeAs()
{
    CDelvarSaveSchemeDialog dialog;
    if (m_user) dialog.SetName(m_name);
    if (dialog.DoModalFor(this) != CVxlBaseDialog::kEndedByOK || dialog.GetPath().empty()) return false;
    // The folder may not exist before the first scheme is saved.
    tpath(CUserPrefsManager::GetUserSchemesFolder()).CreateFolderChain();
    const bool saved = CUserPrefsManager::SaveSchemeFile(
        dialog.GetPath(), SchemeOf<CComponentColorScheme>(m_component->GetEditedScheme()),
        SchemeOf<CChannelColorScheme>(m_channel->GetEditedScheme()),
        SchemeOf<CRangeKeyColorScheme>(m_rangeKey->GetEditedScheme()));
    // The page names the scheme only once its file exists.
    if (!saved) {
        Warn(FormatResourceString(IDS_SCHEME_NOT_SAVED, dialog.GetPath().c_str()));
        return false;
    }
    m_name = dialog.GetName();
    m_user = true;
    // Takes the references from the scheme just saved, now that m_name and m_user point to it.
    LoadReferenceSchemes();
    UpdateSchemeTitle();
    return true;
}

void CDelvarColorSchemePropPage::Warn(const tstring& text)
{
    ::MessageBoxW(GetHwnd(), text.c_str(), GetLabel(), MB_OK | MB_ICONWARNING);
}

void CDelvarColorSchemePropPage::OnPanelChanged()
{
    UpdateSchemeTitle();
}

// Applies the colours but, unlike ApplyChanges, leaves the stored rows as they were.
void CDelvarColorSchemePropPage::OnApply()
{
    ApplyToSession();
}
