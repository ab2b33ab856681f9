/*
 * Describes a channel: its id, data type, unit and a bag of display properties, which a second
 * descriptor in the profile's overrides block can replace. GetOverride finds or creates that
 * second one; getters ask it first, and setters decide through RoutesToOverride which of the two
 * bags takes a value. A change in either comes back as an event: the cached unit is dropped where
 * needed, then the observers are told. Unit and data type are looked up on first use and kept.
 */
#include "data/ChannelDescriptor.h"

#include <cstring>

#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/AliasChannel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataTypeRegistry.h"

namespace {

constexpr DWORD kOverrideEvents = kNotifyDestroyed | kEventTitleChanged | kEventDisplayChanged | kEventUnitChanged;
// Leaves out kNotifyDestroyed: the end of an override is not the end of this descriptor.
constexpr DWORD kPassedOnEvents = kEventTitleChanged | kEventDisplayChanged | kEventUnitChanged;

bool IsName(const char* name, const char* known)
{
    return name && _stricmp(name, known) == 0;
}

// Set and cleared on the user-interface thread by the library that owns the
// dialog.
constinit DescriptorEditor g_descriptorEditor = nullptr;

} // namespace

void SetDescriptorEditor(DescriptorEditor editor)
{
    g_descriptorEditor = editor;
}

void CChannelDescriptor::CPropertyObserver::OnPropertyChanged(const char* name)
{
    DWORD flags = kEventDisplayChanged;
    if (IsName(name, kPropDisplayName)) flags |= kEventTitleChanged;
    if (IsName(name, kPropDisplayUnit)) {
        flags |= kEventUnitChanged;
        // Dropped before observers are told, or one that calls GetUnit would still get the cached
        // unit.
        m_owner.DropUnit();
    }
    m_owner.NotifyObservers(flags | kNotifyImmediate);
}

// The bag is given the observer's address, so the observer has to be constructed before the bag.
CChannelDescriptor::CChannelDescriptor()
    : m_propertyObserver(std::make_unique<CPropertyObserver>(*this)), m_bag(m_propertyObserver.get())
{
}

CChannelDescriptor::CChannelDescriptor(const CQualifiedName& id) : CChannelDescriptor()
{
    m_id = id;
}

CChannelDescriptor::CChannelDescriptor(const CChannelDescriptor& other)
    : CSubject(),
      IObserver(),
      m_id(other.m_id),
      m_typeName(other.m_typeName),
      m_type(other.m_type),
      m_unit(other.m_unit),
      m_unitResolved(other.m_unitResolved),
      m_flags(other.m_flags),
      m_propertyObserver(std::make_unique<CPropertyObserver>(*this)),
      m_bag(other.m_bag)
{
    // The copied bag has to report to this descriptor's observer, not to the source's.
    m_bag.SetEvents(m_propertyObserver.get());
}

CChannelDescriptor::~CChannelDescriptor()
{
    NotifyObservers(kNotifyDestroyed);
    if (m_override) m_override->Unsubscribe(this, 0);
    // Cut off before the members go, so the bag cannot report to an observer that is being
    // destroyed.
    m_bag.SetEvents(nullptr);
    ReleaseNotifier(m_notifier);
}

INotifier* CChannelDescriptor::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CChannelDescriptor::NotifyObservers(DWORD flags)
{
    if (m_notifier && flags) m_notifier->Notify(this, flags);
}

void CChannelDescriptor::NotifyChanged(DWORD flags)
{
    NotifyObservers(flags);
    if (m_block && (flags & (kEventContentChanged | kEventStatusChanged)))
        m_block->NotifyEvents(kDescriptorChanged, this);
}

void CChannelDescriptor::OnNotify(ISubject* subject, DWORD events)
{
    if (subject && subject == static_cast<ISubject*>(m_override) && (events & kNotifyDestroyed)) {
        m_override = nullptr;
        // Without the override the own bag's values show again, so a bare kNotifyDestroyed is
        // turned into a unit and display change: the unit is dropped below and both flags are
        // passed on.
        events |= kEventUnitChanged | kEventDisplayChanged;
    }
    if (events & kEventUnitChanged) DropUnit();
    const DWORD passed = events & kPassedOnEvents;
    if (passed) NotifyObservers(passed | kNotifyImmediate);
}

CChannelProfile* CChannelDescriptor::GetProfile() const
{
    return m_block ? m_block->GetProfile() : nullptr;
}

