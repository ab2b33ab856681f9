#pragma once
// The details editor of an analysis profile: a paged OK/Cancel dialog over
// one log's details. OK writes every page into the log's details, saves the
// log's side file and has the profile refresh what it derives from them
// (display name, ranges, lap statistics). The profile keeps one editor with
// its pages; every run makes the windows anew and loads the pages from the
// log given.

#include <memory>
#include <vector>

#include "ui/dialogs/VxlPagedDialog.h"

class CDataSource;
class CDelvarProfile;
class CDelvarSession;
class CDetailsPage;

class CDetailsEditorDlg : public CVxlPagedDialog {
public:
    CDetailsEditorDlg();
    ~CDetailsEditorDlg() override;

    // Its tab follows the others.
    void AddDetailsPage(std::unique_ptr<CDetailsPage> page);
    int GetDetailsPageCount() const { return static_cast<int>(m_pages.size()); }
    CDetailsPage* GetDetailsPage(int index) const;

    void SetDataSource(CDataSource* source);
    CDataSource* GetDataSource() const { return m_source; }
    // The profile whose editor this is: it refreshes the log after OK.
    void SetProfile(CDelvarProfile* profile) { m_profile = profile; }
    void SetSession(CDelvarSession* session) { m_session = session; }
    CDelvarSession* GetSession() const { return m_session; }
    // The page of that editor name (any case) becomes the active page and
    // puts the focus on the field of the detail.
    void SelectEditor(const char* key, const char* editorName);
    // The first page active again, as every caller finds the editor.
    void Reset();

    bool OnInitDialog() override;
    bool OnOK() override;

private:
    std::vector<std::unique_ptr<CDetailsPage>> m_pages;
    CDataSource* m_source = nullptr;      // not owned
    CDelvarProfile* m_profile = nullptr;  // not owned
    CDelvarSession* m_session = nullptr;  // not owned
};
