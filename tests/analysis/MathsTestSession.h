#pragma once
// A session of a circuit project for the maths dialog tests: its channel
// profile with the test units, and logs attached from files built by the
// tests. Maths files a test writes into the maths folder before the profile
// is made (BeforeProfile) are read by it.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "AnalysisTestSupport.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "core/AppContext.h"
#include "data/DataBlock.h"
#include "data/DataTypeRegistry.h"

// The clipboard holding the text, as a user's copy leaves it.
inline void PutClipboardText(HWND owner, const std::wstring& text)
{
    if (!::OpenClipboard(owner)) return;
    ::EmptyClipboard();
    if (!text.empty()) {
        const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
        ::GlobalUnlock(memory);
        ::SetClipboardData(CF_UNICODETEXT, memory);
    }
    ::CloseClipboard();
}

class MathsTestSession : public testing::Test {
protected:
    void SetUp() override
    {
        GetAppContext()->SetDataTypeRegistry(&registry);
        BeforeProfile();
        profile = fixture.session->GetChannelProfile(true);
        profile->SetQuantityMgr(units.Release());
    }
    void TearDown() override
    {
        fixture.session = nullptr;
        PumpMessages();
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }
    virtual void BeforeProfile() {}
    // A logged channel of three samples in the unit.
    static LdTestChannel Channel(int16_t id, const char* name, const char* unit)
    {
        LdTestChannel c;
        c.id = id;
        c.name = name;
        c.unit = unit;
        c.samples = {10, 20, 30};
        return c;
    }
    // The log opened and attached; none when it does not open.
    CSessionChannelProfile::CLoggedItem* AttachLog(const std::wstring& path) { return OpenLogInto(profile, path); }

    CDataTypeRegistry registry;
    TempFolder folder;
    TempFolder logs;
    SessionFixture fixture{folder, L"Circuit"};
    LdTestUnits units;
    CSessionChannelProfile* profile = nullptr;
};
