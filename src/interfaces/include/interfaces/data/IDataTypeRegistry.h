#pragma once
// The process-wide registry of data types by name. The analysis plug-in
// makes the one registry and parks it in the application context, where
// every module that makes data items and arrays by type name finds it.
// Types are COM objects: a caller asks a found type for the interface it
// knows.

#include <objbase.h>

class IDataTypeRegistry {
public:
    // Registers the type under the name; the first type registered under a
    // name keeps the entry. False without a type.
    virtual bool AddType(const char* name, IUnknown* type) = 0;
    // Removes the entry only when it holds this very type.
    virtual bool RemoveType(const char* name, IUnknown* type) = 0;
    // The type of that exact (case-sensitive) name, asked for the interface:
    // *type receives a reference. Only registered types are found: names
    // read from files never create outside objects.
    virtual bool QueryType(const char* name, REFIID iid, void** type) = 0;
    virtual int GetTypeCount() = 0;
    // The names in no particular order, stable while no type is added or
    // removed; none outside the range.
    virtual const char* GetTypeName(int index) = 0;

    template <class Interface>
    bool FindType(const char* name, Interface** type)
    {
        return QueryType(name, __uuidof(Interface), reinterpret_cast<void**>(type));
    }

protected:
    ~IDataTypeRegistry() = default;
};
