/*
 * Resolves a channel descriptor through an ordered list of alternative names, and layers a merged
 * variant over that list. Lookups walk the names in order, so editing the list changes which
 * channel is found; successful edits are announced through NotifyChanged. The merged variant
 * watches its definition and an optional target, and forgets either one when it reports its
 * destruction. Property reads try the override first, then the target or the definition, while
 * writes go to the definition's override and leave the target as it is.
 */
#include "data/ChannelDescriptorAlias.h"

#include <algorithm>
#include <cstring>

#include "data/ChannelBlock.h"

namespace {

// Destruction has to be in the mask: without it OnNotify could not clear the two pointers, and the
// destructor would unsubscribe from a dead object.
constexpr DWORD kMergedEvents = kNotifyDestroyed | kEventUnitChanged;

} // namespace

// The first alias the block resolves wins, so list order is priority: with aliases A, B and C and
// a block that knows only B and C, B's channel is returned. A null block or no match gives null.
CChannel* CChannelDescriptorAlias::FindChannel(CChannelBlock* block)
{
    if (!block) return nullptr;
    for (const CQualifiedName& id : m_aliases) {
        CChannel* channel = nullptr;
        if (block->FindChannel(id, &channel)) return channel;
    }
    return nullptr;
}

int CChannelDescriptorAlias::IndexOfAlias(const CQualifiedName& id) const
{
    for (size_t i = 0; i < m_aliases.size(); ++i) {
        if (IsSameName(m_aliases[i].GetNameA(), id.GetNameA())) return static_cast<int>(i);
    }
    return -1;
}

// The result points into m_aliases, so adding or removing an alias can invalidate it, and moving
// one can change the name it refers to.
const CQualifiedName* CChannelDescriptorAlias::FindAlias(const CQualifiedName& id) const
{
    const int index = IndexOfAlias(id);
    return index < 0 ? nullptr : &m_aliases[index];
}

bool CChannelDescriptorAlias::AddAlias(const CQualifiedName& id, int position)
{
    if (IndexOfAlias(id) >= 0) return false;
    // An out-of-range position appends instead of failing: with three aliases, 1 inserts before
    // the second entry, while -1 and 3 both put the new one last.
    if (position < 0 || position >= static_cast<int>(m_aliases.size())) m_aliases.push_back(id);
    else m_aliases.insert(m_aliases.begin() + position, id);
    NotifyChanged(kEventContentChanged);
    return true;
}

bool CChannelDescriptorAlias::AddAliasOf(CChannelDescriptor* descriptor, int position)
{
    return descriptor && AddAlias(descriptor->GetId(), position);
}

bool CChannelDescriptorAlias::RemoveAlias(const CQualifiedName& id)
{
    const int index = IndexOfAlias(id);
    if (index < 0) return false;
    m_aliases.erase(m_aliases.begin() + index);
    NotifyChanged(kEventContentChanged);
    return true;
}

bool CChannelDescriptorAlias::MoveAliasUp(const CQualifiedName& id)
{
    const int index = IndexOfAlias(id);
    // Index 0 has nothing above it and -1 means the name is unknown; both must leave here, before
    // index - 1 can fall outside the list.
    if (index <= 0) return false;
    std::swap(m_aliases[index], m_aliases[index - 1]);
    // A reorder is reported as a status change, unlike the content change sent by AddAlias and
    // RemoveAlias.
    NotifyChanged(kEventStatusChanged);
    return true;
}

bool CChannelDescriptorAlias::MoveAliasDown(const CQualifiedName& id)
{
    const int index = IndexOfAlias(id);
    if (index < 0 || index >= GetLastAliasIndex()) return false;
    std::swap(m_aliases[index], m_aliases[index + 1]);
    NotifyChanged(kEventStatusChanged);
    return true;
}

// The definition must not be null: its alias part is copied into the base before the body
// subscribes to it.
CChannelDescriptorMergedAlias::CChannelDescriptorMergedAlias(CChannelDescriptorAlias* definition)
    : CChannelDescriptorAlias(*definition), m_definition(definition)
{
    m_definition->Subscribe(this, kMergedEvents);
}

CChannelDescriptorMergedAlias::~CChannelDescriptorMergedAlias()
{
    if (m_definition) m_definition->Unsubscribe(this, 0);
    if (m_target) m_target->Unsubscribe(this, 0);
}

std::unique_ptr<CChannelDescriptor> CChannelDescriptorMergedAlias::Clone() const
{
    // With no definition left, the result is a plain alias. Otherwise the copy starts from the
    // definition's current state and makes its own subscriptions to definition and target.
    if (!m_definition) return std::make_unique<CChannelDescriptorAlias>(*this);
    auto copy = std::make_unique<CChannelDescriptorMergedAlias>(m_definition);
    copy->SetTarget(m_target);
    return copy;
}

void CChannelDescriptorMergedAlias::SetTarget(CChannelDescriptor* target)
{
    if (m_target) {
        // The type name mirrors the target's, so it is cleared with the old target and stays empty
        // when the new one is null.
        SetDataTypeName(std::string());
        m_target->Unsubscribe(this, 0);
    }
    m_target = target;
    // The display unit is read through the target, so it follows it.
    DropUnit();
    if (m_target) {
        m_target->Subscribe(this, kMergedEvents);
        SetDataTypeName(m_target->GetDataTypeName());
    }
}

