#pragma once
// What a type library says of one dual interface: the name of the base of
// its interface side and that side's own members in virtual-table order, for
// tests that read a built type library back against the published tables.

#include <oaidl.h>

#include <string>
#include <vector>

struct TypeInfoMember {
    std::wstring name;
    MEMBERID id;
    INVOKEKIND kind;
    int parameters;   // the out value of a property get or a method counts
    bool operator==(const TypeInfoMember&) const = default;
};

struct DualInterfaceSide {
    std::wstring base;
    WORD flags = 0;   // the interface side's type flags
    std::vector<TypeInfoMember> members;
};

// The name of the type, or of one of its members.
inline std::wstring TypeInfoName(ITypeInfo* info, MEMBERID id = MEMBERID_NIL)
{
    BSTR name = nullptr;
    if (!info || FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr))) return L"";
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

// The interface side of the dispatch type; false when it has none.
inline bool ReadDualInterface(ITypeInfo* dispatch, DualInterfaceSide& side)
{
    HREFTYPE reference = 0;
    ITypeInfo* vtable = nullptr;
    if (FAILED(dispatch->GetRefTypeOfImplType(-1, &reference)) || FAILED(dispatch->GetRefTypeInfo(reference, &vtable)))
        return false;
    ITypeInfo* base = nullptr;
    if (SUCCEEDED(vtable->GetRefTypeOfImplType(0, &reference)) && SUCCEEDED(vtable->GetRefTypeInfo(reference, &base))) {
        side.base = TypeInfoName(base);
        base->Release();
    }
    TYPEATTR* type = nullptr;
    if (SUCCEEDED(vtable->GetTypeAttr(&type))) {
        side.flags = type->wTypeFlags;
        for (UINT f = 0; f < type->cFuncs; ++f) {
            FUNCDESC* function = nullptr;
            if (FAILED(vtable->GetFuncDesc(f, &function))) continue;
            side.members.push_back(
                {TypeInfoName(vtable, function->memid), function->memid, function->invkind, function->cParams});
            vtable->ReleaseFuncDesc(function);
        }
        vtable->ReleaseTypeAttr(type);
    }
    vtable->Release();
    return true;
}
