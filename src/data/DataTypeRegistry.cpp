#include "data/DataTypeRegistry.h"

#include "data/DataTypes.h"

CDataTypeRegistry::CDataTypeRegistry()
{
    RegisterType(platform::MakeComObject<CIntDataType>().Get());
    RegisterType(platform::MakeComObject<CFloatDataType>().Get());
    RegisterType(platform::MakeComObject<CStringDataType>().Get());
    RegisterType(platform::MakeComObject<CBeaconDataType>().Get());
}

bool CDataTypeRegistry::RegisterType(IDataType* type)
{
    if (!type) return false;
    const char* name = type->GetName();
    m_types.try_emplace(name ? name : "", type);
    return true;
}

bool CDataTypeRegistry::UnregisterType(IDataType* type)
{
    if (!type) return false;
    const char* name = type->GetName();
    auto found = m_types.find(name ? name : "");
    // A refused duplicate of the same name is not the registered type.
    if (found == m_types.end() || found->second.Get() != type) return false;
    m_types.erase(found);
    return true;
}

bool CDataTypeRegistry::FindType(const char* name, IDataType** type) const
{
    if (!name || !type) return false;
    auto found = m_types.find(name);
    if (found == m_types.end()) return false;
    return SUCCEEDED(found->second.CopyTo(type));
}
