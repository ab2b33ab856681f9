#pragma once
// A log opened into a data source with maths, as the channel views and
// dialogs see it: logged channels (one renamed and given a unit by the
// channel import map, one status channel in the nested "Logged:Status"
// block), a maths channel, details, an alias channel, and a second layer
// "Burst0". The profile offers the log as its active and only attached data
// source, with the default channel colours.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "LdTestUnits.h"
#include "MessagePump.h"
#include "LogFileTestSupport.h"
#include "channels/ChannelColors.h"
#include "data/DataTypeRegistry.h"
#include "data/files/ImportMap.h"
#include "display/colors/ColorScheme.h"
#include "mathlang/sources/MathsDataSource.h"

class CMathChannel;

// Preferences kept in memory (the channel select dialog's two of them).
class ChannelsPrefs : public PrefsMgrStub {
public:
    int STDMETHODCALLTYPE GetIntOr(const wchar_t* id, int fallback) override
    {
        auto found = values.find(id);
        return found == values.end() ? fallback : found->second;
    }
    void STDMETHODCALLTYPE SetInt(const wchar_t* id, int value) override { values[id] = value; }
    bool STDMETHODCALLTYPE SavePref(const wchar_t* id, int) override
    {
        ++saves[id];
        return true;
    }

    std::map<std::wstring, int> values;
    std::map<std::wstring, int> saves;
};

class TestChannelProfile : public CMathsChannelProfile, public IChannelColorSource {
public:
    TestChannelProfile() : m_colors(nullptr) { SetDefaultChannelColors(m_colors); }

    CColorScheme* GetChannelColorScheme() override { return &m_colors; }
    std::vector<CDataSource*> GetAttachedDataSources() const override { return sources; }
    CChannel* FindChannel(const CQualifiedName& name, CChannelBlock* block = nullptr) override;
    CChannelDescriptorBlock* GetDescriptorBlock(const tstring& layerName = tstring()) override;
    CImportMap* GetImportMap() override { return &importMap; }

    std::vector<CDataSource*> sources;
    CImportMap importMap;

private:
    CChannelColorScheme m_colors;
};

// The log, its profile and the services they need, opened and closed by a
// test fixture.
class ChannelTestWorld {
public:
    void Open();
    void Close();

    // The first channel of that name in the main layer (any block), the
    // details and setup-sheet blocks; null when none.
    CChannel* Channel(const char* name);
    CMathChannel* MathsChannel(const char* name);
    CDataLayer* MainLayer() { return source->GetLayer(tstring()); }

    TempFolder folder;
    LdTestUnits units;
    CDataTypeRegistry types;
    platform::ComPtr<TestLogMgr> logMgr;
    platform::ComPtr<ChannelsPrefs> prefs;
    std::unique_ptr<TestChannelProfile> profile;
    std::unique_ptr<CMathsDataSource> source;
};

class ChannelLogTest : public testing::Test, protected ChannelTestWorld {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};
