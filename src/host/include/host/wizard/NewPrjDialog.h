#pragma once
// The new-project wizard: welcome, project type (the profile), name and
// location with the template choice, and a summary. The wizard creates
// nothing; after Finish its choice is read from the pages.

#include <windows.h>

#include "core/tstring.h"
#include "frame/propsheet/VxlLayoutPropertyPage.h"
#include "frame/propsheet/VxlPropertySheet.h"
#include "host/projects/Profiles.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"

class CVxlButton;
class CVxlCheckBox;
class CVxlEdit;
class CVxlListView;
class CVxlStatic;

class CNewPrjWelcome : public CVxlPropertyPage {
public:
    CNewPrjWelcome();
    int OnSetActive() override;
};

class CNewPrjType : public CVxlPropertyPage {
public:
    CNewPrjType();

    void CreateControls() override;
    int OnSetActive() override;
    bool Validate() override;
    void Apply() override;

    // The profile selected in the list (none before the page was shown or
    // with nothing selected).
    const CProfileInfo* GetSelectedProfile() const;
    const tstring& GetProfileFolder() const { return m_profileFolder; }
    CVxlListView* GetList() const { return m_list; }

private:
    int OnListActivated(INT_PTR, INT_PTR, INT_PTR);

    tstring m_profileFolder;
    CVxlListView* m_list;   // owned by the page's panel
};

class CNewPrjLocation : public CVxlLayoutPropertyPage {
public:
    CNewPrjLocation();

    void SetTypePage(CNewPrjType* type) { m_type = type; }
    void CreateControls() override;
    int OnSetActive() override;
    bool Validate() override;
    void Apply() override;

    const tstring& GetName() const { return m_name; }
    const tstring& GetLocation() const { return m_location; }
    bool GetUseTemplate() const { return m_useTemplate; }
    // The folder the project would get: location and name, canonical.
    tstring GetProjectFolder() const;
    bool IsAutoName() const { return m_autoName; }
    CVxlEdit* GetNameEdit() const { return m_nameEdit; }
    CVxlEdit* GetDirEdit() const { return m_dirEdit; }
    CVxlCheckBox* GetCopyTemplates() const { return m_copyTemplates; }

protected:
    // The folder browser; true with the chosen folder.
    virtual bool AskForFolder(tstring& folder);

private:
    int OnNameChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnBrowse(INT_PTR, INT_PTR, INT_PTR);
    bool Refuse(int textId, int captionId);
    bool Refuse(const tstring& text, int captionId);

    tstring m_name;
    tstring m_location;
    bool m_autoName = true;
    bool m_useTemplate = true;
    bool m_filling = false;
    CNewPrjType* m_type = nullptr;        // not owned
    CVxlEdit* m_nameEdit = nullptr;       // the controls belong to the layout
    CVxlEdit* m_dirEdit = nullptr;
    CVxlButton* m_browse = nullptr;
    CVxlCheckBox* m_copyTemplates = nullptr;
};

class CNewPrjDialog;

class CNewPrjSummary : public CVxlPropertyPage {
public:
    explicit CNewPrjSummary(CNewPrjDialog& dialog);

    int OnSetActive() override;
    CVxlListView* GetList() const { return m_list; }

private:
    void AddRow(int group, int propertyId, const tstring& value);
    void AddRows(const tstring* headers);
    void AddHeadingRow(const tstring& header);
    bool GroupHeadersShown() const;
    int OnItemPrePaint(INT_PTR, INT_PTR, INT_PTR record);

    // The item data of a group's heading row.
    static constexpr LPARAM kHeadingRow = 1;

    CNewPrjDialog& m_dialog;   // not owned
    CVxlListView* m_list;      // owned by the page's panel
    platform::Font m_headingFont;
};

class CNewPrjDialog : public CVxlPropertySheet {
public:
    CNewPrjDialog();
    ~CNewPrjDialog() override;

    // 1 after Finish, anything else after Cancel.
    INT_PTR Run(HWND owner);

    CNewPrjWelcome& GetWelcomePage() { return m_welcome; }
    CNewPrjType& GetTypePage() { return m_type; }
    CNewPrjLocation& GetLocationPage() { return m_location; }
    CNewPrjSummary& GetSummaryPage() { return m_summary; }

private:
    CNewPrjWelcome m_welcome;
    CNewPrjType m_type;
    CNewPrjLocation m_location;
    CNewPrjSummary m_summary;
    platform::Bitmap m_watermark;
};

// The name proposed for a new project of the profile in the location: the
// profile's default name numbered 1, 2, ... 9999, the first whose folder
// does not exist yet. Empty without a profile, when the default name is not
// a format with exactly one integer field, or when every number is taken.
tstring ProposeProjectName(const CProfileInfo* profile, const tstring& location);

// Whether a project of that name can live in the location. The name
// becomes a folder: it may hold none of the characters the file system
// refuses, may not end with a dot or a space and may not be a device name.
// The folder's path, with room for the longest path the project writes
// inside it (its sessions' files), must stay within MAX_PATH.
enum class ProjectNameCheck { Fine, NotAllowed, TooLong };
ProjectNameCheck CheckProjectName(const tstring& location, const tstring& name);
// Characters a project folder's path may take, the project's own files
// inside it included (MAX_PATH less its terminator and that room).
constexpr int kLongestProjectFolder = MAX_PATH - 1 - 64;
