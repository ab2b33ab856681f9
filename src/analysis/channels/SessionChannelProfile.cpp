/*
 * Holds the logs and maths files of a session and answers channel and descriptor lookups across
 * them. Items are owned by one list, while separate lists of plain pointers track the attached
 * logs and maths; SetProfile moves an item in and out of those through Attach and Detach.
 * Attaching a log merges global maths, local maths, setup sheet values and aliases into it, and
 * the first log becomes the active one. Lookups without a given block go to the active log. A
 * folder observer is created when a log is merged and the project has a setup sheet folder.
 */
#include "analysis/channels/SessionChannelProfile.h"

#include <algorithm>

#include "AnalysisStrings.h"
#include "analysis/channels/SetupSheetEvents.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "data/setupsheet/SetupSheetCacheReader.h"
#include "analysis/session/SafeNames.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "channels/ChannelColors.h"
#include "core/AppContext.h"
#include "core/watcher/VxlFileObserver.h"
#include "core/notifier/ObserverEvents.h"
#include "core/files/MovePath.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/files/DescriptorXMLExporter.h"
#include "data/files/DescriptorXMLImporter.h"
#include "data/files/ImportMap.h"
#include "interfaces/plugin/IProject.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/sources/MathSource.h"
#include "mathlang/sources/MathsDataSource.h"
#include "ui/screens/VxlSplashScreen.h"

namespace {

// Sent through the notifier after an item has been added or removed, once the list is in its new
// state.
constexpr DWORD kNotifyItemsChanged = 0x100;
// What a log is opened with: a full read of the file and its side file.
constexpr unsigned kOpenFlags = 0x0C;
// The one flag Open accepts from its caller; others are masked out. With it set the log opens with
// 0x0C | 0x20 = 0x2C.
constexpr unsigned kOpenDragRun = 0x20;

bool SamePathIgnoringCase(const tstring& a, const tstring& b)
{
    // Copies are put into upper case, so the caller's strings keep their spelling.
    return tstring(a).MakeUpper() == tstring(b).MakeUpper();
}

// The block's descriptors become the file's.
bool LoadDescriptorFile(CChannelDescriptorBlock* block, const tstring& path)
{
    // The old descriptors go before the file is read, so a failed import does not bring them back.
    block->RemoveAllDescriptors();
    CDescriptorXMLImporter importer;
    importer.SetDescriptorBlock(block);
    return importer.Import(path.c_str());
}

bool SaveDescriptorFile(CChannelDescriptorBlock* block, const tstring& path)
{
    CDescriptorXMLExporter exporter;
    exporter.SetDescriptorBlock(block);
    return exporter.Export(path.c_str());
}

// The log a block belongs to: its layer's, or the log's own block's.
CDataSource* SourceOf(CDataBlock* owner)
{
    if (auto* layer = dynamic_cast<CDataLayer*>(owner)) return layer->GetDataSource();
    return dynamic_cast<CDataSource*>(owner);
}

CChannelDescriptorBlock* DescriptorBlockOf(CDataSource* source, const tstring& layerName)
{
    if (!source) return nullptr;
    CDataLayer* layer = source->GetLayer(layerName);
    // A missing layer falls back to the log's own descriptor block, whereas ChannelBlockOf gives
    // null. In FindInLayers the same descriptor block may therefore be searched more than once,
    // which changes nothing in the result.
    return layer ? layer->GetDescriptorBlock() : source->GetDescriptorBlock();
}

CChannelBlock* ChannelBlockOf(CDataSource* source, const tstring& layerName)
{
    CDataLayer* layer = source ? source->GetLayer(layerName) : nullptr;
    return layer ? layer->GetChannelBlock() : nullptr;
}

// What find gives from the first block, in the lookups' order, that has it:
// the given block (else the main layer's), then the "Details" and
// "SetupSheet" layers' blocks. The layers are those of the given block's
// own log, else of the active log: a lookup for one log never answers from
// another.
template <class Item, class Block, class GetBlock, class Find>
Item* FindInLayers(Block* block, CDataSource* blockSource, CDataSource* active, GetBlock getBlock, Find find)
{
    // If no log can be found for the given block, the block is still searched first, but the two
    // further layers come from the active log.
    CDataSource* source = block && blockSource ? blockSource : active;
    Item* found = nullptr;
    for (Block* candidate : {block ? block : getBlock(source, tstring()), getBlock(source, L"Details"),
                             getBlock(source, L"SetupSheet")}) {
        // The find function has to set found whenever it returns true, since its value is returned
        // as it stands.
        if (candidate && find(candidate, &found)) return found;
    }
    return nullptr;
}

} // namespace

