#pragma once
// A chunk writer that keeps the values it is given, one line each in the
// order written: key, type and value. Child chunks are not followed.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "core/chunks/ChunkWriter.h"

class WrittenValues : public CChunkWriter {
public:
    void WriteInt(const char* key, int value) override { Add(key, "int", value); }
    void WriteBool(const char* key, bool value) override { Add(key, "bool", value); }
    void WriteFloat(const char* key, float value) override { Add(key, "float", value); }
    void WriteWideText(const char* key, const tstring& value) override { Add(key, "text", ToUtf8(value)); }
    // The lines from the first with the key on.
    std::vector<std::string> From(const std::string& key) const
    {
        auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.compare(0, key.size() + 1, key + " ") == 0;
        });
        return {first, lines.end()};
    }

private:
    template <class T>
    void Add(const char* key, const char* type, const T& value)
    {
        std::ostringstream line;
        line << key << ' ' << type << ' ' << value;
        lines.push_back(line.str());
    }
    std::vector<std::string> lines;
};
