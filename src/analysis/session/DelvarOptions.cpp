/*
 * Builds an options page in code and moves four settings between its check boxes and the session.
 * The constructor makes the boxes, OnInitPage reads the current values into them, and ApplyChanges
 * writes them back. The fastest-lap setting lives in the profile's data-select control, so its box
 * is enabled only when SelectsFastest finds that control.
 */
#include "analysis/session/DelvarOptions.h"

#include "AnalysisStrings.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/session/DelvarSession.h"
#include "core/prefs/PrefAccess.h"
#include "ui/controls/VxlGroupBox.h"

namespace {

CVxlGroupBox* OptionGroup(int y, const wchar_t* label)
{
    auto* group = new CVxlGroupBox;
    group->m_y.Assign(y);
    group->m_alignX.Assign(3);
    group->m_alignY.Assign(3);
    group->m_stretchX.Assign(1);
    group->SetLabel(label);
    return group;
}

CVxlCheckBox* AddCheckBox(CVxlGroupBox* group, int y, const wchar_t* label)
{
    auto* box = new CVxlCheckBox;
    box->m_x.Assign(0);
    box->m_y.Assign(y);
    box->SetLabel(label);
    group->AddChild(box);
    return box;
}

} // namespace

CDelvarOptions::CDelvarOptions(CDelvarSession* session) : m_session(session)
{
    m_label.Assign(IDS_ANALYSIS_OPTIONS_PAGE);
    CVxlGroupBox* data = OptionGroup(0, L"Data Options");
    m_openOnUnload = AddCheckBox(data, 0, L"Load data after device &unload");
    m_selectFastest = AddCheckBox(data, 1, L"Select &fastest on load");
    CVxlGroupBox* scales = OptionGroup(1, L"Auto Scale Options");
    m_includeUntrusted = AddCheckBox(scales, 0, L"&Include untrusted data when calculating auto scales");
    m_includeOverlays = AddCheckBox(scales, 2, L"&Include overlay data when calculating auto scales");
    AddChild(data);
    AddChild(scales);
}

// Returns the control itself, not a yes or no: null without a profile, without the select-fastest
// flag, or without a data-select control.
IDataSelectTool* CDelvarOptions::SelectsFastest() const
{
    CDelvarProfile* profile = m_session->GetProfile();
    return profile && profile->HasFlag(profile_cmd::kFlagSelectFastest) ? profile->GetDataSelectControl() : nullptr;
}

void CDelvarOptions::OnInitPage()
{
    CVxlPagedDialogPage::OnInitPage();
    // Profiles that select laps (flag 4) let the data-select control pick
    // the fastest of a log as it opens.
    IDataSelectTool* dataSelect = SelectsFastest();
    m_selectFastest->SetEnabled(dataSelect != nullptr);
    m_selectFastest->SetCheck(dataSelect && dataSelect->GetSelectFastestOnLoad());
    m_openOnUnload->SetCheck(m_session->GetOpenDataOnUnload());
    // The box says include while the session stores exclude, hence the negation here and the
    // swapped 0 and 1 in ApplyChanges.
    m_includeUntrusted->SetCheck(!m_session->GetExcludeUntrusted());
    m_includeOverlays->SetCheck(m_session->GetIncludeOverlays());
}

void CDelvarOptions::ApplyChanges()
{
    CVxlPagedDialogPage::ApplyChanges();
    if (IDataSelectTool* dataSelect = SelectsFastest()) dataSelect->SetSelectFastestOnLoad(m_selectFastest->GetCheck());
    m_session->SetOpenDataOnUnload(m_openOnUnload->GetCheck());
    // Byte 0 comes from the overlay box, byte 1 from the untrusted box and inverted. Both boxes
    // ticked give {1, 0}, both clear give {0, 1}; SetFlags gets no other sign of which is which,
    // so the order has to stay.
    BYTE flags[2] = {static_cast<BYTE>(m_includeOverlays->GetCheck() ? 1 : 0),
                     static_cast<BYTE>(m_includeUntrusted->GetCheck() ? 0 : 1)};
    m_session->SetFlags(reinterpret_cast<short*>(flags));
}
