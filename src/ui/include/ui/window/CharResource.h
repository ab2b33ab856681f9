#pragma once
// The bytes of one UIFILE layout resource, NUL-terminated.

#include <windows.h>
#include <string>
#include <vector>

class CCHARResource {
public:
    // The resource is looked for in the deliverable's resource modules.
    explicit CCHARResource(const std::wstring& name);
    virtual ~CCHARResource() = default;
    CCHARResource(const CCHARResource&) = delete;
    CCHARResource& operator=(const CCHARResource&) = delete;

    // The layout bytes followed by a NUL; a missing resource gives just the
    // NUL, no resource module gives none.
    virtual const char* Load();
    // The number of layout bytes, without the final NUL.
    size_t GetSize() const { return m_text.empty() ? 0 : m_text.size() - 1; }

private:
    HINSTANCE m_instance;   // not owned
    std::wstring m_name;
    std::vector<char> m_text;
};
