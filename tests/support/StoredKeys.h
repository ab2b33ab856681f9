#pragma once
// Stored settings written as a test lists them: key, type and value, one
// line each as WrittenValues prints them ("Style int 2"), so that a chunk
// made from the list and the lines an object saves compare directly.
#include <string>
#include <vector>

#include "ChunkLoad.h"
#include "core/TextConversion.h"
#include "interfaces/chunks/IChunkWriter.h"

struct StoredKey {
    const char* key;
    const char* type; // "int", "bool", "float" or "text"
    const char* value;
};

inline std::vector<std::string> StoredLines(const std::vector<StoredKey>& keys)
{
    std::vector<std::string> lines;
    for (const StoredKey& k : keys) lines.push_back(std::string(k.key) + ' ' + k.type + ' ' + k.value);
    return lines;
}

inline void WriteStoredKeys(IChunkWriter* writer, const std::vector<StoredKey>& keys)
{
    for (const StoredKey& k : keys) {
        const std::string type = k.type;
        if (type == "int")
            writer->WriteInt(k.key, std::stoi(k.value));
        else if (type == "bool")
            writer->WriteBool(k.key, std::string(k.value) == "1");
        else if (type == "float")
            writer->WriteFloat(k.key, std::stof(k.value));
        else
            writer->WriteTString(k.key, FromUtf8(k.value));
    }
}

// A chunk holding the keys, handed to load as a reader.
template <class Load>
void LoadStoredKeys(const std::vector<StoredKey>& keys, Load load)
{
    WrittenRootChunk chunk([&](IChunkWriter* writer) { WriteStoredKeys(writer, keys); });
    load(&chunk.Root());
}
