/*
 * Lends out buffers for transforms and keeps idle ones for reuse within a limit of bytes. A lease
 * takes a fitting workspace from the list or makes one, and its destructor puts it back while some
 * CFFTKeptMemoryUse exists. The end of the last such object frees the list. One lock guards the
 * list and the user count.
 */
#include "histogram/fft/FFTWorkspace.h"

#include <algorithm>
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
// The plots that want finished spectra's workspaces kept.
int g_users = 0;

size_t KeptBytes(const KeptList& kept)
{
    size_t bytes = 0;
    for (const auto& workspace : kept) bytes += workspace->GetBytes();
    return bytes;
}

} // namespace

CFFTWorkspace::CFFTWorkspace(unsigned capacity)
    : m_capacity(capacity), m_points(new (std::nothrow) aflibFFT::Complex[capacity])
{
}

CFFTWorkspaceLease::CFFTWorkspaceLease(unsigned capacity)
{
    {
        platform::ExclusiveLock lock(g_keptLock);
        if (g_kept) {
            // The smallest that holds it leaves the larger ones for larger spectra.
            auto best = g_kept->end();
            for (auto it = g_kept->begin(); it != g_kept->end(); ++it) {
                if ((*it)->GetCapacity() < capacity) continue;
                if (best == g_kept->end() || (*it)->GetCapacity() < (*best)->GetCapacity()) best = it;
            }
            if (best != g_kept->end()) {
                m_workspace = std::move(*best);
                g_kept->erase(best);
                return;
            }
        }
    }
    m_workspace = std::make_unique<CFFTWorkspace>(capacity);
    // A failed allocation leaves the lease empty, which its user has to check.
    if (!m_workspace->IsReady()) m_workspace.reset();
}

CFFTWorkspaceLease::~CFFTWorkspaceLease()
{
    // One larger than the whole limit is never kept; it is freed with the lease.
    if (!m_workspace || m_workspace->GetBytes() > kKeptWorkspaceBytes) return;
    std::unique_ptr<CFFTWorkspace> leaving = std::move(m_workspace);
    KeptList evicted; // freed outside the lock
    // Declared after leaving and evicted, so it is released before their memory is freed.
    platform::ExclusiveLock lock(g_keptLock);
    if (g_users == 0) {
        evicted.push_back(std::move(leaving));
        return;
    }
    if (!g_kept) g_kept = new (std::nothrow) KeptList;
    if (!g_kept) return;
    size_t bytes = KeptBytes(*g_kept) + leaving->GetBytes();
    // Drops the least recently used first: with a limit of 100, kept sizes 40, 30, 20 and a new 50
    // make 140, and dropping the 40 is enough.
    while (bytes > kKeptWorkspaceBytes && !g_kept->empty()) {
        bytes -= g_kept->front()->GetBytes();
        evicted.push_back(std::move(g_kept->front()));
        g_kept->erase(g_kept->begin());
    }
    g_kept->push_back(std::move(leaving));
}

CFFTKeptMemoryUse::CFFTKeptMemoryUse()
{
    platform::ExclusiveLock lock(g_keptLock);
    ++g_users;
}

CFFTKeptMemoryUse::~CFFTKeptMemoryUse()
{
    bool last = false;
    {
        platform::ExclusiveLock lock(g_keptLock);
        last = --g_users == 0;
    }
    // Called after the lock is released, because it takes the same lock and an SRW lock cannot be
    // taken twice by one thread.
    if (last) ReleaseKeptFFTWorkspaces();
}

void ReleaseKeptFFTWorkspaces()
{
    KeptList* kept = nullptr;
    {
        platform::ExclusiveLock lock(g_keptLock);
        // Detached under the lock, deleted outside it; a later return starts a new list.
        std::swap(kept, g_kept);
    }
    delete kept;
}

size_t GetKeptFFTWorkspaceBytes()
{
    platform::ExclusiveLock lock(g_keptLock);
    return g_kept ? KeptBytes(*g_kept) : 0;
}