void CChannelDescriptor::SetDataTypeName(const std::string& name)
{
    m_typeName = name;
    m_type.Reset();
}

IDataType* CChannelDescriptor::GetDataType()
{
    // A failed lookup is not remembered, so a type registered later is found by a later call.
    if (!m_type && !m_typeName.empty()) {
        IAppContext* context = GetAppContext();
        IDataTypeRegistry* registry = context ? context->GetDataTypeRegistry() : nullptr;
        if (registry) registry->FindType(m_typeName.c_str(), &m_type);
    }
    return m_type.Get();
}

IUnit* CChannelDescriptor::GetUnit()
{
    // m_unitResolved is kept apart from m_unit because null is a valid result of the lookup.
    if (m_unitResolved) return m_unit;
    CChannelProfile* profile = GetProfile();
    // Outside a profile nothing is marked as resolved, so the next call tries again.
    if (!profile) return m_unit;
    std::string symbol;
    GetAsciiProperty(kPropDisplayUnit, symbol);
    IQuantityMgr* quantities = profile->GetQuantityMgr();
    // An empty symbol is looked up too: it names the unit of unitless channels.
    m_unit = quantities ? quantities->FindUnit(symbol) : nullptr;
    // Set only after GetAsciiProperty, which may attach an override and drop the unit on the way.
    m_unitResolved = true;
    return m_unit;
}

IQuantity* CChannelDescriptor::GetQuantity()
{
    IUnit* unit = GetUnit();
    return unit ? unit->GetQuantity() : nullptr;
}

tstring CChannelDescriptor::GetTitle(bool withUnit)
{
    tstring name;
    m_id.GetName(name);
    if (!withUnit) return name;
    IUnit* unit = GetUnit();
    if (!unit || unit->GetDisplay().empty()) return name;
    // The name Speed with the unit display km/h gives "Speed [km/h]".
    return FormatString(L"%s [%s]", name.c_str(), unit->GetDisplay().c_str());
}

std::string CChannelDescriptor::GetDisplayUnitName()
{
    std::string symbol;
    GetAsciiProperty(kPropDisplayUnit, symbol);
    return symbol;
}

void CChannelDescriptor::SetInterpolationMode(int mode)
{
    if (mode == GetInterpolationMode()) return;
    SetIntProperty(kPropInterpolationMode, mode);
    if (CChannelProfile* profile = GetProfile()) profile->RefreshAll(false);
}

void CChannelDescriptor::InitNumericDefaults()
{
    // Written straight into the own bag, past the routing that SetIntProperty does.
    m_bag.SetInt(kPropDisplayDPS, 2);
    m_bag.SetInt(kPropInterpolationMode, 3);
}

void CChannelDescriptor::SetLoggedName(const tstring& name)
{
    m_loggedName = name;
    m_flags |= kHasLoggedName;
}

void CChannelDescriptor::SetLoggedUnit(const std::string& unit)
{
    m_loggedUnit = unit;
    m_flags |= kHasLoggedUnit;
}

// Returns the descriptor of the same id in the profile's overrides block and creates an empty one
// if there is none, so even a read can add a descriptor there. A missing block or profile is not
// remembered; the next call looks again.
CChannelDescriptor* CChannelDescriptor::GetOverride()
{
    if (m_flags & kNoOverride) return nullptr;
    if (m_override || !m_block) return m_override;
    CChannelProfile* profile = GetProfile();
    if (!profile) return nullptr;
    CChannelDescriptorBlock* overrides = profile->GetOverrides();
    // A descriptor that lies in the overrides block has no override itself, which ends the
    // forwarding of the setters there.
    if (!overrides || overrides == m_block) return nullptr;
    CChannelDescriptor* found = nullptr;
    if (!overrides->FindDescriptor(m_id, &found)) {
        found = AddOwned(overrides, &CChannelDescriptorBlock::AddDescriptor,
                         std::make_unique<CChannelDescriptor>(m_id));
        if (!found) return nullptr;
    }
    // The unit may have been resolved from the own bag alone, and the override can name another.
    DropUnit();
    found->Subscribe(this, kOverrideEvents);
    m_override = found;
    return m_override;
}

bool CChannelDescriptor::HasOverride(const char* name)
{
    CChannelDescriptor* override = GetOverride();
    return override && override->m_bag.HasProperty(name);
}

bool CChannelDescriptor::HasAnyOverride()
{
    CChannelDescriptor* override = GetOverride();
    // GetOverride may just have created the override, so its existence proves nothing; the bag
    // decides.
    return override && !override->m_bag.IsEmpty();
}

