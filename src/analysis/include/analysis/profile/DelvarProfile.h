#pragma once
// The analysis profile of a session, chosen by the project's kind. This is
// the part the session, its workbooks and its files rely on: the kind, the
// display name written into workbook files, the defaults of the auto-scale
// switches and the default data-source name of new worksheets. The profile's
// commands, menus, tool windows and maths build on it.

#include <memory>

#include "core/tstring.h"

class CDelvarSession;
class IChunkReader;
class IChunkWriter;

class CDelvarProfile {
public:
    virtual ~CDelvarProfile() = default;

    // The profile of the kind named exactly ("Circuit", "Rally", "Drag",
    // "Engine"). Any other name gives the engine profile marked as a
    // fallback, so that a session always has a working profile.
    static std::unique_ptr<CDelvarProfile> Create(const tstring& kindName);

    const tstring& GetKindName() const { return m_kindName; }
    // The profile definition's "Name"; the kind's name until one is read.
    const tstring& GetDisplayName() const { return m_displayName; }
    // True when the project named a kind this program does not know.
    bool IsFallback() const { return m_fallback; }
    // Circuit and rally profiles work on tracks.
    virtual bool IsTrackProfile() const { return false; }
    // Include overlays is off for every profile; exclude untrusted is on
    // for the track profiles only.
    void GetOverlayDefaults(bool& includeOverlays, bool& excludeUntrusted) const
    {
        includeOverlays = false;
        excludeUntrusted = IsTrackProfile();
    }
    const tstring& GetDefaultDataSourceName() const { return m_defaultDataSourceName; }

    virtual void Initialise(CDelvarSession* session) { m_session = session; }
    virtual void LoadSettings(IChunkReader*) {}
    virtual void SaveSettings(IChunkWriter*) {}
    // Re-reads what the profile takes from the channel profile.
    virtual void RefreshChannelProfile() { ++m_refreshCount; }
    int GetRefreshCount() const { return m_refreshCount; }

protected:
    explicit CDelvarProfile(const wchar_t* kindName) : m_kindName(kindName), m_displayName(kindName) {}

    CDelvarSession* m_session = nullptr;   // owner

private:
    tstring m_kindName;
    tstring m_displayName;
    tstring m_defaultDataSourceName;
    int m_refreshCount = 0;
    bool m_fallback = false;
};

class CDelvarTrackProfile : public CDelvarProfile {
public:
    bool IsTrackProfile() const override { return true; }

protected:
    using CDelvarProfile::CDelvarProfile;
};

class CDelvarCircuitProfile : public CDelvarTrackProfile {
public:
    CDelvarCircuitProfile() : CDelvarTrackProfile(L"Circuit") {}
};

class CDelvarRallyProfile : public CDelvarTrackProfile {
public:
    CDelvarRallyProfile() : CDelvarTrackProfile(L"Rally") {}
};

class CDelvarDragProfile : public CDelvarProfile {
public:
    CDelvarDragProfile() : CDelvarProfile(L"Drag") {}
};

class CDelvarEngineProfile : public CDelvarProfile {
public:
    CDelvarEngineProfile() : CDelvarProfile(L"Engine") {}
};
