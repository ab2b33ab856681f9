#pragma once
// The session-wide part of the channel profile that descriptors and layers
// rely on: the override descriptors, the alias definitions and the quantity
// manager. (The profile's items, merges and setup-sheet watcher are built
// on top of this.)

#include <memory>
#include <mutex>

#include "core/notifier/Notifier.h"
#include "data/ChannelDescriptorBlock.h"

class CMathBlock;
class IQuantityMgr;

constexpr int kChannelProfileSubjectType = 7;

class CChannelProfile : public CSubject {
public:
    // The blocks of the profile itself: no owning data block; their profile
    // accessor answers this profile.
    class COverrides : public CChannelDescriptorBlock {
    public:
        explicit COverrides(CChannelProfile* profile) : CChannelDescriptorBlock(nullptr, L"Overrides"), m_profile(profile) {}
        CChannelProfile* GetProfile() override { return m_profile; }

    private:
        CChannelProfile* m_profile;   // not owned
    };

    class CAliases : public CAliasBlock {
    public:
        explicit CAliases(CChannelProfile* profile) : CAliasBlock(nullptr, L"Aliases"), m_profile(profile) {}
        CChannelProfile* GetProfile() override { return m_profile; }
        // An edit of the profile's own alias block re-merges every log; a
        // clone's edits do not.
        void NotifyEvents(DWORD flags, CChannelDescriptor* descriptor) override;
        // A new alias block of the same profile holding a copy, for editors.
        CAliases* Clone() const;

    private:
        CChannelProfile* m_profile;   // not owned
    };

    CChannelProfile() = default;
    ~CChannelProfile() override;
    CChannelProfile(const CChannelProfile&) = delete;
    CChannelProfile& operator=(const CChannelProfile&) = delete;

    int GetTypeId() override { return kChannelProfileSubjectType; }
    INotifier* GetNotifier() override;

    COverrides* GetOverrides();
    CAliases* GetAliases();
    // The profile holds one reference to its quantity manager. Without one it
    // imports the installation's units file, "units.xml" in the locale folder
    // of the units folder (preferences "DirectoriesUnitsFolder" and "Locale"),
    // on every call until a manager is read.
    IQuantityMgr* GetQuantityMgr() const;
    void SetQuantityMgr(IQuantityMgr* manager);
    // The profile's global maths; profiles that hold maths answer theirs.
    virtual CMathBlock* GetMaths() { return nullptr; }
    // The descriptor of a channel name in the given block (none: the
    // profile's default block); null when none.
    virtual CChannelDescriptor* FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block);
    // Drops and recomputes derived data of every attached data source.
    virtual void RefreshAll(bool recompute) {}
    // Merges the global maths, local maths and aliases into every attached
    // log again; profiles that attach logs do it.
    virtual void MergeAll() {}
    // The alias block if it was ever asked for.
    CAliases* PeekAliases() const { return m_aliases.get(); }
    // The notifier if anyone ever subscribed.
    INotifier* PeekNotifier() const { return m_notifier; }
    // Whether maths channels may calculate when their data is asked for.
    virtual bool IsCalculationEnabled() { return m_calculationEnabled; }
    void EnableCalculation(bool enabled) { m_calculationEnabled = enabled; }

private:
    std::unique_ptr<CAliases> m_aliases;
    std::unique_ptr<COverrides> m_overrides;
    mutable IQuantityMgr* m_quantityMgr = nullptr;   // owned; read on first use
    mutable std::once_flag m_unitsRead;
    INotifier* m_notifier = nullptr;         // owned
    bool m_calculationEnabled = true;
};