bool CChannelDescriptor::RemoveProperty(const char* name)
{
    // Touches this descriptor's own bag only. RemoveOverride calls it on the override, whose event
    // then makes this descriptor drop its unit and tell its observers.
    if (!m_bag.RemoveProperty(name)) return false;
    DWORD flags = kEventTitleChanged | kEventDisplayChanged | kNotifyImmediate;
    if (IsName(name, kPropDisplayUnit)) {
        DropUnit();
        flags |= kEventUnitChanged;
    }
    NotifyChanged(flags);
    return true;
}

void CChannelDescriptor::RemoveOverride(const char* name)
{
    if (CChannelDescriptor* override = GetOverride()) override->RemoveProperty(name);
}

bool CChannelDescriptor::FloatsDiffer(float a, float b)
{
    IUnit* unit = GetUnit();
    const int places = GetDisplayDPS();
    const double shownA = unit ? unit->FromSI(a) : a;
    const double shownB = unit ? unit->FromSI(b) : b;
    return FormatString(L"%.*f", places, shownA) != FormatString(L"%.*f", places, shownB);
}

// Getters: the override's own value first, then the own bag.
#define VEXLO_DESCRIPTOR_GETTER(Method, BagGetter, Type)                                  \
    bool CChannelDescriptor::Method(const char* name, Type& value)                        \
    {                                                                                     \
        CChannelDescriptor* override = GetOverride();                                     \
        if (override && override->m_bag.BagGetter(name, value)) return true;              \
        return m_bag.BagGetter(name, value);                                              \
    }

// False means that neither bag gave a value. GetUnit reads through the Ascii version, so an
// override's unit wins there too.
VEXLO_DESCRIPTOR_GETTER(GetColorProperty, GetColor, COLORREF)
VEXLO_DESCRIPTOR_GETTER(GetFloatProperty, GetFloat, float)
VEXLO_DESCRIPTOR_GETTER(GetIntProperty, GetInt, int)
VEXLO_DESCRIPTOR_GETTER(GetAsciiProperty, GetAscii, std::string)
VEXLO_DESCRIPTOR_GETTER(GetStringProperty, GetString, tstring)
#undef VEXLO_DESCRIPTOR_GETTER

bool CChannelDescriptor::GetBoolProperty(const char* name, bool& value)
{
    // Only numbers above zero count as true, so -1 reads as false; value stays as it was if the
    // property is missing.
    int number = 0;
    if (!GetIntProperty(name, number)) return false;
    value = number > 0;
    return true;
}

// Decides whether a setter writes to the override. It does if the override already holds the
// property, or if the own bag holds a different value or one it cannot return as this type; a
// property in neither bag goes to the own one. With 2 in the own bag, setting 3 goes to the
// override and setting 2 stays in the own bag; once the override holds 3, setting 2 goes there as
// well.
template <class Value, class Getter, class Differs>
bool CChannelDescriptor::RoutesToOverride(CChannelDescriptor* override, const char* name, const Value& value,
                                          Getter get, Differs differs)
{
    if (!override) return false;
    if (override->m_bag.HasProperty(name)) return true;
    if (!m_bag.HasProperty(name)) return false;
    Value own{};
    return !(m_bag.*get)(name, own) || differs(own, value);
}

bool CChannelDescriptor::SetIntProperty(const char* name, int value)
{
    CChannelDescriptor* override = GetOverride();
    if (RoutesToOverride(override, name, value, &CPropertyBag::GetInt, [](int a, int b) { return a != b; }))
        return override->SetIntProperty(name, value);
    m_bag.SetInt(name, value);
    return true;
}

bool CChannelDescriptor::SetBoolProperty(const char* name, bool value)
{
    return SetIntProperty(name, value ? 1 : 0);
}

bool CChannelDescriptor::SetColorProperty(const char* name, COLORREF value)
{
    CChannelDescriptor* override = GetOverride();
    if (RoutesToOverride(override, name, value, &CPropertyBag::GetColor,
                         [](COLORREF a, COLORREF b) { return a != b; }))
        return override->SetColorProperty(name, value);
    m_bag.SetColor(name, value);
    return true;
}

