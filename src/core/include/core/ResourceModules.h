#pragma once
// The modules whose resources (string tables, bitmaps, icons, layouts) a
// deliverable looks in: its own module first, then any added satellites.
// Safe on any thread: look-ups may run while the list changes.

#include <windows.h>
#include <vector>

#include "platform/gdi/Bitmap.h"

// The module (exe or DLL) that holds the calling code.
HINSTANCE GetCodeModule();

class CResourceModules {
public:
    // Made on first use; destroyed by the core library's finalisation.
    static CResourceModules& Instance();

    CResourceModules();
    CResourceModules(const CResourceModules&) = delete;
    CResourceModules& operator=(const CResourceModules&) = delete;

    // A copy of the modules in look-up order; the code module is always first.
    std::vector<HINSTANCE> Modules() const;
    void Add(HINSTANCE module);
    void Remove(HINSTANCE module);

    // The first module that holds a resource of that type and name, else the
    // code module.
    HINSTANCE FindResourceModule(LPCWSTR name, LPCWSTR type) const;

private:
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    std::vector<HINSTANCE> m_modules;
};

// A bitmap resource of the first module that holds it, as a DIB section;
// empty when no module does.
platform::Bitmap LoadResourceBitmap(UINT id);

namespace core_detail {
void DestroyResourceModules();
}
