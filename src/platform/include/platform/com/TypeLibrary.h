#pragma once
// The type library the module carries as its resource TYPELIB 1, which
// describes the automation interfaces its objects implement.

#include <oaidl.h>

namespace platform {

// The type information of an interface, loaded from the module's own type
// library on first use and kept for the life of the process. For a dual
// interface it is the description of the virtual table, through which
// ITypeInfo::Invoke calls. The result carries a reference.
HRESULT GetModuleTypeInfo(REFGUID iid, ITypeInfo** info);
// Releases the type library and the type information handed out so far (the
// platform library's finalisation); the next request loads it again.
void ReleaseModuleTypeLibrary();

} // namespace platform
