/*
 * Holds what sets one kind of analysis apart: its marker and range rules, data views, group names
 * and default extents. Create picks the class for a kind name, and Initialise then fills the
 * object from a profile file, gathers any message for the user and sets up the actions and bands.
 * The rule methods are run later on a log's marker and range blocks. The drag profile overrides
 * some steps to keep its first run, pad the time extents and store its run settings.
 */
#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/TrackPosCtrl.h"

#include "analysis/details/DetailsEditorDlg.h"
#include "analysis/playback/PlaybackCtrl.h"
#include "analysis/playback/TimeAnimationControl.h"

#include "analysis/editors/DragRuns.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/profile/DelvarReportProfile.h"
#include "core/tpath.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "core/CachedTexts.h"
#include "core/TextConversion.h"
#include "core/prefs/PrefAccess.h"

#include "core/AppContext.h"
#include "interfaces/chunks/IChunkReader.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "interfaces/host/IAppContext.h"
#include "markers/profile/ProfileDataView.h"
#include "markers/profile/ProfileFile.h"
#include "markers/ranges/RangeExpressionEvaluator.h"
#include "markers/rules/MarkerRule.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlMenuBar.h"

namespace {


} // namespace

CDelvarProfile::CDelvarProfile(const wchar_t* kindName, DWORD flags) : m_kindName(kindName), m_flags(flags)
{
    SetName(kindName);
}

CDelvarProfile::~CDelvarProfile()
{
    // Menus and windows are taken down first, while the profile's members still exist; the tool
    // bar's window likewise goes before the object behind it.
    UnmergeMenus();
    DestroyDockWindows();
    DestroyToolWindows();
    if (m_toolBar) {
        if (m_toolBar->m_hWnd) m_toolBar->DestroyWindow();
        delete m_toolBar;
    }
}

std::unique_ptr<CDelvarProfile> CDelvarProfile::Create(const tstring& kindName)
{
    if (kindName == L"Circuit") return std::make_unique<CDelvarCircuitProfile>();
    if (kindName == L"Rally") return std::make_unique<CDelvarRallyProfile>();
    if (kindName == L"Drag") return std::make_unique<CDelvarDragProfile>();
    std::unique_ptr<CDelvarProfile> profile = std::make_unique<CDelvarEngineProfile>();
    // An unknown kind gets the engine profile with m_fallback set: "Boat" and "Engine" give the
    // same class, but only "Boat" is marked as a fallback.
    profile->m_fallback = kindName != L"Engine";
    return profile;
}

tstring CDelvarProfile::GetSetupSheetScriptPath() const
{
    if (m_profileFile.empty()) return {};
    // The script is looked for beside the profile file, so the path is empty until Initialise has
    // stored that file's name.
    return tpath(tpath(m_profileFile).GetFolder().GetString(), L"SetupSheet.vbs").GetString();
}

bool CDelvarProfile::Initialise(CDelvarSession* session)
{
    // The default file is worked out from the profile folder and locale preferences together with
    // the kind name.
    return Initialise(session, MakeProfileFilePath(ReadPrefText(L"DirectoriesProfileFolder"), m_kindName,
                                                   ReadPrefText(L"Locale")));
}

bool CDelvarProfile::Initialise(CDelvarSession* session, const tstring& profileFile)
{
    m_session = session;
    m_profileFile = profileFile;
    tstring error, warnings;
    // The reader fills this object directly, so the rules and data views are in place when the
    // checks below go through them.
    const bool read = ReadProfileFile(profileFile, *this, &error, &warnings);
    if (!read) {
        m_loadMessage = error + L" The " + m_kindName + L" analysis works without its rules and data views.";
    } else {
        // Modes of a component class no command makes would never be used.
        for (const auto& view : m_dataViews) {
            for (const auto& [id, type] : view->GetComponentClasses()) {
                bool known = false;
                for (const profile_cmd::Command& command : profile_cmd::Commands())
                    known = known || (command.component && _stricmp(command.component, id.c_str()) == 0);
                if (known) continue;
                if (!warnings.empty()) warnings += L"\n";
                warnings += L"The data view '" + view->GetTitle() + L"' names the component class '" + FromUtf8(id) +
                            L"', which is not known; its modes are not used.";
            }
        }
        // With no warnings this leaves the message empty, so text in it means there is something
        // to tell the user.
        m_loadMessage = warnings;
    }
    // Actions and bands are set up even after a failed read, so the analysis still works; the
    // return value reports only whether the file was read.
    CreateActions();
    ClaimBands();
    return read;
}

