/*
 * Turns a program id into a new built-in maths plugin by comparing it with each class's kProgId in
 * turn, and returns null for a null or unknown id.
 */
#include "analysis/builtinmaths/BuiltinMathsFactory.h"

#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "analysis/profile/DelvarProfile.h"
#include "core/TextConversion.h"

std::unique_ptr<CMathPlugin> CBuiltinMathsFactory::CreatePlugin(const char* progId)
{
    if (!progId) return nullptr;
    const std::string name(progId);
    // The cast gives null when m_profile is null or of another type. The plugin is created all the
    // same, so a mismatched profile does not show in this method's result.
    if (IsSameName(name, CCircuitMathsPlugin::kProgId))
        return std::make_unique<CCircuitMathsPlugin>(dynamic_cast<CDelvarTrackProfile*>(m_profile));
    if (IsSameName(name, CRallyMathsPlugin::kProgId))
        return std::make_unique<CRallyMathsPlugin>(dynamic_cast<CDelvarTrackProfile*>(m_profile));
    if (IsSameName(name, CDragMathsPlugin::kProgId))
        return std::make_unique<CDragMathsPlugin>(dynamic_cast<CDelvarDragProfile*>(m_profile));
    if (IsSameName(name, CSuspensionMathsPlugin::kProgId)) return std::make_unique<CSuspensionMathsPlugin>();
    if (IsSameName(name, CClutchSlipMathsPlugin::kProgId)) return std::make_unique<CClutchSlipMathsPlugin>();
    return nullptr;
}