// Items

CSessionChannelProfile::CItem::~CItem() = default;

// Detach needs the old profile and Attach the new one, so the pointer changes between the two
// calls. The data block learns of its profile before Attach, which may merge into it. Setting the
// same profile again does nothing, so an item is not attached twice.
void CSessionChannelProfile::CItem::SetProfile(CSessionChannelProfile* profile)
{
    if (profile == m_profile) return;
    if (m_profile) Detach();
    m_profile = profile;
    if (m_dataBlock) m_dataBlock->SetProfile(profile);
    if (m_profile) Attach();
}

CDataSource* CSessionChannelProfile::CLoggedItem::GetDataSource() const
{
    // The static cast relies on Open, which stores a CMathsDataSource as the data block.
    return static_cast<CDataSource*>(m_dataBlock.get());
}

bool CSessionChannelProfile::CLoggedItem::Save()
{
    return m_dataBlock && m_dataBlock->Save();
}

// A log that is already open is left as it is and counts as success. The source is stored only
// after it has opened and has its qualifier and profile, so a failure leaves the item empty and
// Open can be called again.
bool CSessionChannelProfile::CLoggedItem::Open(IQuantityMgr* quantities, CImportMap* importMap, unsigned flags)
{
    if (m_dataBlock) return true;
    auto source = std::make_unique<CMathsDataSource>();
    if (!source->Open(m_path, kOpenFlags | (flags & kOpenDragRun), quantities, importMap)) return false;
    source->SetRangeQualifier(m_qualifier);
    source->SetProfile(m_profile);
    m_dataBlock = std::move(source);
    return true;
}

void CSessionChannelProfile::CLoggedItem::Attach()
{
    m_profile->AttachLog(this);
}

void CSessionChannelProfile::CLoggedItem::Detach()
{
    m_profile->DetachLog(this);
}

// The file is read on first use. Profile, path and name are set before the import, and later calls
// return the same block.
CDataBlock* CSessionChannelProfile::CMathItem::GetDataBlock()
{
    if (!m_dataBlock) {
        auto source = std::make_unique<CMathSource>(m_plugins);
        source->SetProfile(m_profile);
        source->SetPath(m_path);
        source->SetName(NameOfFile(m_path));
        source->Import(m_path);   // a file that does not read leaves empty maths
        m_dataBlock = std::move(source);
    }
    return m_dataBlock.get();
}

CMathBlock* CSessionChannelProfile::CMathItem::GetMathBlock()
{
    return GetDataBlock()->GetMathBlock();
}

bool CSessionChannelProfile::CMathItem::Save()
{
    // A block without maths never read the file as maths: writing it would
    // replace the user's maths with an empty file.
    return m_dataBlock && m_dataBlock->GetMathBlock() && m_dataBlock->Export(m_path);
}

bool CSessionChannelProfile::CMathItem::DeleteFile()
{
    return tpath(m_path).Delete();
}

// The file moves first, and if that fails the item keeps its path and names. When the maths are
// not loaded yet, the new path is enough, because GetDataBlock takes the name from it.
bool CSessionChannelProfile::CMathItem::Rename(const tstring& newPath)
{
    if (!MovePath(m_path, newPath)) return false;
    m_path = newPath;
    if (m_dataBlock) {
        const tstring name = NameOfFile(newPath);
        m_dataBlock->SetName(name);
        m_dataBlock->SetPath(newPath);
        m_dataBlock->GetMathBlock()->SetName(name);
    }
    return true;
}

void CSessionChannelProfile::CMathItem::Attach()
{
    // GetMathBlock loads the file if needed, so attaching a maths file also reads it. Its block
    // becomes a child of the profile's maths before the item is listed.
    m_profile->GetMaths()->AddChildBlock(GetMathBlock());
    m_profile->AttachMaths(this);
}

