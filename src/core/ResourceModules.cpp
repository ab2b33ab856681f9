#include "core/ResourceModules.h"

#include <algorithm>

#include "platform/ModuleInstance.h"

HINSTANCE GetCodeModule() { return platform::ModuleInstance(); }

CResourceModules& CResourceModules::Instance()
{
    static CResourceModules instance;
    return instance;
}

const std::vector<HINSTANCE>& CResourceModules::Modules()
{
    if (m_modules.empty()) m_modules.push_back(GetCodeModule());
    return m_modules;
}

void CResourceModules::Add(HINSTANCE module)
{
    Modules();
    if (module && std::find(m_modules.begin(), m_modules.end(), module) == m_modules.end())
        m_modules.push_back(module);
}

void CResourceModules::Remove(HINSTANCE module)
{
    if (module == GetCodeModule()) return;
    m_modules.erase(std::remove(m_modules.begin(), m_modules.end(), module), m_modules.end());
}

HINSTANCE CResourceModules::FindResourceModule(LPCWSTR name, LPCWSTR type)
{
    for (HINSTANCE module : Modules()) {
        if (FindResourceW(module, name, type)) return module;
    }
    return Modules().front();
}
