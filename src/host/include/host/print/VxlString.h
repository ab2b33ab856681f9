#pragma once

#include "interfaces/host/HostServices.h"
#include "core/tstring.h"

// The host's heap text handed to plug-ins; the receiver calls Delete.
class CVxlString final : public IVxlString {
public:
    CVxlString() = default;
    explicit CVxlString(const tstring& text) : m_text(text) {}
    const wchar_t* GetText() override { return m_text.c_str(); }
    void Delete() override { delete this; }

private:
    ~CVxlString() = default;
    tstring m_text;
};