// Undoes Attach in reverse order. Without a data block nothing was attached, and testing for it
// here avoids loading the file just to detach it.
void CSessionChannelProfile::CMathItem::Detach()
{
    if (!m_dataBlock) return;
    m_profile->DetachMaths(this);
    m_profile->GetMaths()->RemoveChildBlock(m_dataBlock->GetMathBlock());
}

// The profile

CSessionChannelProfile::CSessionChannelProfile(CDelvarSession* session, CDelvarProfile* analysisProfile)
    : m_session(session), m_analysisProfile(analysisProfile)
{
}

CSessionChannelProfile::~CSessionChannelProfile()
{
    // Logs and maths detach in order before any item goes.
    for (const auto& item : m_items) item->SetProfile(nullptr);
    // Logs go before the maths files: their maths channels refer to the
    // files' maths items.
    std::stable_partition(m_items.begin(), m_items.end(),
                          [](const auto& item) { return dynamic_cast<const CLoggedItem*>(item.get()) != nullptr; });
    // Resetting one by one fixes the order of destruction, which clear() alone would leave to the
    // library. The stable partition above keeps the order within the logs and within the maths
    // files.
    for (auto& item : m_items) item.reset();
    m_items.clear();
    m_setupSheetObserver.reset();   // stops its thread and deletes the sink
    // The global maths go after the items, whose Detach calls still use them.
    m_globalMaths.reset();
}

CMathBlock* CSessionChannelProfile::GetMaths()
{
    if (!m_globalMaths) m_globalMaths = std::make_unique<CMathBlock>(this);
    return m_globalMaths.get();
}

void CSessionChannelProfile::NotifyChanged()
{
    if (INotifier* notifier = PeekNotifier()) notifier->Notify(this, kNotifyItemsChanged);
}

// Takes ownership and returns a plain pointer that stays valid until the item is removed or the
// profile goes. Attaching runs before the item enters m_items, so during its merges FindItem and
// ContainsFile do not see it yet; observers are told once it is listed.
CSessionChannelProfile::CItem* CSessionChannelProfile::AddItem(std::unique_ptr<CItem> added)
{
    if (!added) return nullptr;
    CItem* item = added.get();
    item->SetProfile(this);
    m_items.push_back(std::move(added));
    NotifyChanged();
    return item;
}

// Hands ownership back to the caller; dropping the result destroys the item. A null or unlisted
// pointer gives null and changes nothing.
std::unique_ptr<CSessionChannelProfile::CItem> CSessionChannelProfile::RemoveItem(CItem* item)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& listed) { return listed.get() == item; });
    if (!item || it == m_items.end()) return nullptr;
    // Saving comes first, while the item is still attached to the profile.
    item->Save();
    item->SetProfile(nullptr);
    // The pointer is moved out before erase, which would otherwise destroy the item.
    std::unique_ptr<CItem> removed = std::move(*it);
    m_items.erase(it);
    NotifyChanged();
    return removed;
}

CSessionChannelProfile::CItem* CSessionChannelProfile::FindItem(CDataBlock* block) const
{
    if (!block) return nullptr;
    for (const auto& item : m_items) {
        if (item->GetDataBlock() == block) return item.get();
    }
    return nullptr;
}

bool CSessionChannelProfile::ContainsFile(const tstring& path) const
{
    // Only differences in case are ignored; the paths are otherwise compared as text.
    return std::any_of(m_items.begin(), m_items.end(),
                       [&path](const auto& item) { return SamePathIgnoringCase(item->GetPath(), path); });
}

// A log should be open before it is added, since ForEachLog passes over an item whose block is not
// a CMathsDataSource. The progress screen is closed here only if this call created it.
void CSessionChannelProfile::AttachLog(CLoggedItem* item)
{
    const bool splash = m_session && m_session->CreateSplashScreen();
    m_logs.push_back(item);
    // Set before the merges, so that lookups without a block already have an active log to search.
    if (!m_active) m_active = m_logs.front();
    MergeGlobalMaths(item);
    MergeLocalMaths(item);
    MergeSetupSheet(item);
    MergeAliases(item);
    if (splash) {
        SetProgressText(IDS_PLEASE_WAIT);
        m_session->CloseProgressScreen();
    }
}

