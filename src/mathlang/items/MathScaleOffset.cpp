/*
 * Keeps a scale, an offset and a unit, and turns them together with the name into the text of a
 * maths expression. A change of name, unit or numbers ends in UpdateScript, so the stored script
 * follows the fields. The setters return early when nothing changed.
 */
#include "mathlang/items/MathScaleOffset.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "mathlang/constants/MathBlock.h"

bool CMathScaleOffset::Load(IChunkReader* reader)
{
    // The expression's own Load is not called: the script is derived, so it is rebuilt below once
    // the fields are read.
    CMathItem::Load(reader);
    LoadIdentity(reader);
    reader->ReadFloat("Scale", m_scale);
    reader->ReadFloat("Offset", m_offset);
    UpdateScript();
    return true;
}

bool CMathScaleOffset::Save(IChunkWriter* writer)
{
    CMathExpression::Save(writer);
    writer->WriteFloat("Scale", m_scale);
    writer->WriteFloat("Offset", m_offset);
    return true;
}

bool CMathScaleOffset::Accept(IMathItemsAction* action)
{
    return action->VisitScaleOffset(this);
}

void CMathScaleOffset::SetName(const CQualifiedName& name)
{
    if (name == GetName()) return;
    CMathExpression::SetName(name);
    UpdateScript();
}

void CMathScaleOffset::SetUnit(const std::string& unit)
{
    if (unit == GetUnit()) return;
    CMathExpression::SetUnit(unit);
    UpdateScript();
}

void CMathScaleOffset::SetScaleOffset(float scale, float offset, const std::string& unit)
{
    if (scale == m_scale && offset == m_offset && unit == GetUnit()) return;
    m_scale = scale;
    m_offset = offset;
    CMathExpression::SetUnit(unit);
    UpdateScript();
}

void CMathScaleOffset::GetScaleOffset(float& scale, float& offset, std::string& unit) const
{
    scale = m_scale;
    offset = m_offset;
    unit = GetUnit();
}

void CMathScaleOffset::UpdateScript()
{
    char text[1024];
    // Scale 2 and offset 1.5 on Speed in km/h give ('Speed'[km/h] * 2.000000) + 1.500000.
    _snprintf(text, sizeof(text), "('%s'[%s] * %f) + %f", GetNamePart(GetName()).c_str(), GetUnit().c_str(),
              static_cast<double>(m_scale), static_cast<double>(m_offset));
    // _snprintf writes no terminator when the text fills the buffer.
    text[sizeof(text) - 1] = '\0';
    StoreScript(text);
}
