#pragma once
// The analysis page of the session's options dialog: loading data after a
// device unload, and whether automatic scales take in untrusted and overlay
// data.

#include "ui/controls/VxlCheckBox.h"
#include "ui/dialogs/VxlPagedDialogPage.h"

class CDelvarSession;
class IDataSelectTool;

class CDelvarOptions : public CVxlPagedDialogPage {
public:
    explicit CDelvarOptions(CDelvarSession* session);

    void OnInitPage() override;
    void ApplyChanges() override;

    CVxlCheckBox* GetOpenOnUnload() const { return m_openOnUnload; }
    CVxlCheckBox* GetSelectFastestOnLoad() const { return m_selectFastest; }
    CVxlCheckBox* GetIncludeUntrusted() const { return m_includeUntrusted; }
    CVxlCheckBox* GetIncludeOverlays() const { return m_includeOverlays; }

private:
    // The data-select control when the profile lets it select the fastest
    // lap on loading; none otherwise.
    IDataSelectTool* SelectsFastest() const;

    CDelvarSession* m_session;         // not owned
    CVxlCheckBox* m_openOnUnload;      // owned by the group box
    CVxlCheckBox* m_selectFastest;     // owned by the group box
    CVxlCheckBox* m_includeUntrusted;  // owned by the group box
    CVxlCheckBox* m_includeOverlays;   // owned by the group box
};
