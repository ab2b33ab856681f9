/*
 * Gives the typed read and write methods of the chunk interfaces one common name each, so that the
 * type of the value picks the method and generic code can handle mixed settings. The reader or
 * writer must not be null.
 */
#include "core/chunks/ChunkSettings.h"

bool ReadChunkValue(IChunkReader* reader, const char* key, bool& value) { return reader->ReadBool(key, value); }
bool ReadChunkValue(IChunkReader* reader, const char* key, int& value) { return reader->ReadInt(key, value); }
bool ReadChunkValue(IChunkReader* reader, const char* key, float& value) { return reader->ReadFloat(key, value); }
bool ReadChunkValue(IChunkReader* reader, const char* key, tstring& value) { return reader->ReadTString(key, value); }
// Of these overloads, a raw wide string pointer would select this one, since pointer to bool beats
// a conversion to tstring; pass a tstring for text.
void WriteChunkValue(IChunkWriter* writer, const char* key, bool value) { writer->WriteBool(key, value); }
void WriteChunkValue(IChunkWriter* writer, const char* key, int value) { writer->WriteInt(key, value); }
void WriteChunkValue(IChunkWriter* writer, const char* key, float value) { writer->WriteFloat(key, value); }
void WriteChunkValue(IChunkWriter* writer, const char* key, const tstring& value) { writer->WriteTString(key, value); }
