#pragma once
// The process-wide registry of data types by name. The analysis plug-in
// makes the one registry and hands it to the application context.

#include <string>
#include <unordered_map>

#include "data/IDataType.h"
#include "platform/com/ComPtr.h"

class CDataTypeRegistry {
public:
    using TypeMap = std::unordered_map<std::string, platform::ComPtr<IDataType>>;

    // Registers the built-in types: Integer, Float, String, Beacon.
    CDataTypeRegistry();
    ~CDataTypeRegistry() = default;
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

private:
    TypeMap m_types;
};
