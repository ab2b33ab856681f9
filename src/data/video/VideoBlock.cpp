/*
 * Holds a data source's videos as an ordered list of views, each owning an ordered list of files.
 * Views are looked up by name, and a file points back to its view, which AddSource sets and
 * RemoveSource clears. Both levels share the index and move helpers. Accept walks views and files
 * in list order for a visitor.
 */
#include "data/video/VideoBlock.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/markers/Marker.h"

namespace {

// The lists hold plain or owning pointers.
template <class P, class T>
int IndexIn(const std::vector<P>& items, const T* item)
{
    auto found =
        std::find_if(items.begin(), items.end(), [item](const P& listed) { return std::to_address(listed) == item; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// The return type names items[0] without evaluating it, so an empty list is fine. An index outside
// the list gives null.
template <class P>
auto ItemAt(const std::vector<P>& items, int index) -> decltype(std::to_address(items[0]))
{
    return index < 0 || index >= static_cast<int>(items.size()) ? nullptr : std::to_address(items[index]);
}

// Swaps the item with its neighbour one place before (step -1) or after
// (step 1); false when it is absent or has no such neighbour.
template <class P, class T>
bool MoveItem(std::vector<P>& items, const T* item, int step)
{
    const int position = IndexIn(items, item);
    const int other = position + step;
    // An absent item has position -1, and a step of 1 would turn that into a valid 0, so position
    // is tested as well as other.
    if (position < 0 || other < 0 || other >= static_cast<int>(items.size())) return false;
    std::swap(items[position], items[other]);
    return true;
}

}  // namespace

CVideoView::CVideoView(const tstring& name, CVideoBlock* block) : m_name(name), m_block(block) {}

CVideoView::~CVideoView() = default;

CVideoSource* CVideoView::AddSource(std::unique_ptr<CVideoSource> added)
{
    if (!added) return nullptr;
    CVideoSource* source = m_sources.emplace_back(std::move(added)).get();
    // Besides the way back to the view, this gives the file's time origin its parent marker.
    source->SetView(this);
    return source;
}

std::unique_ptr<CVideoSource> CVideoView::RemoveSource(CVideoSource* source)
{
    const int index = IndexIn(m_sources, source);
    if (index < 0) return nullptr;
    // Ownership is taken out before the erase, which then drops an empty slot instead of
    // destroying the file.
    std::unique_ptr<CVideoSource> removed = std::move(m_sources[index]);
    m_sources.erase(m_sources.begin() + index);
    removed->SetView(nullptr);
    return removed;
}

CVideoSource* CVideoView::GetSource(int index) const
{
    return ItemAt(m_sources, index);
}

int CVideoView::IndexOfSource(const CVideoSource* source) const
{
    return IndexIn(m_sources, source);
}

bool CVideoView::MoveSourceUp(CVideoSource* source)
{
    return MoveItem(m_sources, source, -1);
}

bool CVideoView::MoveSourceDown(CVideoSource* source)
{
    return MoveItem(m_sources, source, 1);
}

CVideoSource* CVideoView::FindSourceAtTime(double time) const
{
    for (const std::unique_ptr<CVideoSource>& source : m_sources) {
        // A file that starts later cannot cover the time: its duration,
        // which means opening the file, is not needed.
        double origin = 0;
        if (!source->GetTimeOrigin()->GetAbsoluteTime(origin) || time < origin) continue;
        double start = 0;
        double end = 0;
        // The end is exclusive: with files covering 10 to 20 and 20 to 30, time 20 gives the
        // second. Where files overlap, the first in list order wins.
        if (source->GetTimeRange(start, end) && start <= time && time < end) return source.get();
    }
    return nullptr;
}

// The files of a view are visited between VisitView and EndView, so a visitor can hold the current
// view as state. It must not add or remove views or files, because the walk runs over the live
// lists.
void CVideoView::Accept(IVideoVisitor* visitor)
{
    if (!visitor) return;
    visitor->VisitView(this);
    for (const std::unique_ptr<CVideoSource>& source : m_sources) visitor->VisitSource(source.get());
    visitor->EndView(this);
}

CVideoBlock::CVideoBlock(CDataSource* source) : m_source(source) {}

CVideoBlock::~CVideoBlock() = default;

CVideoView* CVideoBlock::AddView(const tstring& name)
{
    // The name acts as a key: a known one gives back its view, files included, instead of a second
    // view.
    if (CVideoView* view = FindView(name)) return view;
    return m_views.emplace_back(std::make_unique<CVideoView>(name, this)).get();
}

void CVideoBlock::RemoveView(const tstring& name)
{
    // An unknown name gives a null view and so index -1. Erasing a view destroys its files with
    // it.
    const int index = IndexIn(m_views, FindView(name));
    if (index >= 0) m_views.erase(m_views.begin() + index);
}

CVideoView* CVideoBlock::FindView(const tstring& name) const
{
    auto found = std::find_if(m_views.begin(), m_views.end(),
                              [&name](const std::unique_ptr<CVideoView>& view) { return view->GetName() == name; });
    return found == m_views.end() ? nullptr : found->get();
}

CVideoView* CVideoBlock::GetView(int index) const
{
    return ItemAt(m_views, index);
}

int CVideoBlock::IndexOfView(const CVideoView* view) const
{
    return IndexIn(m_views, view);
}

bool CVideoBlock::MoveViewUp(CVideoView* view)
{
    return MoveItem(m_views, view, -1);
}

bool CVideoBlock::MoveViewDown(CVideoView* view)
{
    return MoveItem(m_views, view, 1);
}

CVideoSource* CVideoBlock::FindSourceAtTime(const tstring& viewName, double time) const
{
    CVideoView* view = FindView(viewName);
    return view ? view->FindSourceAtTime(time) : nullptr;
}

void CVideoBlock::Accept(IVideoVisitor* visitor)
{
    if (!visitor) return;
    for (const std::unique_ptr<CVideoView>& view : m_views) view->Accept(visitor);
}
