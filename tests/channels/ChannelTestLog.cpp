/*
 * Builds the world the channel tests share: a small log is written to a temporary folder, opened
 * by a maths data source under a test profile, and then given an alias, a detail and a second
 * layer by hand. Open hands the application context raw pointers to services the world owns, so
 * Close has to take them back before the world ends. Lookups by name go through the profile, which
 * searches the block trees of its active source.
 */
#include "ChannelTestLog.h"

#include "LdTestFile.h"
#include "core/AppContext.h"
#include "data/ChannelDescriptorAlias.h"
#include "data/ChannelDescriptorBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"

namespace {

// The log holds rate * 3 samples, each equal to the id: Speed, with id 4 and rate 20, gets 60
// samples of 4.
LdTestChannel Logged(int16_t id, const char* name, const char* unit, int16_t rate = 10)
{
    LdTestChannel channel;
    channel.id = id;
    channel.name = name;
    channel.unit = unit;
    channel.rate = rate;
    channel.samples.assign(static_cast<size_t>(rate) * 3, static_cast<int16_t>(id));
    return channel;
}

CChannel* FindIn(CChannelBlock* block, const CQualifiedName& name)
{
    if (!block) return nullptr;
    std::vector<CChannelBlock*> blocks;
    block->CollectBlocks(blocks);
    // The starting block goes ahead of the collected ones, so its own channel wins over one of the
    // same name deeper down.
    blocks.insert(blocks.begin(), block);
    for (CChannelBlock* each : blocks) {
        CChannel* channel = nullptr;
        if (each->FindChannel(name, &channel)) return channel;
    }
    return nullptr;
}

} // namespace

// A given block limits the search to its own tree. Without one, the main layer is searched before
// the details and the setup sheet, and the first match is returned. An active source must already
// have its main layer, which is used unchecked.
CChannel* TestChannelProfile::FindChannel(const CQualifiedName& name, CChannelBlock* block)
{
    if (block) return FindIn(block, name);
    CDataSource* active = GetActiveDataSource();
    if (!active) return nullptr;
    for (CChannelBlock* each : {active->GetLayer(tstring())->GetChannelBlock(), active->GetDetailsChannelBlock(),
                                active->GetSetupSheetChannelBlock()})
        if (CChannel* channel = FindIn(each, name)) return channel;
    return nullptr;
}

CChannelDescriptorBlock* TestChannelProfile::GetDescriptorBlock(const tstring& layerName)
{
    CDataSource* active = GetActiveDataSource();
    if (!active) return nullptr;
    CDataLayer* layer = active->GetLayer(layerName);
    // An unknown layer name falls back to the source's own descriptor block, not to null.
    return layer ? layer->GetDescriptorBlock() : active->GetDescriptorBlock();
}

void ChannelTestWorld::Open()
{
    logMgr = platform::MakeComObject<TestLogMgr>();
    prefs = platform::MakeComObject<ChannelsPrefs>();
    GetAppContext()->SetLogMgr(logMgr.Get());
    GetAppContext()->SetPrefsMgr(prefs.Get());
    GetAppContext()->SetDataTypeRegistry(&types);
    profile = std::make_unique<TestChannelProfile>();
    profile->SetQuantityMgr(units.Release());
    // The entry has to exist before the source opens the log with this map: channel 6, logged as
    // OILP without a unit, then appears as Oil Pressure.
    CImportMapItem* oil = profile->importMap.FindOrAdd("OILP");
    oil->to = "Oil Pressure";
    oil->unit = "bar";

    LdTestLog log = EveryDetailLog();
    log.channels = {
        Logged(1, "Engine Speed", ""),          Logged(2, "Gear Speed", "km/h"), Logged(3, "Ground Speed", "km/h"),
        Logged(4, "Speed", "km/h", 20),         Logged(5, "Wspeed", "km/h"),     Logged(6, "OILP", ""),
        Logged(7, "Engine Oil Pressure", "bar"), Logged(8, "Boil Probe", "C"),    Logged(9, "Flags", ""),
    };
    // These lines reach the channel through back(), so Flags must stay last in the list above.
    log.channels.back().kind = 0;   // a status channel
    log.channels.back().multiplier = 0x0001;
    log.channels.back().lowest = 0;
    log.channels.back().highest = 1;

    source = std::make_unique<CMathsDataSource>();
    source->SetProfile(profile.get());
    profile->SetActiveDataSource(source.get());
    profile->sources = {source.get()};
    // Maths are calculated when asked for, not while the log opens.
    profile->EnableCalculation(false);
    source->GetDescriptorBlock()->AddDescriptor(std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Double Speed")));
    auto doubled = std::make_unique<CMathExpression>(CQualifiedName("Double Speed"), "'Speed' * 2");
    doubled->SetUnit("km/h");
    source->GetMathBlock()->GetExpressions().AddItem(std::move(doubled));
    ASSERT_TRUE(source->Open(folder.WriteFile(L"spa.ld", LdTestFile(log).Bytes()), 0x0C, profile->GetQuantityMgr(),
                             &profile->importMap));
    profile->EnableCalculation(true);

    auto alias = std::make_unique<CChannelDescriptorAlias>(CQualifiedName("Car Speed"));
    alias->AddAlias(CQualifiedName("Ground Speed"), -1);
    profile->GetAliases()->AddDescriptor(std::move(alias));
    source->MergeAliases(profile->GetAliases());
    source->GetDetailsLayer()->SetNumericDetail(L"Fuel Load", 12.5f, "l", false);

    CDataLayer* burst = source->AddLayer(std::make_unique<CDataLayer>(L"Burst0"));
    ASSERT_NE(burst, nullptr);
    auto made = std::make_unique<CNumericChannelDescriptor>(CQualifiedName("Burst Speed"));
    // The raw pointer is taken before the descriptor is moved into its block, because the channel
    // made below still needs it.
    CChannelDescriptor* descriptor = made.get();
    descriptor->SetDisplayUnitName("km/h");
    burst->GetLoggedDescriptorBlock()->AddDescriptor(std::move(made));
    burst->GetLoggedChannelBlock()->AddChannel(std::make_unique<CChannel>(descriptor));

    // Deferred notifications travel through a window of the thread that
    // defers the first one: this thread, as the program's UI thread does,
    // before any maths worker.
    struct : IObserver {
        void OnNotify(ISubject*, DWORD) override {}
    } listener;
    CChannel* speed = Channel("Speed");
    speed->Subscribe(&listener, kEventStatusChanged);
    speed->NotifyChanged(kEventStatusChanged);
    // The listener is a local object, so it must be unsubscribed before Open returns.
    speed->Unsubscribe(&listener, 0);
    PumpMessages();
}

// Pending notices are delivered while their subjects still exist. The source goes before the
// profile it points to, and the last pump drains whatever the teardown itself posted.
void ChannelTestWorld::Close()
{
    PumpMessages();
    source.reset();
    profile.reset();
    GetAppContext()->SetDataTypeRegistry(nullptr);
    GetAppContext()->SetLogMgr(nullptr);
    GetAppContext()->SetPrefsMgr(nullptr);
    PumpMessages();
}

CChannel* ChannelTestWorld::Channel(const char* name)
{
    return profile->FindChannel(CQualifiedName(name));
}

CMathChannel* ChannelTestWorld::MathsChannel(const char* name)
{
    // Null means either that no channel has the name or that the one found is not a maths channel.
    return dynamic_cast<CMathChannel*>(Channel(name));
}

