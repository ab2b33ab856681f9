#pragma once
// A table of the user's choices against the installed program's commands
// that rebuild or reload data: the rows are the choices, each with how it
// is read (from the project's files as the next save writes them, or from
// the screen where only the screen shows it), the columns are commands,
// given one after another in one start of the program, and after each
// command every row is read and compared with what the choice should be
// then. A failing cell names its row and its column.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "InstalledDataDock.h"

namespace choice_table {

using installed_program::InstalledProgram;

// The project's files as one save wrote them, each read once, and what the
// rows read from the screen, each read once, for one check of the table.
class Look {
public:
    Look(const InstalledProgram& program, const std::wstring& project, const char* panel)
        : m_program(program), m_project(project), m_panel(panel)
    {
    }

    const InstalledProgram& Program() const { return m_program; }
    // The Data dock's panel whose choices the analysis file keeps under its
    // name ("Laps", "Stages"...).
    const char* Panel() const { return m_panel; }

    // The analysis file, after File > Save Project; the other files are
    // read after that save.
    const std::string& Analysis()
    {
        if (!m_analysis) m_analysis = installed_program::SaveAndRead(m_program, m_project);
        return *m_analysis;
    }

    // A file of the project's folder (as saved by the check's save).
    const std::string& File(const std::wstring& relative)
    {
        Analysis();
        auto found = m_files.find(relative);
        if (found == m_files.end())
            found = m_files.emplace(relative, ReadFileBytes(installed_program::ProjectsFolder() + L"\\" + m_project +
                                                            L"\\" + relative))
                        .first;
        return found->second;
    }

    // Anything else a row reads once per check (the screen's state).
    template <class T>
    const T& Once(const std::string& key, const std::function<T()>& read)
    {
        auto found = m_once.find(key);
        if (found == m_once.end()) found = m_once.emplace(key, std::make_shared<Holder<T>>(read())).first;
        return static_cast<Holder<T>*>(found->second.get())->value;
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T>
    struct Holder : Base {
        explicit Holder(T v) : value(std::move(v)) {}
        T value;
    };

    const InstalledProgram& m_program;
    std::wstring m_project;
    const char* m_panel;
    std::optional<std::string> m_analysis;
    std::map<std::wstring, std::string> m_files;
    std::map<std::string, std::shared_ptr<Base>> m_once;
};

// A choice: how it reads now, and whether what it reads is what is
// expected (the same text, unless the row says otherwise).
struct Row {
    std::string name;
    std::function<std::string(Look&)> read;
    std::function<bool(const std::string& expected, const std::string& shown)> same = {};
};

class Table;

// A command of the program (a column: every row is checked after it), or
// a step of the user's between commands (a choice made again: not a
// column, nothing is checked). After it, what each choice has become by
// the command's nature is put into the table's expectations.
struct Step {
    std::string name;
    std::function<bool(Table&)> give;
    std::function<void(Table&)> becomes = {};
    bool column = true;
};

class Table {
public:
    Table(std::vector<Row> rows, const char* panel) : m_rows(std::move(rows)), m_panel(panel) {}

    std::unique_ptr<InstalledProgram> program;
    std::wstring project;

    const InstalledProgram& Program() const { return *program; }

    // A cell still known to fail: what it shows is printed beside what it
    // must, and not yet held against it.
    void StillOpen(const std::string& row, const std::string& column) { m_open.insert({row, column}); }

    // What the row must read from now on.
    void Expect(const std::string& row, const std::string& value) { m_expected[row] = value; }
    const std::string& Expected(const std::string& row) { return m_expected[row]; }
    // The rows read now become what they must read: for choices whose
    // stored form the program decides (a component's settings).
    void Adopt(const std::vector<std::string>& rows)
    {
        Look look(*program, project, m_panel);
        for (const std::string& name : rows)
            for (const Row& row : m_rows)
                if (row.name == name) m_expected[name] = row.read(look);
    }

    // Every row read and compared: a failure per failing cell.
    void Check(const std::string& column)
    {
        Look look(*program, project, m_panel);
        for (const Row& row : m_rows) {
            const ULONGLONG started = GetTickCount64();
            const std::string shown = row.read(look);
            const std::string& expected = m_expected[row.name];
            const bool same = row.same ? row.same(expected, shown) : expected == shown;
            if (!same && m_open.count({row.name, column}))
                std::printf("[ open     ] cell [%s] x [%s]\n%s\n", row.name.c_str(), column.c_str(),
                            Difference(expected, shown).c_str());
            else if (!same)
                ADD_FAILURE() << "cell [" << row.name << "] x [" << column << "]\n" << Difference(expected, shown);
            if (const ULONGLONG took = GetTickCount64() - started; took > kSlowReadMs)
                std::printf("[ slow row ] %s: %llu ms\n", row.name.c_str(), took);
        }
    }

    // The steps in order, the rows checked after each column. A step that
    // cannot be given fails its column; once the program has gone the
    // remaining steps are not given.
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const ULONGLONG started = GetTickCount64();
            const bool given = step.give(*this);
            if (!given) ADD_FAILURE() << "[" << step.name << "] could not be given";
            CloseLeftDialogs();
            if (step.becomes) step.becomes(*this);
            if (!program || !program->Main() || !IsWindow(program->Main())) {
                ADD_FAILURE() << "the program ended during [" << step.name << "]";
                return;
            }
            if (step.column) Check(step.name);
            std::printf("[ column   ] %s: %llu ms\n", step.name.c_str(), GetTickCount64() - started);
        }
    }

private:
    static constexpr ULONGLONG kSlowReadMs = 2000;
    std::set<std::pair<std::string, std::string>> m_open;
    static constexpr size_t kAround = 100;

    // The two readings where they part: long texts (a component's stored
    // settings) from a little before their first difference.
    static std::string Difference(const std::string& expected, const std::string& shown)
    {
        size_t at = 0;
        while (at < expected.size() && at < shown.size() && expected[at] == shown[at]) ++at;
        const size_t from = at > kAround ? at - kAround : 0;
        const char* cut = from > 0 ? "..." : "";
        return "  expected: " + std::string(cut) + expected.substr(from, 2 * kAround) + "\n  shown:    " + cut +
               shown.substr(from, 2 * kAround);
    }

    // A dialog a failed step left open is cancelled, so that the next step
    // starts from the frame.
    void CloseLeftDialogs()
    {
        if (!program) return;
        for (int round = 0; round < 5; ++round) {
            std::vector<HWND> open;
            for (HWND window : installed_program::TopWindows(program->Id()))
                if (window != program->Main() && installed_program::ClassOf(window) == L"#32770") open.push_back(window);
            if (open.empty()) return;
            ADD_FAILURE() << "a dialog was left open: " << installed_program::Narrow(installed_program::TextOf(open[0]));
            for (HWND window : open) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            installed_program::WaitFor([&] { return !IsWindow(open[0]); }, 10000);
        }
    }

    std::vector<Row> m_rows;
    const char* m_panel;
    std::map<std::string, std::string> m_expected;
};

} // namespace choice_table