void CSessionChannelProfile::DetachLog(CLoggedItem* item)
{
    m_logs.erase(std::remove(m_logs.begin(), m_logs.end(), item), m_logs.end());
    // The item has left the list by now, so front() is a different log. With logs A and B and A
    // active, detaching A makes B active; detaching B as well leaves none.
    if (m_active == item) m_active = m_logs.empty() ? nullptr : m_logs.front();
}

void CSessionChannelProfile::AttachMaths(CMathItem* item)
{
    m_maths.push_back(item);
}

void CSessionChannelProfile::DetachMaths(CMathItem* item)
{
    m_maths.erase(std::remove(m_maths.begin(), m_maths.end(), item), m_maths.end());
}

CDataSource* CSessionChannelProfile::GetActiveDataSource() const
{
    return m_active ? dynamic_cast<CDataSource*>(m_active->GetDataBlock()) : nullptr;
}

CColorScheme* CSessionChannelProfile::GetChannelColorScheme()
{
    return m_session ? m_session->GetIndexedColorScheme(0) : nullptr;
}

std::vector<CDataSource*> CSessionChannelProfile::GetAttachedDataSources() const
{
    std::vector<CDataSource*> sources;
    // Logs without a data source are left out, so positions in the result need not match those in
    // m_logs.
    for (CLoggedItem* item : m_logs)
        if (CDataSource* source = item->GetDataSource()) sources.push_back(source);
    return sources;
}

CChannelDescriptorBlock* CSessionChannelProfile::GetDescriptorBlock(const tstring& layerName)
{
    return DescriptorBlockOf(GetActiveDataSource(), layerName);
}

CChannelBlock* CSessionChannelProfile::GetChannelBlock(const tstring& layerName)
{
    return ChannelBlockOf(GetActiveDataSource(), layerName);
}

// Passing a block ties the search to the log that owns it; passing null searches the active log.
// The lookups by title and by channel work the same way through FindInLayers and differ in the
// find step.
CChannelDescriptor* CSessionChannelProfile::FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block)
{
    return FindInLayers<CChannelDescriptor>(
        block, block ? SourceOf(block->GetDataBlock()) : nullptr, GetActiveDataSource(), &DescriptorBlockOf,
        [&](CChannelDescriptorBlock* candidate, CChannelDescriptor** found) { return candidate->FindDescriptor(name, found); });
}

CChannelDescriptor* CSessionChannelProfile::FindDescriptorByTitle(const tstring& title, CChannelDescriptorBlock* block)
{
    return FindInLayers<CChannelDescriptor>(
        block, block ? SourceOf(block->GetDataBlock()) : nullptr, GetActiveDataSource(), &DescriptorBlockOf,
        [&](CChannelDescriptorBlock* candidate, CChannelDescriptor** found) {
            return candidate->FindDescriptorByTitle(title, found);
        });
}

CChannel* CSessionChannelProfile::FindChannel(const CQualifiedName& name, CChannelBlock* block)
{
    // A channel block names its owner through its layer, where a descriptor block does so through
    // its data block.
    return FindInLayers<CChannel>(
        block, block ? SourceOf(block->GetLayer()) : nullptr, GetActiveDataSource(), &ChannelBlockOf,
        [&](CChannelBlock* candidate, CChannel** found) { return candidate->FindChannel(name, found); });
}

void CSessionChannelProfile::SetProgressText(unsigned textId)
{
    IVxlSplashScreen* screen = m_session ? m_session->GetProgressScreen() : nullptr;
    // An id of 0 clears the text. The loaded string is a temporary that lives until the end of
    // this statement, long enough for the call to SetText.
    if (screen) screen->SetText(textId ? LoadResourceString(textId).c_str() : L"");
}

// A given item limits the merge to that log, and null means all attached logs. Blocks of another
// type are passed over without an error.
template <class Merge>
void CSessionChannelProfile::ForEachLog(CItem* item, Merge merge)
{
    if (item) {
        if (auto* source = dynamic_cast<CMathsDataSource*>(item->GetDataBlock())) merge(source);
        return;
    }
    // A merge may attach or drop nothing, but iterate over a copy all the same.
    const std::vector<CLoggedItem*> logs = m_logs;
    for (CLoggedItem* log : logs) {
        if (auto* source = dynamic_cast<CMathsDataSource*>(log->GetDataSource())) merge(source);
    }
}

