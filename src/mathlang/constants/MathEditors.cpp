/*
 * Maps an item's type name to the function that edits it. Setting a function stores or replaces
 * the entry and a null one removes it; running looks up the item's own type name and returns false
 * when nothing is registered for it.
 */
#include "mathlang/constants/MathEditors.h"

#include <map>
#include <string>

#include "mathlang/constants/MathBase.h"

namespace {

// Made on first use, freed when the maths library ends (no static destructor).
std::map<std::string, MathItemEditor>* g_editors = nullptr;

std::map<std::string, MathItemEditor>& Editors()
{
    if (!g_editors) g_editors = new std::map<std::string, MathItemEditor>;
    return *g_editors;
}

} // namespace

void SetMathItemEditor(const char* typeName, MathItemEditor editor)
{
    if (!typeName) return;
    if (editor)
        Editors()[typeName] = editor;
    else
        Editors().erase(typeName);
}

bool HasMathItemEditor(const char* typeName)
{
    return typeName && Editors().count(typeName) != 0;
}

bool RunMathItemEditor(IMathBase* item, HWND parent, IEditMathContext* context)
{
    if (!item) return false;
    const auto found = Editors().find(item->GetTypeName());
    return found != Editors().end() && found->second(item, parent, context);
}

void DestroyMathItemEditors()
{
    // Clearing the pointer lets a later call start a fresh table instead of using freed memory.
    delete g_editors;
    g_editors = nullptr;
}
