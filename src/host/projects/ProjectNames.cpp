/*
 * Keeps the set of project names in use, so that no two projects share one. Names stay taken until
 * UnregisterProjectName or ForgetProjectNames drops them.
 */
#include "host/projects/ProjectNames.h"

#include <set>

#include "platform/LibrarySingleton.h"

namespace {

constinit platform::LibrarySingleton<std::set<tstring>> g_names;

std::set<tstring>& LiveNames()
{
    return g_names.Get();
}

} // namespace

void ForgetProjectNames()
{
    g_names.Destroy();
}

bool RegisterProjectName(const tstring& name)
{
    if (name.empty()) return false;
    return LiveNames().insert(name).second;
}

void UnregisterProjectName(const tstring& name)
{
    if (!name.empty()) LiveNames().erase(name);
}

bool IsProjectNameRegistered(const tstring& name)
{
    return LiveNames().count(name) != 0;
}

// Only looks and reserves nothing. The format must take the number, or a taken name would be tried
// forever; with 1 and 2 taken, "Project %d" gives "Project 3".
tstring FindFreeProjectName(const wchar_t* format)
{
    for (int i = 1;; ++i) {
        tstring name;
        name.Format(format, i);
        if (!IsProjectNameRegistered(name)) return name;
    }
}

tstring MakeUniqueProjectName(const wchar_t* format)
{
    tstring name = FindFreeProjectName(format);
    RegisterProjectName(name);
    return name;
}