// Every layer of the log carries the maths: the global maths in one child
// of its "Maths" blocks per maths file, the log's own in "Maths:Local".
void CSessionChannelProfile::MergeGlobalMaths(CItem* item)
{
    ForEachLog(item, [this](CMathsDataSource* source) {
        SetProgressText(IDS_MERGING_GLOBAL_MATHS);
        for (auto& [name, layer] : source->GetLayerMap()) source->MergeGlobalMaths(layer.get());
        // Counted once per log, however many layers it has.
        ++m_mergeCounts.globalMaths;
        SetProgressText(0);
    });
}

// Walks the layers just as the global merge does, but brings in the log's own maths.
void CSessionChannelProfile::MergeLocalMaths(CItem* item)
{
    ForEachLog(item, [this](CMathsDataSource* source) {
        SetProgressText(IDS_MERGING_LOCAL_MATHS);
        for (auto& [name, layer] : source->GetLayerMap()) source->MergeLocalMaths(layer.get());
        ++m_mergeCounts.localMaths;
        SetProgressText(0);
    });
}

void CSessionChannelProfile::MergeAliases(CItem* item)
{
    ForEachLog(item, [this](CMathsDataSource* source) {
        SetProgressText(IDS_MERGING_ALIASES);
        // Aliases are merged once for the whole log, not per layer.
        source->MergeAliases(GetAliases());
        ++m_mergeCounts.aliases;
        SetProgressText(0);
    });
}

