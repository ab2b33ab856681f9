#pragma once
// The session-wide part of the channel profile that descriptors and layers
// rely on: the override descriptors, the alias definitions and the quantity
// manager. (The profile's items, merges and setup-sheet watcher are built
// on top of this.)

#include <memory>
#include <mutex>
#include <vector>

#include "core/notifier/Notifier.h"
#include "data/ChannelDescriptorBlock.h"
#include "interfaces/notify/SubjectTypes.h"

class CChannel;
class CChannelBlock;
class CChannelDescriptor;
class CDataSource;
class CImportMap;
class CMathBlock;
class IQuantityMgr;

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

    // What the channel views and dialogs offer. Profiles that open logs
    // answer; the base has none.
    // The log whose channels are offered first.
    virtual CDataSource* GetActiveDataSource() const { return nullptr; }
    // The open logs, in the order they were attached.
    virtual std::vector<CDataSource*> GetAttachedDataSources() const { return {}; }
    // The channel of that name in the block, or (none given) in the active
    // log's main layer, then its "Details" and setup-sheet layers.
    virtual CChannel* FindChannel(const CQualifiedName& name, CChannelBlock* block = nullptr);
    // The descriptor block of a layer of the active log (the empty name is
    // the main layer), else the log's own; none without an active log.
    virtual CChannelDescriptorBlock* GetDescriptorBlock(const tstring& layerName = tstring());
    // The logged-name to analysis-name map applied to logs read afterwards.
    virtual CImportMap* GetImportMap() { return nullptr; }
    // The setup-sheet workbook of the log with these details; the base knows
    // no setup-sheets folder and answers none.
    virtual tstring GetSetupSheetPath(CChannelBlock* details) { return {}; }
    // The screen colour the descriptor's colour index selects; the base has
    // no colour scheme and answers black.
    virtual COLORREF GetDescriptorColor(CChannelDescriptor* descriptor) { return RGB(0, 0, 0); }

    // The channel select dialog's remembered presentation (0 tree, 1 list)
    // and order (0 alphabetic, 1 logged), stored at once.
    static int GetChannelSelectView();
    static void SetChannelSelectView(int view);
    static int GetChannelSelectSort();
    static void SetChannelSelectSort(int sort);

private:
    std::unique_ptr<CAliases> m_aliases;
    std::unique_ptr<COverrides> m_overrides;
    mutable IQuantityMgr* m_quantityMgr = nullptr;   // owned; read on first use
    mutable std::once_flag m_unitsRead;
    INotifier* m_notifier = nullptr;         // owned
    bool m_calculationEnabled = true;
};