bool CChannelDescriptor::SetFloatProperty(const char* name, float value)
{
    CChannelDescriptor* override = GetOverride();
    // Scale limits always belong to the session.
    const bool scale = IsName(name, kPropDisplayMin) || IsName(name, kPropDisplayMax);
    // Scale limits skip the comparison and reach the override even when neither bag holds them;
    // without an override they land in the own bag.
    if (override && (scale || RoutesToOverride(override, name, value, &CPropertyBag::GetFloat,
                                               [this](float a, float b) { return FloatsDiffer(a, b); })))
        return override->SetFloatProperty(name, value);
    m_bag.SetFloat(name, value);
    return true;
}

bool CChannelDescriptor::SetAsciiProperty(const char* name, const std::string& value)
{
    CChannelDescriptor* override = GetOverride();
    if (RoutesToOverride(override, name, value, &CPropertyBag::GetAscii,
                         [](const std::string& a, const std::string& b) { return a != b; }))
        return override->SetAsciiProperty(name, value);
    m_bag.SetAscii(name, value);
    return true;
}

bool CChannelDescriptor::SetStringProperty(const char* name, const tstring& value)
{
    CChannelDescriptor* override = GetOverride();
    if (RoutesToOverride(override, name, value, &CPropertyBag::GetString,
                         [](const tstring& a, const tstring& b) { return a != b; }))
        return override->SetStringProperty(name, value);
    m_bag.SetString(name, value);
    return true;
}

CChannel* CChannelDescriptor::FindChannel(CChannelBlock* block)
{
    CChannel* channel = nullptr;
    if (block) block->FindChannel(m_id, &channel);
    return channel;
}

CAliasChannel* CChannelDescriptor::CreateAliasChannel(CChannelBlock* block)
{
    CChannel* target = FindChannel(block);
    // A new alias belongs to the caller; null means the block and its children lack this id.
    return target ? new CAliasChannel(this, target) : nullptr;
}

bool CChannelDescriptor::EditProperties(HWND owner, CChannel* channel)
{
    return g_descriptorEditor && g_descriptorEditor(owner, this, channel);
}

// The letter names the accessors that fit: s for String, i for Int, f for Float, a for Ascii. An
// unknown or null name gives 0.
char CChannelDescriptor::GetPropertyType(const char* name)
{
    if (IsName(name, kPropDisplayName)) return 's';
    if (IsName(name, kPropInterpolationMode) || IsName(name, kPropDisplayDPS) || IsName(name, kPropDisplayPriority) ||
        IsName(name, kPropDisplayColorIndex))
        return 'i';
    if (IsName(name, kPropDisplayMin) || IsName(name, kPropDisplayMax)) return 'f';
    if (IsName(name, kPropDisplayUnit)) return 'a';
    return 0;
}

int DefaultColorIndexForName(int counter, const tstring& name)
{
    struct Fragment {
        const wchar_t* text;
        int index;
    };
    // Order matters, as the first fragment contained in the name wins: "Gbox Oil Temp Rear" gets 1
    // from Rear, not 5 from Gbox Oil Temp. The search is case-sensitive.
    static constexpr Fragment kFragments[] = {
        {L"FL", 0}, {L"FR", 4}, {L"RL", 6}, {L"RR", 3}, {L"Left", 7}, {L"Right", 3}, {L"Front", 6}, {L"Rear", 1},
        {L"Throttle Pos", 2}, {L"Corr Speed", 4}, {L"Engine RPM", 0}, {L"Steered Angle", 1}, {L"G Force Lat", 3},
        {L"G Force Long", 1}, {L"G Force Vert", 5}, {L"Engine Temp", 4}, {L"Eng Oil Temp", 1}, {L"Eng Oil Pres", 7},
        {L"Bat Volts", 3}, {L"Fuel Pres", 6}, {L"Exhaust Temp 1", 0}, {L"Exhaust Temp 2", 7}, {L"Exhaust Temp 3", 2},
        {L"Exhaust Temp 4", 3}, {L"Exhaust Temp 5", 4}, {L"Exhaust Temp 6", 6}, {L"Exhaust Temp 7", 1},
        {L"Exhaust Temp 8", 5}, {L"Gbox Oil Temp", 5}, {L"Diff Oil Temp", 2},
    };
    // Adding 8 keeps the index within 0 to 7 for a negative counter too: -1 % 8 is -1, which
    // becomes 7, while 10 gives 2.
    const int fallback = ((counter % 8) + 8) % 8;
    if (name.empty()) return fallback;
    for (const Fragment& fragment : kFragments) {
        if (name.find(fragment.text) != tstring::npos) return fragment.index;
    }
    return fallback;
}