namespace {

// "Log Date, Driver, Venue" of the block's log: the owner of the ranges the
// rules make.
tstring DescribeLog(CRangeBlock* block)
{
    // A block may lack a data layer or source; the details are then null and the text is expanded
    // without them.
    CDataLayer* layer = block->GetDataLayer();
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    CChannelBlock* details = source ? source->GetDetailsChannelBlock() : nullptr;
    return ExpandDetailChannels(L"'Log Date', 'Driver', 'Venue'", details);
}

} // namespace

void CDelvarProfile::ApplyRangeRules(CRangeBlock* block)
{
    if (!block) return;
    // The rebuild object lives until the function returns, so it spans all the rules and the
    // restoring of the flags, not each rule separately.
    const CMarkerBlock::CRebuild rebuild(block->GetMarkerBlock());
    const tstring description = DescribeLog(block);
    for (const auto& [name, rule] : m_rangeRules.GetRules()) rule->Apply(block, nullptr, description, description);
    // The ranges are new: the flags the user set go back on them.
    block->GetHandSetFlags().ApplyTo(block);
}

void CDelvarDragProfile::ApplyRangeRules(CRangeBlock* block)
{
    if (!block) return;
    // This comes before the base class applies the rules, so they run on the block after
    // KeepFirstRun has done its work.
    KeepFirstRun(this, block->GetDataLayer());
    CDelvarProfile::ApplyRangeRules(block);
}

void CDelvarDragProfile::LoadSettings(IChunkReader* reader)
{
    // A null reader skips the loop. The next child is asked of the parent reader, not of the
    // child, and children with other names are ignored.
    for (IChunkReader* child = reader ? reader->GetFirstChild() : nullptr; child; child = reader->GetNextChild())
        if (child->IsNamed("RunAutoInsert")) LoadRunAutoInsertSettings(child, m_runAutoInsert);
}

void CDelvarDragProfile::SaveSettings(IChunkWriter* writer)
{
    SaveRunAutoInsertSettings(writer, m_runAutoInsert);
}

// Unlike the range version this has no flags to put back afterwards, and the block is not checked
// for null.
void CDelvarProfile::ApplyMarkerRules(CMarkerBlock* block)
{
    const CMarkerBlock::CRebuild rebuild(block);
    for (auto& [name, rule] : m_markerRules) rule->Apply(block);
}

// Applies a single rule by name and returns false, changing nothing, if there is no such rule or
// no block.
bool CDelvarProfile::ApplyRangeRule(const tstring& name, CRangeBlock* block)
{
    CRangeRule* rule = m_rangeRules.FindRule(name);
    if (!rule || !block) return false;
    const CMarkerBlock::CRebuild rebuild(block->GetMarkerBlock());
    const tstring description = DescribeLog(block);
    rule->Apply(block, nullptr, description, description);
    // The flags go back on the whole block, not just on the ranges this rule made.
    block->GetHandSetFlags().ApplyTo(block);
    return true;
}

bool CDelvarProfile::ApplyMarkerRule(const tstring& name, CMarkerBlock* block)
{
    auto it = m_markerRules.find(name);
    if (it == m_markerRules.end() || !block) return false;
    const CMarkerBlock::CRebuild rebuild(block);
    it->second->Apply(block);
    return true;
}

CProfileDataView* CDelvarProfile::AddDataView(const tstring& title)
{
    // Titles are not checked for duplicates: FindDataView returns the first match, while
    // RemoveDataView removes every match.
    m_dataViews.push_back(std::make_unique<CProfileDataView>(title));
    return m_dataViews.back().get();
}

