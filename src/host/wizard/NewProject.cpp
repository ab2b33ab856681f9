/*
 * Runs the new-project dialog and turns its answers into a saved project. RunNewProjectWizard
 * chains the steps: AskForNewProject copies the pages' values into a CNewProjectChoice,
 * CreateNewProject builds and saves a CProject from it, and only the project's file path goes back
 * to the caller.
 */
#include "host/wizard/NewProject.h"

#include "core/tpath.h"
#include "host/projects/Project.h"
#include "host/wizard/NewPrjDialog.h"

tstring CNewProjectChoice::GetProjectFile() const
{
    tpath file(location, name);
    file.Append(CProject::GetDefaultFileName());
    return file.GetString();
}

bool AskForNewProject(HWND owner, CNewProjectChoice& choice)
{
    CNewPrjDialog wizard;
    if (wizard.Run(owner) != 1) return false;
    const CNewPrjLocation& location = wizard.GetLocationPage();
    choice.profileFolder = wizard.GetTypePage().GetProfileFolder();
    choice.name = location.GetName();
    choice.location = location.GetLocation();
    choice.useTemplate = location.GetUseTemplate();
    return true;
}

platform::ComPtr<CProject> CreateNewProject(const CNewProjectChoice& choice, tstring& error)
{
    error.clear();
    const tstring file = choice.GetProjectFile();
    platform::ComPtr<CProject> project = platform::MakeComObject<CProject>();
    project->SetProfileName(choice.profileFolder);
    project->SetPath(tpath(file));
    // Has to run before the Exists test below, which looks for a project file that the copy may
    // have brought.
    if (choice.useTemplate) project->CopyTemplate();
    // A template that brought a project file of the default name starts the
    // project with its sessions; otherwise every plug-in gets a fresh one.
    if (!tpath(file).Exists() || !project->Open(file.c_str())) project->CreateSessions();
    if (!project->Save()) {
        error = project->GetLastError();
        return nullptr;
    }
    return project;
}

bool RunNewProjectWizard(HWND owner, tstring& projectFile, tstring& error)
{
    error.clear();
    CNewProjectChoice choice;
    // Cancelling returns false with error still empty; a failed save also returns false, but with
    // the project's last error text.
    if (!AskForNewProject(owner, choice)) return false;
    platform::ComPtr<CProject> project = CreateNewProject(choice, error);
    if (!project) return false;
    projectFile = project->GetFilePath();
    project->Close();
    return true;
}
