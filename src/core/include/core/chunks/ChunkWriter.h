#pragma once
// The base of the chunk storage's writers (IChunkWriter): back ends take
// their texts in the library's strings.

#include <windows.h>

#include <string>

#include "core/tstring.h"
#include "interfaces/chunks/IChunkWriter.h"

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
    // The texts through WriteNarrowText and WriteWideText.
    void WriteStringA(const char* key, const char* value) override;
    void WriteStringN(const char* key, const char* value, int length) override;
    void WriteStringW(const char* key, const wchar_t* value) override;
    void WriteStringWN(const char* key, const wchar_t* value, int length) override;
    void WriteBlob(const char*, int, const void*) override {}
    void WriteReserved1(const char*, const void*) override {}
    void WriteReserved2(const char*, const void*) override {}
    void WriteReserved3(const char*, const void*) override {}

    // A back end's texts, in the library's own strings.
    virtual void WriteNarrowText(const char*, const std::string&) {}
    virtual void WriteWideText(const char*, const tstring&) {}

    virtual ~CChunkWriter() = default;
};
