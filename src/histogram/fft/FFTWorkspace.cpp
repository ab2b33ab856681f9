#include "histogram/fft/FFTWorkspace.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/SrwLocks.h"

namespace {

// The idle workspaces, the most recently used last.
using KeptList = std::vector<std::unique_ptr<CFFTWorkspace>>;

// A lock without a destructor: the library frees the list at its end.
constinit SRWLOCK g_keptLock = SRWLOCK_INIT;
KeptList* g_kept = nullptr; // made on first use, freed by ReleaseKeptFFTWorkspaces

size_t KeptBytes(const KeptList& kept)
{
    size_t bytes = 0;
    for (const auto& workspace : kept) bytes += workspace->GetBytes();
    return bytes;
}

} // namespace

CFFTWorkspace::CFFTWorkspace(unsigned points)
    : m_points(points),
      m_input(new (std::nothrow) aflibFFT::Complex[points]),
      m_output(new (std::nothrow) aflibFFT::Complex[points]),
      m_window(new (std::nothrow) double[points])
{
}

size_t CFFTWorkspace::GetBytes() const
{
    // Table, input and output points, window values.
    return static_cast<size_t>(m_points) * (3 * sizeof(aflibFFT::Complex) + sizeof(double));
}

CFFTWorkspaceLease::CFFTWorkspaceLease(unsigned points)
{
    {
        platform::ExclusiveLock lock(g_keptLock);
        if (g_kept) {
            for (auto it = g_kept->rbegin(); it != g_kept->rend(); ++it) {
                if ((*it)->GetPoints() != points) continue;
                m_workspace = std::move(*it);
                g_kept->erase(std::next(it).base());
                return;
            }
        }
    }
    m_workspace = std::make_unique<CFFTWorkspace>(points);
    if (!m_workspace->IsReady()) m_workspace.reset();
}

CFFTWorkspaceLease::~CFFTWorkspaceLease()
{
    if (!m_workspace || m_workspace->GetBytes() > kKeptWorkspaceBytes) return;
    m_workspace->GetTransform().SetProgress(nullptr);
    std::unique_ptr<CFFTWorkspace> leaving = std::move(m_workspace);
    KeptList evicted; // freed outside the lock
    platform::ExclusiveLock lock(g_keptLock);
    if (!g_kept) g_kept = new (std::nothrow) KeptList;
    if (!g_kept) return;
    size_t bytes = KeptBytes(*g_kept) + leaving->GetBytes();
    while (bytes > kKeptWorkspaceBytes && !g_kept->empty()) {
        bytes -= g_kept->front()->GetBytes();
        evicted.push_back(std::move(g_kept->front()));
        g_kept->erase(g_kept->begin());
    }
    g_kept->push_back(std::move(leaving));
}

void ReleaseKeptFFTWorkspaces()
{
    KeptList* kept = nullptr;
    {
        platform::ExclusiveLock lock(g_keptLock);
        std::swap(kept, g_kept);
    }
    delete kept;
}

size_t GetKeptFFTWorkspaceBytes()
{
    platform::ExclusiveLock lock(g_keptLock);
    return g_kept ? KeptBytes(*g_kept) : 0;
}
