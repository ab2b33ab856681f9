#include "analysis/profile/DelvarProfile.h"

std::unique_ptr<CDelvarProfile> CDelvarProfile::Create(const tstring& kindName)
{
    if (kindName == L"Circuit") return std::make_unique<CDelvarCircuitProfile>();
    if (kindName == L"Rally") return std::make_unique<CDelvarRallyProfile>();
    if (kindName == L"Drag") return std::make_unique<CDelvarDragProfile>();
    std::unique_ptr<CDelvarProfile> profile = std::make_unique<CDelvarEngineProfile>();
    profile->m_fallback = kindName != L"Engine";
    return profile;
}
