/*
 * Finds the EXE or DLL that holds this code from a function's own address, adding no reference.
 */
#include "platform/Module.h"

namespace platform {

HMODULE CodeModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CodeModule), &module);
    return module;
}

} // namespace platform
