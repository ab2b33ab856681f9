#pragma once
// The modules whose resources (string tables, bitmaps, icons, layouts) a
// deliverable looks in: its own module first, then any added satellites.

#include <windows.h>
#include <vector>

// The module (exe or DLL) that holds the calling code.
HINSTANCE GetCodeModule();

class CResourceModules {
public:
    static CResourceModules& Instance();

    // The modules in look-up order; the code module is always first.
    const std::vector<HINSTANCE>& Modules();
    void Add(HINSTANCE module);
    void Remove(HINSTANCE module);

    // The first module that holds a resource of that type and name, else the
    // code module.
    HINSTANCE FindResourceModule(LPCWSTR name, LPCWSTR type);

private:
    CResourceModules() = default;
    std::vector<HINSTANCE> m_modules;
};
