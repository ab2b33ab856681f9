/*
 * A named constant with its value, type and unit stored as text. While it is in a list, the list
 * owns it and finds it by a key made from its name, so renaming has to go through the list. The
 * unit text is resolved to a unit object only when needed, through the list's quantity manager.
 */
#include "mathlang/constants/MathConstant.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/units/Units.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/constants/MathConstantList.h"

CMathConstant::CMathConstant(const std::string& name, const std::string& value, const std::string& type,
                             const std::string& unit)
    : m_name(name), m_value(value), m_type(type), m_unit(unit)
{
}

bool CMathConstant::SetName(const std::string& name)
{
    if (name == m_name) return true;
    if (!m_list) {
        m_name = name;
        return true;
    }
    // The constant finds itself too: a change of letter case only is refused.
    if (m_list->FindConstant(name)) return false;
    // RemoveConstant clears m_list, so the pointer is saved for adding the constant back.
    CMathConstantList* list = m_list;
    // The key comes from the name, so the constant leaves under the old key and returns under the
    // new one. Holding it in self keeps it alive in between. Observers hear a removal and then an
    // addition.
    std::unique_ptr<CMathConstant> self = list->RemoveConstant(this);
    m_name = name;
    list->AddConstant(std::move(self));
    return true;
}

void CMathConstant::SetUnit(const std::string& unit)
{
    m_unit = unit;
    // The cached object belongs to the old unit text. The next GetUnitObject looks it up again.
    m_unitObject = nullptr;
}

IUnit* CMathConstant::GetUnitObject()
{
    if (m_unitObject) return m_unitObject;
    IQuantityMgr* manager = m_list ? m_list->GetQuantityMgr() : nullptr;
    // A failed lookup is not remembered, so a constant outside a list can still find its unit
    // after joining one.
    if (manager) m_unitObject = manager->FindUnit(m_unit);
    return m_unitObject;
}

IQuantity* CMathConstant::GetQuantity()
{
    IUnit* unit = GetUnitObject();
    return unit ? unit->GetQuantity() : nullptr;
}

bool CMathConstant::ApplyEdit(const std::string& name, const std::string& value, const std::string& type,
                              const std::string& unit)
{
    // The name is the only part that can be refused, so it goes first and a refused edit changes
    // nothing.
    if (!SetName(name)) return false;
    SetValue(value);
    SetType(type);
    SetUnit(unit);
    if (m_list) m_list->Notify(kMathConstantAdded, this);
    return true;
}

CMathBlock* CMathConstant::GetBlock()
{
    return m_list ? m_list->GetBlock() : nullptr;
}

bool CMathConstant::Edit(HWND parent, IEditMathContext* context)
{
    return RunMathItemEditor(this, parent, context);
}

// Writes the fields directly, past SetName and SetUnit, so it does not update a list's key or the
// cached unit. It suits a constant that is not yet in a list.
bool CMathConstant::Load(IChunkReader* reader)
{
    reader->ReadString("Name", m_name, true);
    reader->ReadString("Type", m_type, true);
    reader->ReadString("Value", m_value, true);
    reader->ReadString("Unit", m_unit, true);
    return true;
}

bool CMathConstant::Save(IChunkWriter* writer)
{
    writer->WriteString("Name", m_name);
    writer->WriteString("Type", m_type);
    writer->WriteString("Value", m_value);
    writer->WriteString("Unit", m_unit);
    return true;
}

// The caller becomes the owner. The result is null when the constant is in no list.
std::unique_ptr<IMathBase> CMathConstant::Remove()
{
    return m_list ? m_list->RemoveConstant(this) : nullptr;
}
