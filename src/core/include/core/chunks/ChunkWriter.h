#pragma once
// Writing side of the chunk storage: a chunk has a name, typed values by key
// and ordered children. Child writers belong to their parent; only the root
// is released by its caller.

#include <windows.h>

#include <string>

#include "core/tstring.h"

class IChunkWriter {
public:
    // Finishes the writer and destroys it with its children.
    virtual void Release() = 0;
    virtual bool IsValid() = 0;
    virtual IChunkWriter* CreateChild(const char* name) = 0;
    virtual IChunkWriter* CreateChildById(int id) = 0;
    virtual void WriteDouble(const char* key, double value) = 0;
    virtual void WriteSize(const char* key, const SIZE& value) = 0;
    virtual void WritePoint(const char* key, const POINT& value) = 0;
    virtual void WriteFont(const char* key, const LOGFONTW& value) = 0;
    virtual void WriteFloat(const char* key, float value) = 0;
    virtual void WriteColor(const char* key, COLORREF value) = 0;
    virtual void WriteRect(const char* key, const RECT& value) = 0;
    virtual void WriteBool(const char* key, bool value) = 0;
    virtual void WriteInt(const char* key, int value) = 0;
    virtual void WriteStringA(const char* key, const char* value) = 0;
    virtual void WriteString(const char* key, const std::string& value) = 0;
    virtual void WriteStringW(const char* key, const wchar_t* value) = 0;
    virtual void WriteTString(const char* key, const tstring& value) = 0;
    virtual void WriteBlob(const char* key, int count, const void* bytes) = 0;
    // Kept free so that the slot order stays fixed; no back end stores them.
    virtual void WriteReserved1(const char* key, const void* value) = 0;
    virtual void WriteReserved2(const char* key, const void* value) = 0;
    virtual void WriteReserved3(const char* key, const void* value) = 0;

protected:
    ~IChunkWriter() = default;
};

// The base of every back end: valid, no children, every write ignored.
class CChunkWriter : public IChunkWriter {
public:
    void Release() override { delete this; }
    bool IsValid() override { return true; }
    IChunkWriter* CreateChild(const char*) override { return nullptr; }
    IChunkWriter* CreateChildById(int) override { return nullptr; }
    void WriteDouble(const char*, double) override {}
    void WriteSize(const char*, const SIZE&) override {}
    void WritePoint(const char*, const POINT&) override {}
    void WriteFont(const char*, const LOGFONTW&) override {}
    void WriteFloat(const char*, float) override {}
    void WriteColor(const char*, COLORREF) override {}
    void WriteRect(const char*, const RECT&) override {}
    void WriteBool(const char*, bool) override {}
    void WriteInt(const char*, int) override {}
    void WriteStringA(const char*, const char*) override {}
    void WriteString(const char*, const std::string&) override {}
    void WriteStringW(const char*, const wchar_t*) override {}
    void WriteTString(const char*, const tstring&) override {}
    void WriteBlob(const char*, int, const void*) override {}
    void WriteReserved1(const char*, const void*) override {}
    void WriteReserved2(const char*, const void*) override {}
    void WriteReserved3(const char*, const void*) override {}

    virtual ~CChunkWriter() = default;
};
