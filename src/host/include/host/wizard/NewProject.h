#pragma once
// Making a new project from the wizard's answers: the project folder is the
// location with the chosen name, the project file the default file name in
// it; the profile's template is copied in when asked, and the project starts
// with the template's sessions or one fresh session per plug-in.

#include <windows.h>

#include "core/tstring.h"
#include "platform/com/ComPtr.h"

class CProject;

class CNewProjectChoice {
public:
    tstring profileFolder;
    tstring name;
    tstring location;
    bool useTemplate = true;

    tstring GetProjectFile() const;
};

// Runs the wizard over the owner: true after Finish, with the answers.
bool AskForNewProject(HWND owner, CNewProjectChoice& choice);

// Creates, fills and saves the project; none with the reason when it could
// not be saved (nothing is left half-written beyond what the template copy
// brought).
platform::ComPtr<CProject> CreateNewProject(const CNewProjectChoice& choice, tstring& error);

// The New Project command's part: the wizard, then the project made and
// saved. True with the new project file's path, which the frame then opens;
// false when the user cancelled (error empty) or the project could not be
// made (error says why).
bool RunNewProjectWizard(HWND owner, tstring& projectFile, tstring& error);
