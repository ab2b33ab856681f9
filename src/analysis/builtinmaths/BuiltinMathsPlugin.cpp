/*
 * Answers the common plugin calls from the tables in m_traits, so that a concrete maths supplies
 * data and a settings dialog, while the shared helpers do the registering.
 */
#include "analysis/builtinmaths/BuiltinMathsPlugin.h"

#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/IEditMathContext.h"

using namespace builtinmaths;

void CBuiltinMathsPlugin::GetOutputNames(std::vector<CQualifiedName>& names)
{
    names.assign(m_traits.outputs, m_traits.outputs + m_traits.outputCount);
}

tstring CBuiltinMathsPlugin::GetDisplayText()
{
    return Text(m_traits.summaryId);
}

tstring CBuiltinMathsPlugin::GetPluginName()
{
    return Text(m_traits.nameId);
}

void CBuiltinMathsPlugin::Register()
{
    RegisterDescriptors(this, m_traits.descriptors, m_traits.descriptorCount);
}

void CBuiltinMathsPlugin::Unregister()
{
    UnregisterDescriptors(this, m_traits.outputs, m_traits.outputCount);
}

bool CBuiltinMathsPlugin::Edit(HWND parent, IEditMathContext* context)
{
    // A false result ends the edit here, so neither the plugin's listeners nor the context hear of
    // a change.
    if (!RunSettingsDialog(parent, context)) return false;
    NotifyChanged();
    CMathBlock* block = GetBlock();
    if (context && block) context->OnMathsChanged(block->GetDataBlock());
    return true;
}