void CSessionChannelProfile::MergeSetupSheet(CItem* item)
{
    // Null means nothing to do here, whereas the other merges take it as all logs;
    // ReloadSetupSheets therefore passes the logs one by one.
    if (!item) return;
    ForEachLog(item, [this](CMathsDataSource* source) {
        ++m_mergeCounts.setupSheet;
        // Descriptors of earlier merges stay and are reused; the values are
        // read afresh.
        source->GetSetupSheetChannelBlock()->RemoveAllChannels();
        // The cache belongs to the workbook named after the log's vehicle. If there is no cache
        // file, the channels removed above stay gone and the log has no setup sheet values.
        const tstring cache = setupsheet::CachePathFor(GetSetupSheetPath(source->GetDetailsChannelBlock()));
        if (tpath(cache).Exists()) CSetupSheetCacheReader(cache).ReadSetupSheetCache(source);
        IProject* project = m_session ? m_session->GetProject() : nullptr;
        const wchar_t* folder = project ? project->GetSetupSheetsFolder() : nullptr;
        // The folder is watched whether or not a cache was found, so a workbook saved later can
        // still be noticed.
        if (folder && *folder && tpath(folder).IsFolder())
            GetSetupSheetObserver()->AddFolder(folder, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
    });
}

// Made on first use. The folder, script path and settle delay are read at that moment and are not
// updated by later calls. The observer takes over the event sink created here.
CVxlFileObserver* CSessionChannelProfile::GetSetupSheetObserver()
{
    if (!m_setupSheetObserver) {
        IProject* project = m_session ? m_session->GetProject() : nullptr;
        const wchar_t* folder = project ? project->GetSetupSheetsFolder() : nullptr;
        CDelvarProfile* rules = m_session ? m_session->GetProfile() : nullptr;
        m_setupSheetObserver = std::make_unique<CVxlFileObserver>(new CSetupSheetFileEvents(
            this, folder ? folder : L"", rules ? rules->GetSetupSheetScriptPath() : tstring()));
        m_setupSheetObserver->SetSettleDelay(ReadPrefInt(L"SetupSheetDelay"));
    }
    return m_setupSheetObserver.get();
}

// Setup sheets are not included, because reading them again is a separate step that
// ReloadSetupSheets puts in front of this one.
void CSessionChannelProfile::MergeAll()
{
    MergeGlobalMaths();
    MergeLocalMaths();
    MergeAliases();
}

void CSessionChannelProfile::SetSetupSheetRowsLeftOut(const tstring& workbook, std::vector<tstring> rows)
{
    // An empty list erases the entry, so a workbook that is absent from the map is one with no
    // rows left out, and the getter returns an empty list for it.
    if (rows.empty()) m_setupSheetRowsLeftOut.erase(workbook);
    else m_setupSheetRowsLeftOut[workbook] = std::move(rows);
}

std::vector<tstring> CSessionChannelProfile::GetSetupSheetRowsLeftOut(const tstring& workbook) const
{
    const auto found = m_setupSheetRowsLeftOut.find(workbook);
    return found == m_setupSheetRowsLeftOut.end() ? std::vector<tstring>{} : found->second;
}

void CSessionChannelProfile::ReloadSetupSheets()
{
    const std::vector<CLoggedItem*> logs = m_logs;
    // The sheets of all logs are read before MergeAll, so maths and aliases are merged with the
    // new values in place.
    for (CLoggedItem* log : logs) MergeSetupSheet(log);
    MergeAll();
}

// Items whose block is not a CDataSource are skipped.
void CSessionChannelProfile::RefreshAll(bool recompute)
{
    for (const auto& item : m_items) {
        if (auto* source = dynamic_cast<CDataSource*>(item->GetDataBlock())) source->Refresh(recompute);
    }
}

CImportMap* CSessionChannelProfile::GetImportMap()
{
    if (!m_importMap) m_importMap = std::make_unique<CImportMap>();
    return m_importMap.get();
}

bool CSessionChannelProfile::LoadOverrides(const tstring& path)
{
    return LoadDescriptorFile(GetOverrides(), path);
}

bool CSessionChannelProfile::SaveOverrides(const tstring& path)
{
    return SaveDescriptorFile(GetOverrides(), path);
}

bool CSessionChannelProfile::LoadAliases(const tstring& path)
{
    return LoadDescriptorFile(GetAliases(), path);
}

bool CSessionChannelProfile::SaveAliases(const tstring& path)
{
    return SaveDescriptorFile(GetAliases(), path);
}

bool CSessionChannelProfile::LoadImportMap(const tstring& path)
{
    // The old map is destroyed before the file is read, so pointers obtained earlier from
    // GetImportMap are no longer valid, even if loading fails.
    m_importMap = std::make_unique<CImportMap>();
    return m_importMap->Load(path);
}

bool CSessionChannelProfile::SaveImportMap(const tstring& path)
{
    // Going through GetImportMap means there is a map to save even when none was loaded.
    return GetImportMap()->Save(path);
}

// Builds the workbook path from the vehicle's name in the log's details. A "Vehicle Id" of "Car
// 7/A" gives "Car 7_A.xls" in the project's setup sheet folder. Without a details block, or with
// no text in the channel, the name is "Unknown", so such logs share one workbook.
tstring CSessionChannelProfile::GetSetupSheetPath(CChannelBlock* details)
{
    static const char* const kKeyDetails[] = {"Vehicle Id"};
    tstring key;
    for (const char* name : kKeyDetails) {
        CChannel* channel = nullptr;
        if (!details || !details->FindChannel(CQualifiedName(name), &channel)) continue;
        // Only text details count; a channel of another type adds nothing to the key.
        if (auto* text = dynamic_cast<CStringDetailChannel*>(channel)) {
            if (!key.empty()) key += L"_";
            key += text->GetValue();
        }
    }
    if (key.empty()) key = L"Unknown";
    // The vehicle's name becomes one plain file name whatever it holds, and
    // the workbook always carries ".xls": creating, editing, deleting and the
    // cache all use this one path.
    for (wchar_t& c : key) {
        // The first test also catches a null character, which wcschr would otherwise match as the
        // end of its list.
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c)) c = L'_';
    }
    // Replacing characters may still leave a name that IsSingleFileName refuses, and the leading
    // underscore is meant for those.
    if (!IsSingleFileName(key.c_str())) key = L"_" + key;
    IProject* project = m_session ? m_session->GetProject() : nullptr;
    const wchar_t* folder = project ? project->GetSetupSheetsFolder() : nullptr;
    return tpath(folder ? folder : L"", key + L".xls").GetString();
}

COLORREF CSessionChannelProfile::GetDescriptorColor(CChannelDescriptor* descriptor)
{
    // The leading colons reach the global function; without them the name would mean this method,
    // which hides it.
    return ::GetDescriptorColor(descriptor, 0);
}