void CDelvarProfile::RemoveDataView(const tstring& title)
{
    // The list owns the views, so pointers obtained earlier from AddDataView or FindDataView are
    // invalid once their view is removed.
    m_dataViews.remove_if([&](const auto& view) { return view->GetTitle() == title; });
}

// The range must not be null; it is used without a check, here and in the drag version.
void CDelvarProfile::GetDefaultTimeExtent(double& start, double& end, CRange* range) const
{
    start = range->GetStartTime();
    end = range->GetEndTime();
}

void CDelvarProfile::SetTimeExtent(CRange* target, CRange* range) const
{
    if (!target || !range || !target->GetStartMarker() || !target->GetEndMarker()) return;
    // The target is set relative to the range's own start: a range from 5 s to 12 s gives 0 to
    // 7,000,000 microseconds.
    target->GetStartMarker()->SetTime(0.0);
    target->GetEndMarker()->SetTime(range->GetDuration());
}

void CDelvarProfile::SetDistanceExtent(CRange* target, CRange* range) const
{
    if (!target || !range || !target->GetStartMarker() || !target->GetEndMarker()) return;
    // The same relative scheme applies to distance, from 0 to the range's length. The drag
    // profile's padding concerns time only.
    target->GetStartMarker()->SetDistance(0.0f);
    target->GetEndMarker()->SetDistance(range->GetLength());
}

namespace {

// "TimePadding" (milliseconds) in the data model's microseconds.
double DragPadding()
{
    // A preference of 500 becomes 500,000 microseconds.
    return ReadPrefInt(L"TimePadding") * 1000.0;
}

} // namespace

void CDelvarDragProfile::GetDefaultTimeExtent(double& start, double& end, CRange* range) const
{
    CDelvarProfile::GetDefaultTimeExtent(start, end, range);
    // Padding widens the absolute extent on both sides, so the start may fall before the range's
    // first sample.
    start -= DragPadding();
    end += DragPadding();
}

void CDelvarDragProfile::SetTimeExtent(CRange* target, CRange* range) const
{
    if (!target || !range || !target->GetStartMarker() || !target->GetEndMarker()) return;
    // The relative extent starts below zero: with 500 ms of padding, an 8 s run spans -500,000 to
    // 8,500,000 microseconds, which leaves the run's own start at 0.
    target->GetStartMarker()->SetTime(-DragPadding());
    target->GetEndMarker()->SetTime(range->GetDuration() + DragPadding());
}

CProfileDataView* CDelvarProfile::FindDataView(const tstring& title) const
{
    for (const auto& view : m_dataViews)
        if (view->GetTitle() == title) return view.get();
    return nullptr;
}

CProfileDataView* CDelvarProfile::GetFirstDataView() const
{
    return m_dataViews.empty() ? nullptr : m_dataViews.front().get();
}

tstring CDelvarProfile::GetDefaultDataSourceName() const
{
    CProfileDataView* view = GetFirstDataView();
    // The first data view in the list supplies the default name, so the order in which views are
    // added matters; with no views the name is empty.
    return view ? view->GetTitle() : tstring();
}

void CDelvarProfile::SetGroupName(ProfileGroup which, const tstring& name)
{
    m_groupNames[which] = name;
}

const tstring& CDelvarProfile::GetGroupName(ProfileGroup which) const
{
    auto it = m_groupNames.find(which);
    // The result is a reference, so a group without a name gets the shared empty text rather than
    // a temporary that would be gone on return.
    return it == m_groupNames.end() ? EmptyText() : it->second;
}

ITrack* CDelvarProfile::OpenTrack(const tstring& name)
{
    IProject* project = m_session ? m_session->GetProject() : nullptr;
    // Without a session, a project or a name the result is null, so callers must check it.
    return project && !name.empty() ? project->OpenTrack(name.c_str()) : nullptr;
}
