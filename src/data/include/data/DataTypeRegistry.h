#pragma once
// The registry of data types by name (IDataTypeRegistry) with the built-in
// types.

#include <string>
#include <unordered_map>

#include "data/IDataType.h"
#include "interfaces/data/IDataTypeRegistry.h"
#include "platform/com/ComPtr.h"

class CDataTypeRegistry : public IDataTypeRegistry {
public:
    using TypeMap = std::unordered_map<std::string, platform::ComPtr<IDataType>>;

    // Registers the built-in types: Integer, Float, String, Beacon.
    CDataTypeRegistry();
    virtual ~CDataTypeRegistry() = default;
    CDataTypeRegistry(const CDataTypeRegistry&) = delete;
    CDataTypeRegistry& operator=(const CDataTypeRegistry&) = delete;

    // The first type registered under a name keeps the entry.
    bool RegisterType(IDataType* type);
    // Removes the entry only when it holds this very type.
    bool UnregisterType(IDataType* type);
    // Exact (case-sensitive) name; the out parameter receives a reference.
    // Only registered types are found: names read from files never create
    // outside objects.
    bool FindType(const char* name, IDataType** type) const;
    const TypeMap& GetEntries() const { return m_types; }

    // IDataTypeRegistry: types that answer IDataType.
    bool AddType(const char* name, IUnknown* type) override;
    bool RemoveType(const char* name, IUnknown* type) override;
    bool QueryType(const char* name, REFIID iid, void** type) override;
    int GetTypeCount() override { return static_cast<int>(m_types.size()); }
    const char* GetTypeName(int index) override;

private:
    TypeMap m_types;
};
