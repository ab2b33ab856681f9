/*
 * Finds a layout resource by name and hands out its bytes as NUL-terminated text, copied on first
 * use and kept in the object for later calls.
 */
#include "ui/window/CharResource.h"

#include <cstring>

#include "core/ResourceModules.h"

namespace {

const wchar_t kLayoutType[] = L"UIFILE";

} // namespace

CCHARResource::CCHARResource(const std::wstring& name)
    : m_instance(CResourceModules::Instance().FindResourceModule(name.c_str(), kLayoutType)), m_name(name)
{
}

const char* CCHARResource::Load()
{
    if (!m_text.empty()) return m_text.data();
    if (!m_instance) return nullptr;
    const char* bytes = nullptr;
    DWORD size = 0;
    if (HRSRC resource = FindResourceW(m_instance, m_name.c_str(), kLayoutType)) {
        HGLOBAL loaded = LoadResource(m_instance, resource);
        bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        size = SizeofResource(m_instance, resource);
    }
    if (!bytes) size = 0;
    // A resource that cannot be read leaves a single NUL, so the lookup is not repeated.
    m_text.resize(size + 1);
    if (size) std::memcpy(m_text.data(), bytes, size);
    m_text[size] = '\0';
    return m_text.data();
}
