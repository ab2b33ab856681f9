#pragma once
// The videos recorded beside a log: camera views, each an ordered list of
// video files, each file placed on the log's time axis by a time-origin
// marker under the data source's origin. Answers which file of a view
// covers a time of the log. One block per data source; UI thread only.

#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"

class CDataSource;
class CMarker;
class CVideoBlock;
class CVideoSource;
class CVideoView;

class IVideoVisitor {
public:
    virtual void VisitView(CVideoView* view) = 0;
    virtual void VisitSource(CVideoSource* source) = 0;
    virtual void EndView(CVideoView* view) = 0;
};

class CVideoSource {
public:
    CVideoSource();
    virtual ~CVideoSource();
    CVideoSource(const CVideoSource&) = delete;
    CVideoSource& operator=(const CVideoSource&) = delete;

    CVideoView* GetView() const { return m_view; }
    CVideoBlock* GetBlock() const;
    CDataSource* GetDataSource() const;
    // Called by the view when adding and removing.
    void SetView(CVideoView* view);

    const tstring& GetFileName() const { return m_fileName; }
    // A new path is stored; its duration is read when first asked for.
    void SetFileName(const tstring& path);
    // Callers move it to synchronise the video with the log.
    CMarker* GetTimeOrigin() const { return m_timeOrigin; }
    // Microseconds; 0 when the file cannot be opened or is no local file.
    double GetDuration();
    // [start, end) on the log's time axis; false when the origin has no time.
    bool GetTimeRange(double& start, double& end);

private:
    CVideoView* m_view = nullptr;   // not owned
    tstring m_fileName;
    CMarker* m_timeOrigin;          // owned
    double m_duration = 0;
    // Opening a file builds a media graph: done once, and only when needed,
    // never for every video listed in a side file as it is read.
    bool m_durationRead = true;
};

class CVideoView {
public:
    CVideoView(const tstring& name, CVideoBlock* block);
    ~CVideoView();
    CVideoView(const CVideoView&) = delete;
    CVideoView& operator=(const CVideoView&) = delete;

    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    CVideoBlock* GetBlock() const { return m_block; }

    // Takes the source over and answers it.
    CVideoSource* AddSource(std::unique_ptr<CVideoSource> source);
    // Takes a source of this view out and hands it back; null for any other.
    std::unique_ptr<CVideoSource> RemoveSource(CVideoSource* source);
    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
    CVideoSource* GetSource(int index) const;
    int IndexOfSource(const CVideoSource* source) const;
    bool MoveSourceUp(CVideoSource* source);
    bool MoveSourceDown(CVideoSource* source);
    // The first source in order with start <= time < end.
    CVideoSource* FindSourceAtTime(double time) const;
    void Accept(IVideoVisitor* visitor);

private:
    tstring m_name;
    std::vector<std::unique_ptr<CVideoSource>> m_sources;
    CVideoBlock* m_block;   // not owned
};

class CVideoBlock {
public:
    explicit CVideoBlock(CDataSource* source);
    virtual ~CVideoBlock();
    CVideoBlock(const CVideoBlock&) = delete;
    CVideoBlock& operator=(const CVideoBlock&) = delete;

    CDataSource* GetDataSource() const { return m_source; }
    bool IsEmpty() const { return m_views.empty(); }
    // The view of that name (exact case), made and appended when absent.
    CVideoView* AddView(const tstring& name);
    void RemoveView(const tstring& name);
    CVideoView* FindView(const tstring& name) const;
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    CVideoView* GetView(int index) const;
    int IndexOfView(const CVideoView* view) const;
    bool MoveViewUp(CVideoView* view);
    bool MoveViewDown(CVideoView* view);
    CVideoSource* FindSourceAtTime(const tstring& viewName, double time) const;
    void Accept(IVideoVisitor* visitor);

private:
    CDataSource* m_source;              // not owned
    std::vector<std::unique_ptr<CVideoView>> m_views;
};

// Runs the video dialog on the block, owned by the window; true when it
// ended with its Close button. Edits apply to the block at once.
bool ShowVideoDialog(CVideoBlock* block, HWND owner);

// A path that names an existing file on a local drive: no network share,
// URL or device path, so that opening a log never reaches the network.
bool IsLocalVideoFile(const tstring& path);
// The media duration of a local video file in 100 ns units; 0 when it is no
// local file or cannot be opened.
LONGLONG ReadVideoDuration(const tstring& path);
