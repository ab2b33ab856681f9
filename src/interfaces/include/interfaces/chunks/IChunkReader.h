#pragma once
// Reading side of the chunk storage. Every read returns true only when the
// value exists and converts to the type asked for; on false the output keeps
// the caller's default. Child readers belong to their parent; only the root
// is released by its caller. A reader may be handed to another module (a
// plug-in's settings to the host's dock windows), so texts cross as
// character buffers; ReadString and ReadTString fill the caller's own string.

#include <windows.h>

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
    // A text value (A pairs with the narrow writes, W with the wide ones):
    // true when it exists, and is not empty when that is asked. *size
    // receives its length plus the terminator; the text and terminator are
    // copied only when they fit in the *size characters given.
    virtual bool ReadStringA(const char* key, char* buffer, int* size, bool failIfEmpty) = 0;
    virtual bool ReadStringW(const char* key, wchar_t* buffer, int* size, bool failIfEmpty) = 0;
    // True only when the stored value has exactly count bytes.
    virtual bool ReadBlob(const char* key, int count, void* buffer) = 0;
    // Kept free so that the slot order stays fixed; they always fail.
    virtual bool ReadReserved1(const char* key, void* value) = 0;
    virtual bool ReadReserved2(const char* key, void* value) = 0;
    virtual bool ReadReserved3(const char* key, void* value) = 0;

    // The text into any string of chars or of wide chars with assign and
    // resize (pairs with WriteStringA and WriteString, WriteStringW and
    // WriteTString).
    template <class Text>
    bool ReadString(const char* key, Text& value, bool failIfEmpty = false)
    {
        return ReadText(key, value, failIfEmpty, &IChunkReader::ReadStringA);
    }
    template <class Text>
    bool ReadTString(const char* key, Text& value, bool failIfEmpty = false)
    {
        return ReadText(key, value, failIfEmpty, &IChunkReader::ReadStringW);
    }

protected:
    ~IChunkReader() = default;

private:
    static constexpr int kShortText = 128;

    template <class Text, class Char>
    bool ReadText(const char* key, Text& value, bool failIfEmpty, bool (IChunkReader::*read)(const char*, Char*, int*, bool))
    {
        Char shortText[kShortText];
        int size = kShortText;
        if (!(this->*read)(key, shortText, &size, failIfEmpty) || size < 1) return false;
        if (size <= kShortText) {
            value.assign(shortText, static_cast<typename Text::size_type>(size - 1));
            return true;
        }
        Text longText;
        longText.resize(static_cast<typename Text::size_type>(size));
        int room = size;
        if (!(this->*read)(key, &longText[0], &room, failIfEmpty) || room != size) return false;
        longText.resize(static_cast<typename Text::size_type>(size - 1));
        value.swap(longText);
        return true;
    }
};
