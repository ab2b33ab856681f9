// Every control of every dialog the installed program's menus open, used
// once over a sample log: the program answers after each, and Cancel leaves
// the dialog's settings as they were. The dialogs come from the program's
// own menu tables (an entry whose label ends in an ellipsis opens one) and
// its components (each given the road's channel, then its Properties); a
// new command, component, page or control is walked without a change here.
// VEXLO_CONTROL_TRACE prints each use, VEXLO_CONTROL_ONLY walks only the
// dialogs whose name holds its text.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ControlWalk.h"
#include "analysis/profile/ProfileCommands.h"
#include "dataselect/DataSelectCommands.h"
#include "display/window/CustomControl.h"
#include "host/mainframe/MainFrameResources.h"

using namespace control_walk;

namespace {

// Controls and dialogs that act at once by design: Cancel cannot undo them.
const std::vector<ActsAtOnce> kActsAtOnce = {
    {L"Layout Editor", nullptr, "the layout manager changes the session's layout at once; nothing to cancel"},
    {L"Video", nullptr, "the video dialog edits the block in place; Cancel does not undo its edits"},
};

// Menu entries ending in an ellipsis that open no dialog of the program's.
const struct {
    int command;
    const char* reason;
} kNotWalked[] = {
    {ID_HELP_TOPICS, "the help viewer is another program"},
    {ID_HELP_RELEASE_NOTES, "the release notes open in another program"},
    {ID_HELP_DEMO, "the demo video plays in another program"},
    {ID_HELP_FEEDBACK, "the mail composer is another program"},
    {ID_HELP_ERROR_REPORT, "the mail composer is another program"},
    {ID_FILE_NEW_PROJECT, "the wizard makes each test's project; another would end the session walked"},
};

// Entries whose label has no ellipsis but that open a dialog all the same.
constexpr int kDialogsWithoutEllipsis[] = {profile_cmd::kCreateRunAuto};

// The host's menus: File, its Project submenu, Tools and Help.
constexpr int kHostEntries[] = {ID_FILE_SAVE_PROJECT, ID_FILE_NEW_PROJECT, ID_FILE_OPEN_PROJECT,   ID_FILE_CLOSE_PROJECT,
                                ID_APP_EXIT,          ID_TOOLS_OPTIONS,    ID_HELP_TOPICS,         ID_HELP_DEMO,
                                ID_HELP_RELEASE_NOTES, ID_HELP_FEEDBACK,   ID_HELP_ERROR_REPORT,   ID_HELP_ABOUT};

// A module's string table as the installation holds it.
class Strings {
public:
    explicit Strings(const std::wstring& file)
        : m_module(LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Strings()
    {
        if (m_module) FreeLibrary(m_module);
    }
    Strings(const Strings&) = delete;
    Strings& operator=(const Strings&) = delete;

    // The menu label of the command (before its tip).
    std::wstring Label(int id) const
    {
        wchar_t text[512] = {};
        if (!m_module || !LoadStringW(m_module, static_cast<UINT>(id), text, 512)) return {};
        std::wstring label = text;
        return label.substr(0, label.find(L'\n'));
    }

private:
    HMODULE m_module;
};

bool EndsInEllipsis(const std::wstring& label)
{
    return label.size() > 3 && label.compare(label.size() - 3, 3, L"...") == 0;
}

struct Entry {
    int command;
    std::wstring label;
};

// The entries of the kind's menus that open a dialog, in menu order.
std::vector<Entry> DialogEntries(const wchar_t* kind)
{
    const Strings host(InstalledFile(L"Vexlo.exe"));
    const Strings plugin(InstalledFile(L"Plugins\\Vexlo.Delvarer.dll"));
    std::vector<Entry> entries;
    const auto add = [&](int command, const std::wstring& label) {
        for (const auto& skipped : kNotWalked)
            if (skipped.command == command) return;
        const bool opens = EndsInEllipsis(label) || std::find(std::begin(kDialogsWithoutEllipsis),
                                                              std::end(kDialogsWithoutEllipsis),
                                                              command) != std::end(kDialogsWithoutEllipsis);
        for (const Entry& entry : entries)
            if (entry.command == command) return;
        if (opens) entries.push_back({command, Plain(label)});
    };
    for (int command : kHostEntries) add(command, host.Label(command));
    for (int command : dataselect_cmd::FileMenu()) add(command, plugin.Label(command));
    const unsigned bit = profile_cmd::KindBit(kind);
    for (const profile_cmd::MenuEntry& entry : profile_cmd::MenuEntries())
        if (entry.kinds & bit) add(entry.commandId, plugin.Label(entry.commandId));
    return entries;
}

// The components of the kind's Add menu: its graphs, or its Gauge submenu.
enum class Part { Graphs, Gauges };

std::vector<Entry> Components(const wchar_t* kind, Part part)
{
    const Strings plugin(InstalledFile(L"Plugins\\Vexlo.Delvarer.dll"));
    std::vector<Entry> components;
    const unsigned bit = profile_cmd::KindBit(kind);
    for (const profile_cmd::MenuEntry& entry :
         part == Part::Graphs ? profile_cmd::AddGraphEntries() : profile_cmd::MenuEntries()) {
        const profile_cmd::Command* command = profile_cmd::FindCommand(entry.commandId);
        if ((entry.kinds & bit) && command && command->component)
            components.push_back({entry.commandId, Plain(plugin.Label(entry.commandId))});
    }
    return components;
}

bool Among(const std::vector<Entry>& entries, int command)
{
    for (const Entry& entry : entries)
        if (entry.command == command) return true;
    return false;
}

// What one program start walks. Each dialog and component is walked once,
// by the first kind in this order that has it: Circuit walks its menus'
// dialogs, Rally its graphs' properties, Engine its gauges', and Drag what
// those lack; each kind also walks the dialogs only it has.
struct Share {
    std::vector<Entry> dialogs;
    std::vector<Entry> components;
};

Share ShareOf(const wchar_t* kind)
{
    const struct {
        const wchar_t* kind;
        bool withComponents;
        Part part;
    } kOrder[] = {{L"Circuit", false, Part::Graphs},
                  {L"Rally", true, Part::Graphs},
                  {L"Engine", true, Part::Gauges},
                  {L"Drag", true, Part::Graphs}};
    std::vector<Entry> dialogsBefore, componentsBefore;
    for (const auto& place : kOrder) {
        Share share;
        for (const Entry& entry : DialogEntries(place.kind))
            if (!Among(dialogsBefore, entry.command)) share.dialogs.push_back(entry);
        // The last kind takes whatever component is left, graph or gauge.
        const bool last = &place == &kOrder[std::size(kOrder) - 1];
        if (place.withComponents)
            for (Part part : {Part::Graphs, Part::Gauges}) {
                if (part != place.part && !last) continue;
                for (const Entry& entry : Components(place.kind, part))
                    if (!Among(componentsBefore, entry.command)) share.components.push_back(entry);
            }
        if (std::wstring(place.kind) == kind) return share;
        dialogsBefore.insert(dialogsBefore.end(), share.dialogs.begin(), share.dialogs.end());
        componentsBefore.insert(componentsBefore.end(), share.components.begin(), share.components.end());
    }
    return {};
}

// The installed program with a new project of the kind over its sample
// log; started again when a walk lost it. The projects go at the end.
class Session {
public:
    explicit Session(const Road& road) : m_road(road) {}
    ~Session()
    {
        if (m_program && !m_program->Ended()) {
            EXPECT_TRUE(m_program->Close());
        }
        m_program.reset();
        for (const std::wstring& project : m_projects) DeleteProject(project);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The program, started when there is none; null when it did not start.
    InstalledProgram* Program()
    {
        if (m_program && !m_program->Ended()) return m_program.get();
        m_program.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        PlaceSampleLogs();
        auto program = std::make_unique<InstalledProgram>();
        if (!program->Main()) return nullptr;
        const std::wstring project = MakeProject(*program, m_road);
        if (project.empty()) return nullptr;
        m_projects.push_back(project);
        if (!OpenSampleLog(*program, m_road)) return nullptr;
        m_program = std::move(program);
        return m_program.get();
    }

    const wchar_t* Channel() const { return m_road.channel; }

private:
    const Road& m_road;
    std::unique_ptr<InstalledProgram> m_program;
    std::vector<std::wstring> m_projects;
};

const Road& RoadOf(const wchar_t* kind)
{
    for (const Road& road : kRoads)
        if (std::wstring(road.profile) == kind) return road;
    return kRoads[0];
}

// The kind's share walked: each menu dialog, then each component's
// properties as it is added and again from its Properties command.
void WalkShare(const wchar_t* kind)
{
    const Share share = ShareOf(kind);
    if (share.dialogs.empty() && share.components.empty()) GTEST_SKIP() << "nothing of its own to walk";
    const auto started = std::chrono::steady_clock::now();
    Session session(RoadOf(kind));
    int uses = 0;
    std::set<std::wstring> walked;
    // The dialog the command opens, walked, and opened again by it.
    const auto walk = [&](InstalledProgram& program, const std::wstring& name, int command) {
        Walker walker(program, kActsAtOnce, walked);
        walker.Walk({name, [&program, command] { program.Command(command); }});
        uses += walker.Uses();
    };
    const char* only = getenv("VEXLO_CONTROL_ONLY");
    const auto skip = [&](const std::wstring& label) { return only && Printable(label).find(only) == std::string::npos; };
    for (const Entry& entry : share.dialogs) {
        if (skip(entry.label)) continue;
        InstalledProgram* program = session.Program();
        ASSERT_TRUE(program) << "the program did not start with a project and a log";
        walk(*program, entry.label, entry.command);
    }
    // Each component is added (the properties it opens with are cancelled)
    // and given the road's channel, so that its pages show one.
    for (const Entry& entry : share.components) {
        if (skip(entry.label)) continue;
        InstalledProgram* program = session.Program();
        ASSERT_TRUE(program) << "the program did not start with a project and a log";
        if (!AddComponent(*program, entry.command)) {
            ADD_FAILURE() << Printable(entry.label) << ": not added";
            continue;
        }
        EXPECT_TRUE(WaitFor([&] { return NoDialogShown(*program); })) << Printable(entry.label);
        EXPECT_TRUE(AddChannel(*program, session.Channel())) << Printable(entry.label);
        walk(*program, entry.label + L" > Properties", kCmdProperties);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    std::printf("%ls: %zu dialogs, %zu components, %d controls used in %lld s\n", kind, share.dialogs.size(),
                share.components.size(), uses, static_cast<long long>(seconds.count()));
}

} // namespace

TEST(ControlTableCircuit, EveryMenuDialogAnswersEachControlAndCancelsIt)
{
    WalkShare(L"Circuit");
}

TEST(ControlTableRally, TheGraphsPropertiesAnswerEachControlAndCancelThem)
{
    WalkShare(L"Rally");
}

TEST(ControlTableDrag, TheDragDialogsAndReportsAnswerEachControlAndCancelThem)
{
    WalkShare(L"Drag");
}

TEST(ControlTableEngine, TheGaugesPropertiesAnswerEachControlAndCancelThem)
{
    WalkShare(L"Engine");
}
