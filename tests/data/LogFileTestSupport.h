#pragma once
// What the log-file tests need of the host: a log manager that keeps the
// messages it is given, a preferences manager that names the installation
// folder (the device tables of tests/data/data/install), and a channel
// profile with a quantity manager for the logs they open.

#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DataTestFiles.h"
#include "KeptLog.h"
#include "LdTestUnits.h"
#include "ModelTestSupport.h"
#include "PrefsMgrStub.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/DataSource.h"
#include "platform/com/ComObject.h"

struct LoggedMessage {
    LogLevel level;
    std::wstring text;
    DWORD thread;   // that logged it
};

class TestLogMgr : public platform::ComObject<ILogMgr> {
public:
    void STDMETHODCALLTYPE AddLogger(ILogger*) override {}
    void STDMETHODCALLTYPE RemoveLogger(ILogger*) override {}
    void Log(LogLevel level, const wchar_t* format, ...) override
    {
        va_list args;
        va_start(args, format);
        messages.push_back({level, FormatLogMessage(format, args), GetCurrentThreadId()});
        va_end(args);
    }
    // The messages containing the text.
    int Count(const std::wstring& part) const
    {
        int count = 0;
        for (const LoggedMessage& m : messages) count += m.text.find(part) != std::wstring::npos ? 1 : 0;
        return count;
    }

    std::vector<LoggedMessage> messages;
};

class TestString final : public IVxlString {
public:
    explicit TestString(std::wstring text) : m_text(std::move(text)) {}
    const wchar_t* GetText() override { return m_text.c_str(); }
    void Delete() override { delete this; }

private:
    std::wstring m_text;
};

class TestPrefsMgr : public PrefsMgrStub {
public:
    IVxlString* STDMETHODCALLTYPE GetStringOr(const wchar_t* id, const wchar_t* fallback) override
    {
        return new TestString(std::wstring(id) == L"InstallDir" ? TestDataPath(L"install") : std::wstring(fallback));
    }
};

// A channel read back: its samples with their times (NaN for a sample that
// is not valid), or its values alone.
struct ReadSample {
    double time;
    float value;   // NaN for a sample that is not valid
};

inline std::vector<ReadSample> ReadSamples(CChannel* channel)
{
    std::vector<ReadSample> samples;
    IDataArray* array = nullptr;
    if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return samples;
    IFloatDataArray* floats = nullptr;
    if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats)))) {
        for (uint32_t i = 0; i < floats->GetCount(); ++i) {
            float v = 0;
            samples.push_back({floats->GetSampleTime(i), floats->GetValue(i, v) ? v : std::nanf("")});
        }
        floats->Release();
    }
    array->Release();
    return samples;
}

inline std::vector<float> ChannelValues(CChannel* channel)
{
    std::vector<float> values;
    for (const ReadSample& sample : ReadSamples(channel)) values.push_back(sample.value);
    return values;
}

// Asks every channel of every layer for its data, as a display would.
inline int LoadEveryChannel(CDataSource* source)
{
    int loaded = 0;
    for (auto& [name, layer] : source->GetLayerMap()) {
        std::vector<CChannelBlock*> blocks;
        layer->GetChannelBlock()->CollectBlocks(blocks);
        for (CChannelBlock* block : blocks) {
            for (auto& [id, channel] : block->GetChannelMap()) {
                IDataArray* array = nullptr;
                if (channel->GetDataArray(nullptr, &array) == 0 && array) {
                    ++loaded;
                    array->Release();
                }
            }
        }
    }
    return loaded;
}

class LogFileTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_log = platform::MakeComObject<TestLogMgr>();
        m_prefs = platform::MakeComObject<TestPrefsMgr>();
        GetAppContext()->SetLogMgr(m_log.Get());
        GetAppContext()->SetPrefsMgr(m_prefs.Get());
        m_profile.SetQuantityMgr(LdTestUnits().Release());
    }
    void TearDown() override
    {
        m_sources.clear();
        GetAppContext()->SetLogMgr(nullptr);
        GetAppContext()->SetPrefsMgr(nullptr);
        ModelTest::TearDown();
    }

    // Writes the bytes as a log file and opens it into a new data source of
    // the profile; null when opening failed.
    CDataSource* Open(const std::string& bytes, unsigned flags = 0x0C, const std::wstring& name = L"test.ld",
                      CImportMap* importMap = nullptr)
    {
        return OpenPath(m_folder.WriteFile(name, bytes), flags, importMap);
    }
    CDataSource* OpenPath(const std::wstring& path, unsigned flags = 0x0C, CImportMap* importMap = nullptr)
    {
        auto source = std::make_unique<CDataSource>();
        source->SetProfile(&m_profile);
        if (!source->Open(path, flags, m_profile.GetQuantityMgr(), importMap)) return nullptr;
        m_sources.push_back(std::move(source));
        return m_sources.back().get();
    }

    TempFolder m_folder;
    CChannelProfile m_profile;
    platform::ComPtr<TestLogMgr> m_log;
    platform::ComPtr<TestPrefsMgr> m_prefs;
    std::vector<std::unique_ptr<CDataSource>> m_sources;
};
