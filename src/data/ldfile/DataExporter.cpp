/*
 * Takes an export from the chosen path to a finished file: it refuses the path of the log being
 * exported, lets Write fill a replacing file, and commits that file only when every step
 * succeeded. Both failures end in a message box and a false result. The time span is taken from
 * the range at construction and is zero without one.
 */
#include "data/ldfile/DataExporter.h"

#include <windows.h>

#include "core/AppContext.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "core/files/ReplacingFile.h"
#include "res/DataStrings.h"

namespace {

tstring FullPath(const tstring& path)
{
    // A result as long as the buffer or longer means the path did not fit; it is then returned as
    // given, as it is when Windows cannot resolve it.
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(std::size(buffer)), buffer, nullptr);
    return length > 0 && length < std::size(buffer) ? tstring(buffer) : path;
}

}  // namespace

CDataExporter::CDataExporter(const std::vector<CChannel*>& channels, CRange* range)
    : m_channels(channels),
      m_range(range),
      m_startTime(range ? range->GetStartTime() : 0.0),
      m_endTime(range ? range->GetEndTime() : 0.0)
{
}

CDataExporter::~CDataExporter() = default;

bool CDataExporter::IsSourceLog(const tstring& path) const
{
    CDataSource* source = m_range ? m_range->GetDataSource() : nullptr;
    return source && !source->GetPath().empty() && _wcsicmp(FullPath(path).c_str(), FullPath(source->GetPath()).c_str()) == 0;
}

bool CDataExporter::Export(const tstring& path)
{
    // Replacing the log under its own channels would destroy the data being
    // exported (and its side file).
    if (IsSourceLog(path)) {
        ReportFailure(FormatResourceString(IDS_EXPORT_ONTO_SOURCE, path.c_str()));
        return false;
    }
    CReplacingFile file;
    if (!file.Create(path) || !Write(file.GetFile()) || !file.Commit()) {
        file.Discard();
        ReportFailure(FormatResourceString(IDS_COULD_NOT_WRITE_FILE, path.c_str()));
        return false;
    }
    return true;
}

void CDataExporter::ReportFailure(const tstring& text)
{
    IAppContext* context = GetAppContext();
    MessageBoxW(context ? context->GetMainWindow() : nullptr, text.c_str(), LoadResourceString(IDS_ERROR).c_str(),
                MB_OK | MB_ICONERROR);
}
