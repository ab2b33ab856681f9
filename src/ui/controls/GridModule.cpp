#include "GridModule.h"

#include <string>

#include "platform/LibrarySingleton.h"

namespace ui_detail {
namespace {

using CreateGridFunction = IVxlGrid* (*)();

class GridModule {
public:
    GridModule()
    {
        // By full path beside this program, never through the search path.
        std::wstring path(MAX_PATH, L'\0');
        DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0 || length >= path.size()) return;
        path.resize(length);
        path.erase(path.find_last_of(L"\\/") + 1);
        path += L"Vexlo.Grid.dll";
        m_module = ::LoadLibraryW(path.c_str());
        if (m_module)
            m_create = reinterpret_cast<CreateGridFunction>(::GetProcAddress(m_module, "VxlCreateGrid"));
    }
    ~GridModule()
    {
        if (m_module) ::FreeLibrary(m_module);
    }
    GridModule(const GridModule&) = delete;
    GridModule& operator=(const GridModule&) = delete;

    IVxlGrid* Create() const { return m_create ? m_create() : nullptr; }

private:
    HMODULE m_module = nullptr;
    CreateGridFunction m_create = nullptr;
};

constinit platform::LibrarySingleton<GridModule> g_gridModule;

} // namespace

IVxlGrid* CreateGridFromModule() { return g_gridModule.Get().Create(); }

void FreeGridModule() { g_gridModule.Destroy(); }

} // namespace ui_detail
