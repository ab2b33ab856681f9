/*
 * Finds the logs in a folder and holds the detail texts shown for each. ScanLogFolder first
 * collects the names and then loads one entry per log, keeping those that load. Load copies the
 * formatted details into m_details by column id. The sortable date is worked out from two of these
 * texts only when GetDateTime asks for it, with m_stale recording that they changed.
 */
#include "dataselect/openfile/LogFileEntry.h"

#include <oleauto.h>
#include <shlwapi.h>

#include <set>

#include "core/CachedTexts.h"
#include "core/GlobalNames.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/ldfile/LdxFile.h"

namespace {

// Reads one half of a date in the user's locale. Empty text and text that is no date give 0, other
// failures give -1.
double ParseDatePart(const tstring& text, ULONG part)
{
    if (text.empty()) return 0.0;
    DATE value = 0.0;
    const HRESULT hr = VarDateFromStr(const_cast<wchar_t*>(text.c_str()), LOCALE_USER_DEFAULT, part, &value);
    if (SUCCEEDED(hr)) return value;
    return hr == DISP_E_TYPEMISMATCH ? 0.0 : -1.0;
}

} // namespace

// Fails if the file does not open or has no date and time detail. Passing false for sideFileListed
// tells the source that the folder listing showed no side file.
bool CLogFileEntry::Load(unsigned openFlags, bool sideFileListed)
{
    CDataSource source;
    if (!sideFileListed) {
        // The source's side file is made for its path before it opens.
        source.SetPath(m_path.GetString());
        source.GetLdxFile()->SetListedAbsent();
    }
    if (!source.Open(m_path.GetString(), openFlags, nullptr, nullptr)) return false;
    CDetailLayer* details = source.GetDetailsLayer();
    // A file whose header could not be read (the reader reports why) has no
    // details to list: it is no log.
    if (!details->FindChannel(CQualifiedName(CLogFileColumn::GetDetailName(CLogFileColumn::kDateAndTime)))) return false;
    for (int id = 0; id < CLogFileColumn::kCount; ++id) {
        auto* detail = dynamic_cast<CDetailChannel*>(details->FindChannel(CQualifiedName(CLogFileColumn::GetDetailName(id))));
        // A detail the log lacks is skipped, and its text stays as it was.
        if (!detail) continue;
        detail->FormatValue(m_details[id]);
        if (id == CLogFileColumn::kDate || id == CLogFileColumn::kTime) m_stale = true;
    }
    const CDetailNames& names = DetailNames();
    m_dragRun = false;
    // One of these four channels is enough to mark the log as a drag run.
    for (const CQualifiedName* run : {&names.RunName, &names.ReactionTime, &names.Time60ft, &names.Time1320ft})
        m_dragRun = m_dragRun || details->FindChannel(*run) != nullptr;
    return true;
}

bool CLogFileEntry::GetText(int id, tstring& text) const
{
    if (id < 0 || id >= CLogFileColumn::kCount) return false;
    text = m_details[id];
    return true;
}

const tstring& CLogFileEntry::GetText(int id) const
{
    // An id out of range gives the shared empty text, so the returned reference is valid either
    // way. Otherwise it refers into the entry and lives as long as that does.
    return id < 0 || id >= CLogFileColumn::kCount ? EmptyText() : m_details[id];
}

void CLogFileEntry::SetText(int id, const tstring& text)
{
    if (id < 0 || id >= CLogFileColumn::kCount) return;
    m_details[id] = text;
    if (id == CLogFileColumn::kDate || id == CLogFileColumn::kTime) m_stale = true;
}

double CLogFileEntry::GetDateTime()
{
    if (m_stale) {
        // A date value has whole days before the point and the time of day after it, so the halves
        // can be added: 06:00 contributes 0.25.
        m_dateTime = ParseDatePart(m_details[CLogFileColumn::kDate], VAR_DATEVALUEONLY) +
                     ParseDatePart(m_details[CLogFileColumn::kTime], VAR_TIMEVALUEONLY);
        m_stale = false;
    }
    return m_dateTime;
}

// Returns entries allocated with new, which the caller must delete. A folder that cannot be
// searched gives an empty list.
std::vector<CLogFileEntry*> ScanLogFolder(const tstring& folder, unsigned openFlags)
{
    std::vector<CLogFileEntry*> entries;
    std::vector<tstring> logs;
    std::set<tstring> sideFiles;   // upper-cased names
    const tpath pattern(folder, L"*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.GetString().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    constexpr DWORD kSkipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
    do {
        // In a do-while loop, continue goes to the condition, so the search still advances to the
        // next file.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const wchar_t* extension = PathFindExtensionW(found.cFileName);
        // Side files count even with system or temporary attributes, while logs with those
        // attributes are passed over.
        if (lstrcmpiW(extension, L".ldx") == 0) {
            tstring name(found.cFileName);
            CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
            sideFiles.insert(name);
        } else if (!(found.dwFileAttributes & kSkipped) && lstrcmpiW(extension, L".ld") == 0) {
            logs.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Loading waits until the listing is complete, because a side file may be listed after its
    // log.
    for (const tstring& name : logs) {
        // Builds the side file's name in the form kept in the set: "run1.ld" becomes "run1.ldX"
        // and then "RUN1.LDX". Upper case on both sides makes the match ignore case.
        tstring side = name + L"X";
        CharUpperBuffW(side.data(), static_cast<DWORD>(side.size()));
        auto* entry = new CLogFileEntry(tpath(folder, name.c_str()));
        if (entry->Load(openFlags, sideFiles.count(side) != 0)) entries.push_back(entry);
        else delete entry;
    }
    return entries;
}
