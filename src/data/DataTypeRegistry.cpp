/*
 * Keeps the data types by name and hands out their interfaces. The constructor registers the four
 * built-in types; others come and go through RegisterType and UnregisterType, which take the name
 * from the type itself and pass on to AddType and RemoveType. Lookups go by exact name, or by
 * position for listing.
 */
#include "data/DataTypeRegistry.h"

#include <iterator>

#include "data/DataTypes.h"

namespace {

// COM identity: the same object answers IUnknown with the same pointer.
bool IsSameObject(IUnknown* one, IUnknown* other)
{
    platform::ComPtr<IUnknown> first;
    platform::ComPtr<IUnknown> second;
    return SUCCEEDED(one->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&first))) &&
           SUCCEEDED(other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&second))) && first.Get() == second.Get();
}

} // namespace

CDataTypeRegistry::CDataTypeRegistry()
{
    // The temporary pointer lets go of the object at the end of the statement, so the type lives
    // on through the reference held in the map.
    RegisterType(platform::MakeComObject<CIntDataType>().Get());
    RegisterType(platform::MakeComObject<CFloatDataType>().Get());
    RegisterType(platform::MakeComObject<CStringDataType>().Get());
    RegisterType(platform::MakeComObject<CBeaconDataType>().Get());
}

bool CDataTypeRegistry::RegisterType(IDataType* type)
{
    return type && AddType(type->GetName(), type);
}

bool CDataTypeRegistry::UnregisterType(IDataType* type)
{
    return type && RemoveType(type->GetName(), type);
}

bool CDataTypeRegistry::AddType(const char* name, IUnknown* type)
{
    platform::ComPtr<IDataType> dataType;
    if (!type || FAILED(type->QueryInterface(__uuidof(IDataType), reinterpret_cast<void**>(dataType.ReleaseAndGetAddressOf()))))
        return false;
    // The first type under a name stays: a second one is not stored, yet the call still returns
    // true. A null name is filed as an empty one.
    m_types.try_emplace(name ? name : "", dataType);
    return true;
}

bool CDataTypeRegistry::RemoveType(const char* name, IUnknown* type)
{
    if (!type) return false;
    auto found = m_types.find(name ? name : "");
    // A refused duplicate of the same name is not the registered type.
    if (found == m_types.end() || !IsSameObject(found->second.Get(), type)) return false;
    m_types.erase(found);
    return true;
}

// On success the caller holds a new reference and has to release it.
bool CDataTypeRegistry::QueryType(const char* name, REFIID iid, void** type)
{
    if (!name || !type) return false;
    *type = nullptr;
    auto found = m_types.find(name);
    return found != m_types.end() && SUCCEEDED(found->second->QueryInterface(iid, type));
}

// An index is a position in the map and may shift when types are added or removed. The text
// belongs to the map entry and goes with it.
const char* CDataTypeRegistry::GetTypeName(int index)
{
    if (index < 0 || index >= GetTypeCount()) return nullptr;
    auto entry = m_types.begin();
    std::advance(entry, index);
    return entry->first.c_str();
}

bool CDataTypeRegistry::FindType(const char* name, IDataType** type) const
{
    if (!name || !type) return false;
    auto found = m_types.find(name);
    if (found == m_types.end()) return false;
    return SUCCEEDED(found->second.CopyTo(type));
}
