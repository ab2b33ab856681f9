#pragma once
// What one spectrum of N points works in: the transform with its twiddle
// table, its input and output points and the window's values. A spectrum
// borrows the kept workspace of its size, so the next spectrum of that size
// builds no table and touches no fresh pages (both cost several times the
// transform itself); it goes back when the spectrum is done.
//
// Spectra may be computed on any thread: a workspace is lent to one caller
// at a time, and the kept ones are shared under a lock. At most
// kKeptWorkspaceBytes of idle workspaces stay, the least recently used
// leaving first; a larger one is freed after its spectrum.

#include <cstddef>
#include <memory>

#include "histogram/fft/aflibFFT.h"

constexpr size_t kKeptWorkspaceBytes = 64u << 20;

class CFFTWorkspace {
public:
    // Empty (IsReady false) when the memory cannot be had.
    explicit CFFTWorkspace(unsigned points);

    bool IsReady() const { return m_input && m_output && m_window; }
    unsigned GetPoints() const { return m_points; }
    // Everything it holds once its table is built.
    size_t GetBytes() const;
    aflibFFT& GetTransform() { return m_transform; }
    aflibFFT::Complex* GetInput() { return m_input.get(); }
    aflibFFT::Complex* GetOutput() { return m_output.get(); }
    double* GetWindow() { return m_window.get(); }

private:
    unsigned m_points;
    aflibFFT m_transform;
    std::unique_ptr<aflibFFT::Complex[]> m_input, m_output;
    std::unique_ptr<double[]> m_window;
};

// A workspace of the given size for one spectrum: a kept one, or a new one.
class CFFTWorkspaceLease {
public:
    explicit CFFTWorkspaceLease(unsigned points);
    ~CFFTWorkspaceLease(); // keeps it for the next spectrum
    CFFTWorkspaceLease(const CFFTWorkspaceLease&) = delete;
    CFFTWorkspaceLease& operator=(const CFFTWorkspaceLease&) = delete;

    // Null when the memory cannot be had.
    CFFTWorkspace* Get() const { return m_workspace.get(); }

private:
    std::unique_ptr<CFFTWorkspace> m_workspace;
};

// Frees the idle workspaces (the library's end, or memory wanted back).
void ReleaseKeptFFTWorkspaces();
// The bytes the idle workspaces hold.
size_t GetKeptFFTWorkspaceBytes();
