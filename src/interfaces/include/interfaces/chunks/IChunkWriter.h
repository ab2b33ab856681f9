#pragma once
// Writing side of the chunk storage: a chunk has a name, typed values by key
// and ordered children. Child writers belong to their parent; only the root
// is released by its caller. A writer may be handed to another module, so
// texts cross as characters with a length; WriteString and WriteTString
// take the caller's own string.

#include <windows.h>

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
    // Zero-terminated texts (none writes an empty one).
    virtual void WriteStringA(const char* key, const char* value) = 0;
    // Counted texts, which may hold zeros.
    virtual void WriteStringN(const char* key, const char* value, int length) = 0;
    virtual void WriteStringW(const char* key, const wchar_t* value) = 0;
    virtual void WriteStringWN(const char* key, const wchar_t* value, int length) = 0;
    virtual void WriteBlob(const char* key, int count, const void* bytes) = 0;
    // Kept free so that the slot order stays fixed; no back end stores them.
    virtual void WriteReserved1(const char* key, const void* value) = 0;
    virtual void WriteReserved2(const char* key, const void* value) = 0;
    virtual void WriteReserved3(const char* key, const void* value) = 0;

    // Any string of chars, or of wide chars, with data and size.
    template <class Text>
    void WriteString(const char* key, const Text& value)
    {
        WriteStringN(key, value.data(), static_cast<int>(value.size()));
    }
    void WriteString(const char* key, const char* value) { WriteStringA(key, value); }
    template <class Text>
    void WriteTString(const char* key, const Text& value)
    {
        WriteStringWN(key, value.data(), static_cast<int>(value.size()));
    }
    void WriteTString(const char* key, const wchar_t* value) { WriteStringW(key, value); }

protected:
    ~IChunkWriter() = default;
};
