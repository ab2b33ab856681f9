/*
 * Saves channel descriptors to chunks and loads them again. Save writes the id and type, then
 * sends CPropChunkWriter through the property bag, where each Visit method picks the writer call
 * for its kind of value. Load works from fixed lists of keys instead, so a new property needs an
 * entry there to be read back.
 */
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"

void CPropChunkWriter::VisitString(CPropertyBag::CStringProperty& property)
{
    m_writer->WriteTString(property.GetName(), property.GetValue());
}

void CPropChunkWriter::VisitAscii(CPropertyBag::CAsciiProperty& property)
{
    m_writer->WriteString(property.GetName(), property.GetValue());
}

void CPropChunkWriter::VisitInt(CPropertyBag::CIntProperty& property)
{
    m_writer->WriteInt(property.GetName(), property.GetValue());
}

void CPropChunkWriter::VisitFloat(CPropertyBag::CFloatProperty& property)
{
    m_writer->WriteFloat(property.GetName(), property.GetValue());
}

void CPropChunkWriter::VisitColor(CPropertyBag::CColorProperty& property)
{
    m_writer->WriteColor(property.GetName(), property.GetValue());
}

void CChannelDescriptor::Save(IChunkWriter* writer)
{
    if (!writer) return;
    writer->WriteStringA("Id", m_id.GetNameA());
    writer->WriteString("Type", m_typeName);
    CPropChunkWriter properties(writer);
    m_bag.Accept(properties);
}

void CChannelDescriptor::Load(IChunkReader* reader)
{
    if (!reader) return;
    std::string text;
    // A chunk without an id gives the descriptor an empty one, while a missing type keeps the type
    // it had.
    m_id.Set(reader->ReadString("Id", text, true) ? text.c_str() : "");
    if (reader->ReadString("Type", text, true)) SetDataTypeName(text);
    for (const char* key : {kPropInterpolationMode, kPropDisplayColorIndex, kPropDisplayDPS, kPropDisplayPriority}) {
        int value = 0;
        // Only keys found in the chunk are set; for the rest the bag keeps what it held.
        if (reader->ReadInt(key, value)) m_bag.SetInt(key, value);
    }
    for (const char* key : {kPropDisplayMin, kPropDisplayMax}) {
        float value = 0.0f;
        if (reader->ReadFloat(key, value)) m_bag.SetFloat(key, value);
    }
    if (reader->ReadString(kPropDisplayUnit, text, true)) m_bag.SetAscii(kPropDisplayUnit, text);
}
