/*
 * Implements one video file of a view: its path, its duration and the marker that places its start
 * in time. The duration is read when first asked for and kept until the file name changes, and
 * only a file on a local disk is opened for it. The media detector is tried first, the video
 * control only if there is no detector. SetView ties the marker to the log's origin, from which
 * GetTimeRange gets its start.
 */
#include "data/video/VideoBlock.h"

#include <oleauto.h>
#include <qedit.h>

#include <algorithm>
#include <cmath>

#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "platform/Handles.h"
#include "platform/com/ComPtr.h"
#include "ui/controls/VxlVideo.h"

namespace {

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The media detector reads a file's streams without building a renderer,
// which under Wine costs well over a second a file; 0 when it cannot.
LONGLONG DetectDuration(const tstring& path)
{
    static constexpr CLSID kMediaDet = {0x65bd0711, 0x24d2, 0x4ff7, {0x93, 0x24, 0xed, 0x2e, 0x5d, 0x3a, 0xba, 0xfa}};
    static constexpr IID kIMediaDet = {0x65bd0710, 0x24d2, 0x4ff7, {0x93, 0x24, 0xed, 0x2e, 0x5d, 0x3a, 0xba, 0xfa}};
    platform::ComPtr<IMediaDet> detector;
    // A result of -1 says that the detector itself could not be created, and makes
    // ReadVideoDuration fall back on the video control. A file that the detector cannot read gives
    // 0 and no second attempt. COM must be initialised on the calling thread.
    if (FAILED(::CoCreateInstance(kMediaDet, nullptr, CLSCTX_INPROC_SERVER, kIMediaDet,
                                  reinterpret_cast<void**>(detector.ReleaseAndGetAddressOf()))))
        return -1;
    BSTR name = ::SysAllocString(path.c_str());
    // A failed allocation becomes an error code here, and SysFreeString accepts null, so both
    // cases share the lines below.
    const HRESULT opened = name ? detector->put_Filename(name) : E_OUTOFMEMORY;
    ::SysFreeString(name);
    if (FAILED(opened)) return 0;
    LONG streams = 0;
    double longest = 0;
    if (FAILED(detector->get_OutputStreams(&streams))) return 0;
    // Streams may differ in length, so the longest counts; one that cannot be read is passed over.
    for (LONG i = 0; i < streams; ++i) {
        double seconds = 0;
        if (SUCCEEDED(detector->put_CurrentStream(i)) && SUCCEEDED(detector->get_StreamLength(&seconds)))
            longest = std::max(longest, seconds);
    }
    // Seconds become units of 100 ns: 2.5 gives 25000000.
    return static_cast<LONGLONG>(std::llround(longest * 1e7));
}

}  // namespace

bool IsLocalVideoFile(const tstring& path)
{
    // "X:\..." only: shares, "\\?\" and "\\.\" device paths, URLs and
    // relative names are refused before anything is opened.
    if (path.size() < 4 || !IsDriveLetter(path[0]) || path[1] != L':' || !IsSeparator(path[2])) return false;
    // Built anew with a backslash, so that a path starting "X:/" is looked up by its root as well.
    const wchar_t root[] = {path[0], L':', L'\\', 0};
    const UINT driveType = ::GetDriveTypeW(root);
    // A drive letter may also stand for a mapped network share, which only the drive type reveals.
    if (driveType == DRIVE_REMOTE || driveType == DRIVE_NO_ROOT_DIR || driveType == DRIVE_UNKNOWN) return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    // Reserved device names (NUL, COM1...) pass the checks above.
    platform::FileHandle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The handle was opened without read or write access, which is enough to ask for its type.
    return file && ::GetFileType(file) == FILE_TYPE_DISK;
}

LONGLONG ReadVideoDuration(const tstring& path)
{
    if (!IsLocalVideoFile(path)) return 0;
    const LONGLONG detected = DetectDuration(path);
    if (detected >= 0) return detected;
    // Without the detector, the video window's own graph.
    CVxlVideo probe;
    probe.SetFileName(path);
    const LONGLONG duration = probe.GetDuration();
    return duration > 0 ? duration : 0;
}

CVideoSource::CVideoSource() : m_timeOrigin(new CMarker(nullptr, 0.0, 0.0f))
{
    m_timeOrigin->SetFlagWord(CMarker::kTime | CMarker::kDistance);
}

CVideoSource::~CVideoSource()
{
    delete m_timeOrigin;
}

CVideoBlock* CVideoSource::GetBlock() const
{
    return m_view ? m_view->GetBlock() : nullptr;
}

CDataSource* CVideoSource::GetDataSource() const
{
    CVideoBlock* block = GetBlock();
    return block ? block->GetDataSource() : nullptr;
}

void CVideoSource::SetView(CVideoView* view)
{
    if (view == m_view) return;
    m_view = view;
    // Looked up after m_view is set, because the way to the data source leads through the view.
    // Without a view the marker loses its parent.
    CDataSource* source = GetDataSource();
    // The marker keeps its own time: the video keeps its offset from the
    // log's origin.
    m_timeOrigin->SetParent(source ? source->GetOriginMarker() : nullptr);
}

void CVideoSource::SetFileName(const tstring& path)
{
    // Setting the same path again keeps the duration already read.
    if (path == m_fileName) return;
    m_fileName = path;
    m_duration = 0;
    m_durationRead = false;
}

double CVideoSource::GetDuration()
{
    if (!m_durationRead) {
        // Set before the read, so a file that cannot be read costs one attempt and not one per
        // call.
        m_durationRead = true;
        // From units of 100 ns to microseconds: 25000000 becomes 2500000.
        m_duration = static_cast<double>(ReadVideoDuration(m_fileName) / 10);
    }
    return m_duration;
}

bool CVideoSource::GetTimeRange(double& start, double& end)
{
    double origin = 0;
    // Asked before the duration, so the file is not opened when the marker has no absolute time.
    // start and end are then left unchanged.
    if (!m_timeOrigin->GetAbsoluteTime(origin)) return false;
    start = origin;
    end = origin + GetDuration();
    return true;
}
