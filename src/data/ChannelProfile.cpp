/*
 * Holds the overrides, aliases and quantity manager shared by the users of a profile, creating
 * each one on first request. Edits to the profile's own alias block trigger a new merge, while the
 * channel selection settings are read from and stored to the preferences directly.
 */
#include "data/ChannelProfile.h"

#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "core/units/Units.h"
#include "data/units/UnitsFileRegistry.h"

CChannelProfile::~CChannelProfile()
{
    // Subscribers are told first, while the aliases, overrides and quantity manager still exist.
    // The notifier itself is released last.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    m_aliases.reset();
    m_overrides.reset();
    if (m_quantityMgr) m_quantityMgr->Release();
    ReleaseNotifier(m_notifier);
}

INotifier* CChannelProfile::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

CChannelProfile::COverrides* CChannelProfile::GetOverrides()
{
    if (!m_overrides) m_overrides = std::make_unique<COverrides>(this);
    return m_overrides.get();
}

CChannelProfile::CAliases* CChannelProfile::GetAliases()
{
    if (!m_aliases) m_aliases = std::make_unique<CAliases>(this);
    return m_aliases.get();
}

IQuantityMgr* CChannelProfile::GetQuantityMgr() const
{
    // Read once, by whichever thread asks first (the maths worker asks too):
    // a missing or bad units file is not parsed again on every lookup.
    std::call_once(m_unitsRead, [this] {
        CUnitsFileRegistry* registry = GetUnitsFileRegistry();
        const tstring folder = ReadPrefText(L"DirectoriesUnitsFolder");
        // A manager installed earlier through SetQuantityMgr is kept. The once flag is used up
        // even when this returns early, so a folder set later does not cause another attempt.
        if (m_quantityMgr || !registry || folder.empty()) return;
        tpath path(folder);
        path.Append(ReadPrefText(L"Locale")).Append(L"units.xml");
        m_quantityMgr = registry->Import(path.GetString().c_str());
    });
    return m_quantityMgr;
}

// Takes over the caller's reference: there is no AddRef here, and the destructor or the next
// replacement releases it. Passing the current manager again changes nothing, as releasing it
// would leave m_quantityMgr dangling.
void CChannelProfile::SetQuantityMgr(IQuantityMgr* manager)
{
    if (manager == m_quantityMgr) return;
    if (m_quantityMgr) m_quantityMgr->Release();
    m_quantityMgr = manager;
}

CChannel* CChannelProfile::FindChannel(const CQualifiedName&, CChannelBlock*)
{
    return nullptr;
}

CChannelDescriptorBlock* CChannelProfile::GetDescriptorBlock(const tstring&)
{
    return nullptr;
}

int CChannelProfile::GetChannelSelectView()
{
    return ReadPrefInt(L"ChannelSelectView");
}

void CChannelProfile::SetChannelSelectView(int view)
{
    StorePrefInt(L"ChannelSelectView", view);
}

int CChannelProfile::GetChannelSelectSort()
{
    return ReadPrefInt(L"ChannelSelectSort");
}

void CChannelProfile::SetChannelSelectSort(int sort)
{
    StorePrefInt(L"ChannelSelectSort", sort);
}

CChannelDescriptor* CChannelProfile::FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block)
{
    CChannelDescriptor* descriptor = nullptr;
    if (block && block->FindDescriptor(name, &descriptor)) return descriptor;
    return nullptr;
}

void CChannelProfile::CAliases::NotifyEvents(DWORD flags, CChannelDescriptor* descriptor)
{
    CAliasBlock::NotifyEvents(flags, descriptor);
    // Clones share m_profile, and filling one raises events as well. Only the block the profile
    // itself uses may start a merge, so CopyFrom in Clone does not set one off.
    if (m_profile && m_profile->PeekAliases() == this) m_profile->MergeAll();
}

// The caller owns the returned object and has to delete it.
CChannelProfile::CAliases* CChannelProfile::CAliases::Clone() const
{
    auto* copy = new CAliases(m_profile);
    copy->CopyFrom(*this);
    return copy;
}
