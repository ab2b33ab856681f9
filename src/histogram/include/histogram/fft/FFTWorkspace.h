#pragma once
// What a spectrum works in: the points of its half-size complex transform
// (a real transform of N points is one of N/2 complex points). While an FFT
// plot exists, the workspaces of finished spectra are kept for the next
// ones: fresh pages cost several times the transform's own passes over
// them, and a kept workspace serves any spectrum of its size or smaller.
// The last plot to go gives them back.
//
// Spectra may be computed on any thread: a workspace is lent to one caller
// at a time, and the kept ones are shared under a lock. At most
// kKeptWorkspaceBytes of idle workspaces stay, the least recently used
// leaving first; a larger one is freed after its spectrum.

#include <cstddef>
#include <memory>

#include "histogram/fft/aflibFFT.h"

// A spectrum of 2^24 points (ten million samples padded) keeps its workspace.
constexpr size_t kKeptWorkspaceBytes = 128u << 20;

class CFFTWorkspace {
public:
    // Empty (IsReady false) when the memory cannot be had.
    explicit CFFTWorkspace(unsigned capacity);

    bool IsReady() const { return m_points != nullptr; }
    // Complex points it holds.
    unsigned GetCapacity() const { return m_capacity; }
    size_t GetBytes() const { return static_cast<size_t>(m_capacity) * sizeof(aflibFFT::Complex); }
    aflibFFT::Complex* GetPoints() { return m_points.get(); }

private:
    unsigned m_capacity;
    std::unique_ptr<aflibFFT::Complex[]> m_points;
};

// A workspace of at least the given capacity for one spectrum: the smallest
// kept one that holds it, or a new one. Given back at the end, to be kept
// while an FFT plot exists.
class CFFTWorkspaceLease {
public:
    explicit CFFTWorkspaceLease(unsigned capacity);
    ~CFFTWorkspaceLease();
    CFFTWorkspaceLease(const CFFTWorkspaceLease&) = delete;
    CFFTWorkspaceLease& operator=(const CFFTWorkspaceLease&) = delete;

    // Null when the memory cannot be had.
    CFFTWorkspace* Get() const { return m_workspace.get(); }

private:
    std::unique_ptr<CFFTWorkspace> m_workspace;
};

// Held by each FFT plot for its lifetime: while one is held, finished
// spectra keep their workspaces; when the last goes, the kept ones are freed.
class CFFTKeptMemoryUse {
public:
    CFFTKeptMemoryUse();
    ~CFFTKeptMemoryUse();
    CFFTKeptMemoryUse(const CFFTKeptMemoryUse&) = delete;
    CFFTKeptMemoryUse& operator=(const CFFTKeptMemoryUse&) = delete;
};

// Frees the idle workspaces (the library's end, the last plot gone).
void ReleaseKeptFFTWorkspaces();
// The bytes the idle workspaces hold.
size_t GetKeptFFTWorkspaceBytes();
