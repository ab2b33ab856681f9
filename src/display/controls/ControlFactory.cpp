/*
 * Keeps one shared list of control creators, each found by its group and type name. Names are
 * compared without regard to case, so a name occurs once within a group, while both groups may
 * hold the same name. Registering, removing and looking up all work on the vector behind
 * g_registry.
 */
#include "display/controls/ControlFactory.h"

#include <shlwapi.h>

#include <utility>

#include "platform/LibrarySingleton.h"

namespace {

struct Registration {
    ControlFactoryGroup group;
    std::string typeName;
    ControlCreator creator;
};

constinit platform::LibrarySingleton<std::vector<Registration>> g_registry;

std::vector<Registration>& Registry()
{
    return g_registry.Get();
}

Registration* Find(ControlFactoryGroup group, const char* typeName)
{
    if (!typeName) return nullptr;
    for (Registration& entry : Registry()) {
        if (entry.group == group && ::StrCmpIA(entry.typeName.c_str(), typeName) == 0) return &entry;
    }
    return nullptr;
}

} // namespace

void RegisterControlType(ControlFactoryGroup group, const char* typeName, ControlCreator creator)
{
    if (!typeName || !creator) return;
    // A second registration swaps the creator in place, so the entry keeps its position and first
    // spelling: "Dial" followed by "DIAL" leaves one entry named "Dial".
    if (Registration* entry = Find(group, typeName)) {
        entry->creator = std::move(creator);
        return;
    }
    Registry().push_back({group, typeName, std::move(creator)});
}

void UnregisterControlType(ControlFactoryGroup group, const char* typeName)
{
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->group == group && ::StrCmpIA(it->typeName.c_str(), typeName) == 0) {
            registry.erase(it);
            return;
        }
    }
}

// The pointer leads into the registry's vector, so use it before the next registration, removal or
// clearing. Null means the type is unknown.
const ControlCreator* FindControlCreator(ControlFactoryGroup group, const char* typeName)
{
    Registration* entry = Find(group, typeName);
    return entry ? &entry->creator : nullptr;
}

std::vector<std::string> GetRegisteredControlTypes()
{
    std::vector<std::string> names;
    // Worksheet names come first, then Gauges names, each group in registration order.
    for (ControlFactoryGroup group : {ControlFactoryGroup::Worksheet, ControlFactoryGroup::Gauges}) {
        for (const Registration& entry : Registry())
            if (entry.group == group) names.push_back(entry.typeName);
    }
    return names;
}

void ClearControlTypes()
{
    g_registry.Destroy();
}
