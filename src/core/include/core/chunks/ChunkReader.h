#pragma once
// The base of the chunk storage's readers (IChunkReader): back ends read
// their texts into the library's strings, which it hands out as buffers.

#include <windows.h>

#include <string>

#include "core/tstring.h"
#include "interfaces/chunks/IChunkReader.h"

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
    // The texts through ReadNarrowText and ReadWideText.
    bool ReadStringA(const char* key, char* buffer, int* size, bool failIfEmpty) override;
    bool ReadStringW(const char* key, wchar_t* buffer, int* size, bool failIfEmpty) override;
    bool ReadBlob(const char*, int, void*) override { return false; }
    bool ReadReserved1(const char*, void*) override { return false; }
    bool ReadReserved2(const char*, void*) override { return false; }
    bool ReadReserved3(const char*, void*) override { return false; }

    // A back end's texts, in the library's own strings.
    virtual bool ReadNarrowText(const char*, std::string&, bool) { return false; }
    virtual bool ReadWideText(const char*, tstring&, bool) { return false; }

    virtual ~CChunkReader() = default;
};
