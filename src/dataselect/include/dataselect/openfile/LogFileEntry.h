#pragma once
// One log file of a scanned folder: its path and the texts of its twenty
// details (indexed by column id), read through the data library from the log
// and its side file.

#include <array>
#include <vector>

#include "core/tpath.h"
#include "core/tstring.h"
#include "dataselect/openfile/LogFileColumn.h"

class CLogFileEntry {
public:
    // Flags of a listing open: the details only.
    static constexpr unsigned kListingOpenFlags = 4;

    explicit CLogFileEntry(const tpath& path) : m_path(path) {}
    // Same path and texts; the date and time are worked out again.
    CLogFileEntry(const CLogFileEntry& other)
        : m_path(other.m_path), m_details(other.m_details), m_dragRun(other.m_dragRun)
    {
    }
    CLogFileEntry& operator=(const CLogFileEntry&) = delete;

    // Reads the details; false when the file cannot be opened as a log.
    // Without sideFileListed the folder's listing showed no side file, and
    // none is looked for.
    bool Load(unsigned openFlags, bool sideFileListed = true);
    // False for an id outside 0 to 19.
    bool GetText(int id, tstring& text) const;
    const tstring& GetText(int id) const;
    void SetText(int id, const tstring& text);
    // "Log Date" plus "Log Time" as an automation date (days since 30
    // December 1899); a text that is not a date counts as 0, one that fails
    // otherwise as -1.
    double GetDateTime();
    const tpath& GetPath() const { return m_path; }
    // The log keeps a drag run's details (its run name or its times).
    bool HoldsDragRun() const { return m_dragRun; }

private:
    tpath m_path;
    std::array<tstring, CLogFileColumn::kCount> m_details;
    double m_dateTime = 0.0;
    bool m_stale = true;
    bool m_dragRun = false;
};

// Every "*.ld" file of the folder (files only, hidden ones included, no
// system or temporary files), in the order the file search finds them, made
// into entries loaded with the open flags; files that do not load are left
// out. The folder is listed once, side files with the logs, so the cost
// grows with the number of logs alone. The caller owns the entries.
std::vector<CLogFileEntry*> ScanLogFolder(const tstring& folder, unsigned openFlags);
