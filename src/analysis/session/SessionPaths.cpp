// Where the session keeps its files: its own file beside the project's, its
// channel settings and maths folders.
#include "analysis/session/DelvarSession.h"

#include "core/DocumentFileTypes.h"
#include "core/tpath.h"
#include "interfaces/plugin/IProject.h"

namespace {

constexpr int kPathCapacity = MAX_PATH;

// Empty without a project or when it does not give its path; ResolveProjectPath then has no folder
// to join to.
tstring ProjectFilePath(IProject* project)
{
    if (!project) return {};
    wchar_t path[kPathCapacity] = {};
    int capacity = kPathCapacity;
    return project->GetPath(path, &capacity) ? tstring(path) : tstring();
}

} // namespace

tstring CDelvarSession::GetSessionFileName()
{
    return L"Analysis" + GetDocumentFileExtensionDot(DocumentFileAnalysis);
}

tstring CDelvarSession::GetSessionFileRef() const
{
    // The session's name serves as the folder: "Run1" gives Run1\Analysis and the extension, with
    // no project folder in front.
    return tpath(m_name, GetSessionFileName()).GetString();
}

tstring CDelvarSession::ResolveProjectPath(const tstring& relative) const
{
    const tstring projectFile = ProjectFilePath(m_project);
    if (projectFile.empty()) return relative;
    const tpath joined(tpath(projectFile).GetFolder().GetString(), relative);
    // 259 characters are what MAX_PATH (260) leaves beside the terminating null. A longer result
    // is given up and the relative path comes back unchanged.
    if (joined.GetString().size() > 259) return relative;
    return joined.GetString();
}

tstring CDelvarSession::GetChannelsFolder() const
{
    tpath folder(GetSessionFolder(), L"Channels");
    // Asking for the path also makes the folder, so a file can be written there next. The
    // overrides, aliases and mappings paths below come through here and do the same.
    folder.CreateFolder();
    return folder.GetString();
}

tstring CDelvarSession::GetMathsFolder() const
{
    tpath folder(GetSessionFolder(), L"Maths");
    folder.CreateFolder();
    return folder.GetString();
}

tstring CDelvarSession::GetOverridesFile() const
{
    return tpath(GetChannelsFolder(), L"Overrides.xml").GetString();
}

tstring CDelvarSession::GetAliasesFile() const
{
    return tpath(GetChannelsFolder(), L"Aliases.xml").GetString();
}

tstring CDelvarSession::GetMappingsFile() const
{
    return tpath(GetChannelsFolder(), L"Mappings.xml").GetString();
}