void CChannelDescriptorMergedAlias::OnNotify(ISubject* subject, DWORD events)
{
    if (events & kNotifyDestroyed) {
        // The comparison is made on ISubject pointers because converting to a base class can
        // change the address.
        if (subject == static_cast<ISubject*>(m_definition)) m_definition = nullptr;
        if (subject == static_cast<ISubject*>(m_target)) m_target = nullptr;
    }
    CChannelDescriptorAlias::OnNotify(subject, events);
}

// Looks in the override's own property bag first. After that a target, if throughTarget allows it,
// has the final say: when it lacks the property the read fails, even if the definition has a
// value. The definition is asked only when there is no target or the property must not come from
// it.
template <class Value>
bool CChannelDescriptorMergedAlias::Read(const char* name, Value& value,
                                         bool (CPropertyBag::*own)(const char*, Value&) const,
                                         bool (CChannelDescriptor::*getter)(const char*, Value&), bool throughTarget)
{
    if (CChannelDescriptor* override = GetOverride()) {
        if ((override->GetOwnProperties().*own)(name, value)) return true;
    }
    if (m_target && throughTarget) return (m_target->*getter)(name, value);
    return m_definition && (m_definition->*getter)(name, value);
}

// The setters pass equal as true when the target already holds the value; nothing is stored then
// and the result is false. With a target value of 5, writing 5 returns false, while writing 6 goes
// to the override. A missing definition or override also gives false.
template <class Value, class Param>
bool CChannelDescriptorMergedAlias::Write(const char* name, Param value,
                                          bool (CChannelDescriptor::*getter)(const char*, Value&),
                                          bool (CChannelDescriptor::*setter)(const char*, Param), bool equal)
{
    if (m_target && equal) return false;
    // The cached unit goes before the write is tried, so it is dropped even if the override is
    // missing or refuses the value.
    if (name && _stricmp(name, kPropDisplayUnit) == 0) DropUnit();
    CChannelDescriptor* override = m_definition ? m_definition->GetOverride() : nullptr;
    return override && (override->*setter)(name, value);
}

#define VEXLO_MERGED_GETTER(Method, BagGetter, Type, Through)                                         \
    bool CChannelDescriptorMergedAlias::Method(const char* name, Type& value)                        \
    {                                                                                                \
        return Read<Type>(name, value, &CPropertyBag::BagGetter, &CChannelDescriptor::Method, Through); \
    }

// Through is pasted into the method body, which lets the string getter test name: the display name
// bypasses the target and comes from the override or the definition. The null test keeps _stricmp
// from receiving a null name.
VEXLO_MERGED_GETTER(GetColorProperty, GetColor, COLORREF, true)
VEXLO_MERGED_GETTER(GetFloatProperty, GetFloat, float, true)
VEXLO_MERGED_GETTER(GetIntProperty, GetInt, int, true)
VEXLO_MERGED_GETTER(GetAsciiProperty, GetAscii, std::string, true)
VEXLO_MERGED_GETTER(GetStringProperty, GetString, tstring, !name || _stricmp(name, kPropDisplayName) != 0)
#undef VEXLO_MERGED_GETTER

bool CChannelDescriptorMergedAlias::GetBoolProperty(const char* name, bool& value)
{
    int number = 0;
    if (!GetIntProperty(name, number)) return false;
    // Only positive numbers count as true, so both 0 and -1 read as false. On a failed read value
    // is left alone.
    value = number > 0;
    return true;
}

bool CChannelDescriptorMergedAlias::SetIntProperty(const char* name, int value)
{
    int current = 0;
    const bool equal = m_target && m_target->GetIntProperty(name, current) && current == value;
    return Write<int, int>(name, value, &CChannelDescriptor::GetIntProperty, &CChannelDescriptor::SetIntProperty, equal);
}

bool CChannelDescriptorMergedAlias::SetBoolProperty(const char* name, bool value)
{
    return SetIntProperty(name, value ? 1 : 0);
}

bool CChannelDescriptorMergedAlias::SetColorProperty(const char* name, COLORREF value)
{
    COLORREF current = 0;
    const bool equal = m_target && m_target->GetColorProperty(name, current) && current == value;
    return Write<COLORREF, COLORREF>(name, value, &CChannelDescriptor::GetColorProperty,
                                     &CChannelDescriptor::SetColorProperty, equal);
}

bool CChannelDescriptorMergedAlias::SetFloatProperty(const char* name, float value)
{
    float current = 0.0f;
    // Floats are matched with FloatsDiffer instead of ==, so what counts as unchanged is decided
    // there.
    const bool equal = m_target && m_target->GetFloatProperty(name, current) && !FloatsDiffer(current, value);
    return Write<float, float>(name, value, &CChannelDescriptor::GetFloatProperty,
                               &CChannelDescriptor::SetFloatProperty, equal);
}

bool CChannelDescriptorMergedAlias::SetAsciiProperty(const char* name, const std::string& value)
{
    std::string current;
    const bool equal = m_target && m_target->GetAsciiProperty(name, current) && current == value;
    // Both template arguments are spelled out because the getter fills a plain string while the
    // setter takes a const reference, and deduction of Param would conflict.
    return Write<std::string, const std::string&>(name, value, &CChannelDescriptor::GetAsciiProperty,
                                                  &CChannelDescriptor::SetAsciiProperty, equal);
}

bool CChannelDescriptorMergedAlias::SetStringProperty(const char* name, const tstring& value)
{
    tstring current;
    const bool equal = m_target && m_target->GetStringProperty(name, current) && current == value;
    return Write<tstring, const tstring&>(name, value, &CChannelDescriptor::GetStringProperty,
                                          &CChannelDescriptor::SetStringProperty, equal);
}
