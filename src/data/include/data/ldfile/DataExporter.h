#pragma once
// The common base of the data exporters: the channels and the time range to
// export, and the creation of the target file. A target is written through
// a temporary file that replaces it only when everything was written, so a
// failed export leaves what was there before; the open log itself is never
// a target.

#include <vector>

#include "core/tstring.h"

class CChannel;
class CFileHandle;
class CRange;

class CDataExporter {
public:
    // The start and end time are the range's.
    CDataExporter(const std::vector<CChannel*>& channels, CRange* range);
    virtual ~CDataExporter();
    CDataExporter(const CDataExporter&) = delete;
    CDataExporter& operator=(const CDataExporter&) = delete;

    // Writes the whole content; false at the first write that fails.
    virtual bool Write(const CFileHandle& file) = 0;
    // Creates the target (and its missing folders) and writes it; a failure
    // is reported to the user and answered false.
    virtual bool Export(const tstring& path);

    double GetStartTime() const { return m_startTime; }
    double GetEndTime() const { return m_endTime; }

protected:
    // Shows the failure over the main window.
    virtual void ReportFailure(const tstring& text);
    // The path names the log file of the range's data source.
    bool IsSourceLog(const tstring& path) const;

    std::vector<CChannel*> m_channels;   // not owned
    CRange* m_range;                     // not owned
    double m_startTime;
    double m_endTime;
};
