#pragma once
// Reading side of the chunk storage. Every read returns true only when the
// value exists and converts to the type asked for; on false the output keeps
// the caller's default. Child readers belong to their parent; only the root
// is released by its caller.

#include <windows.h>

#include <string>

#include "core/tstring.h"

class IChunkReader {
public:
    virtual void Release() = 0;
    virtual bool IsValid() = 0;
    // The chunk name's id in the chunk-name table, -1 when not in it.
    virtual int GetId() = 0;
    virtual bool IsNamed(const char* name) = 0;
    // Rewinds to the first child; null when there are none.
    virtual IChunkReader* GetFirstChild() = 0;
    virtual IChunkReader* GetNextChild() = 0;
    virtual IChunkReader* GetCurrentChild() = 0;
    virtual bool ReadDouble(const char* key, double& value) = 0;
    virtual bool ReadSize(const char* key, SIZE& value) = 0;
    virtual bool ReadPoint(const char* key, POINT& value) = 0;
    virtual bool ReadFont(const char* key, LOGFONTW& value) = 0;
    virtual bool ReadFloat(const char* key, float& value) = 0;
    virtual bool ReadColor(const char* key, COLORREF& value) = 0;
    virtual bool ReadRect(const char* key, RECT& value) = 0;
    virtual bool ReadBool(const char* key, bool& value) = 0;
    virtual bool ReadInt(const char* key, int& value) = 0;
    // Pairs with WriteStringA and WriteString.
    virtual bool ReadString(const char* key, std::string& value, bool failIfEmpty = false) = 0;
    // Pairs with WriteStringW and WriteTString.
    virtual bool ReadTString(const char* key, tstring& value, bool failIfEmpty = false) = 0;
    // True only when the stored value has exactly count bytes.
    virtual bool ReadBlob(const char* key, int count, void* buffer) = 0;
    // Kept free so that the slot order stays fixed; they always fail.
    virtual bool ReadReserved1(const char* key, void* value) = 0;
    virtual bool ReadReserved2(const char* key, void* value) = 0;
    virtual bool ReadReserved3(const char* key, void* value) = 0;

protected:
    ~IChunkReader() = default;
};

// The base of every back end: valid, unnamed, childless, every read failing.
class CChunkReader : public IChunkReader {
public:
    void Release() override { delete this; }
    bool IsValid() override { return true; }
    int GetId() override { return 0; }
    bool IsNamed(const char*) override { return false; }
    IChunkReader* GetFirstChild() override { return GetCurrentChild(); }
    IChunkReader* GetNextChild() override { return GetCurrentChild(); }
    IChunkReader* GetCurrentChild() override { return nullptr; }
    bool ReadDouble(const char*, double&) override { return false; }
    bool ReadSize(const char*, SIZE&) override { return false; }
    bool ReadPoint(const char*, POINT&) override { return false; }
    bool ReadFont(const char*, LOGFONTW&) override { return false; }
    bool ReadFloat(const char*, float&) override { return false; }
    bool ReadColor(const char*, COLORREF&) override { return false; }
    bool ReadRect(const char*, RECT&) override { return false; }
    bool ReadBool(const char*, bool&) override { return false; }
    bool ReadInt(const char*, int&) override { return false; }
    bool ReadString(const char*, std::string&, bool = false) override { return false; }
    bool ReadTString(const char*, tstring&, bool = false) override { return false; }
    bool ReadBlob(const char*, int, void*) override { return false; }
    bool ReadReserved1(const char*, void*) override { return false; }
    bool ReadReserved2(const char*, void*) override { return false; }
    bool ReadReserved3(const char*, void*) override { return false; }

    virtual ~CChunkReader() = default;
};
