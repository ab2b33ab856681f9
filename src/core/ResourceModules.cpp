/*
 * Keeps the list of modules that are searched for resources, with the code's own module first and
 * the others in the order they were added. Add and Remove change the list under the exclusive
 * lock, while a search works on a snapshot taken under the shared lock. LoadResourceBitmap uses
 * that search to find the module that holds a bitmap.
 */
#include "core/ResourceModules.h"

#include <algorithm>

#include "platform/LibrarySingleton.h"
#include "platform/ModuleInstance.h"
#include "platform/SrwLocks.h"

namespace {

using platform::ExclusiveLock;
using platform::SharedLock;

constinit platform::LibrarySingleton<CResourceModules> g_resourceModules;

} // namespace

HINSTANCE GetCodeModule() { return platform::ModuleInstance(); }

CResourceModules& CResourceModules::Instance() { return g_resourceModules.Get(); }

CResourceModules::CResourceModules() : m_modules{GetCodeModule()} {}

std::vector<HINSTANCE> CResourceModules::Modules() const
{
    SharedLock lock(m_lock);
    return m_modules;
}

void CResourceModules::Add(HINSTANCE module)
{
    ExclusiveLock lock(m_lock);
    // A module is listed once however often it is added, so a single Remove takes it out.
    if (module && std::find(m_modules.begin(), m_modules.end(), module) == m_modules.end())
        m_modules.push_back(module);
}

void CResourceModules::Remove(HINSTANCE module)
{
    // The code module cannot be removed, which keeps the list from becoming empty;
    // FindResourceModule relies on that.
    if (module == GetCodeModule()) return;
    ExclusiveLock lock(m_lock);
    m_modules.erase(std::remove(m_modules.begin(), m_modules.end(), module), m_modules.end());
}

HINSTANCE CResourceModules::FindResourceModule(LPCWSTR name, LPCWSTR type) const
{
    const std::vector<HINSTANCE> modules = Modules();
    for (HINSTANCE module : modules) {
        if (FindResourceW(module, name, type)) return module;
    }
    // With no match the first module in the list is returned, so the caller's own load call is
    // what reports the missing resource.
    return modules.front();
}

namespace core_detail {
void DestroyResourceModules() { g_resourceModules.Destroy(); }
} // namespace core_detail

platform::Bitmap LoadResourceBitmap(UINT id)
{
    const LPCWSTR name = MAKEINTRESOURCEW(id);
    const HINSTANCE module = CResourceModules::Instance().FindResourceModule(name, RT_BITMAP);
    return platform::Bitmap(static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}
