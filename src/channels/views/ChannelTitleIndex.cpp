/*
 * Records the walk through a block once and replays it to an action, handing over only the
 * channels whose titles match the search words. Accept asks CurrentRecording for the recording of
 * its root block, which is made on first use and renewed when the block's revision has changed;
 * the recorded steps then drive the action as a real walk would. A recording holds plain pointers
 * to blocks and channels, so it is dropped when its root reports being destroyed, or by
 * Invalidate.
 */
#include "channels/views/ChannelTitleIndex.h"

#include <cstring>

#include "channels/views/ChannelOrder.h"
#include "channels/views/SearchWords.h"
#include "core/notifier/ObserverEvents.h"
#include "data/ChannelBlock.h"
#include "data/IChannelAction.h"

class CChannelTitleIndex::CRecorder : public IChannelAction {
public:
    explicit CRecorder(Recording& recording) : m_recording(recording) {}

    int EnterBlock(CChannelBlock* block) override
    {
        Add(Step::Enter, block);
        return kVisitContents | kVisitSortedByIndex;
    }
    void VisitChannel(CChannel* channel) override { AddChannel(Step::Channel, channel); }
    void VisitStringDetail(CChannel* channel) override { AddChannel(Step::StringDetail, channel); }
    void VisitNumericDetail(CChannel* channel) override { AddChannel(Step::NumericDetail, channel); }
    int LeaveBlock(CChannelBlock* block) override
    {
        Add(Step::Leave, block);
        return 0;
    }

private:
    void Add(Step step, void* item, std::uint32_t title = 0) { m_recording.entries.push_back({step, title, item}); }
    void AddChannel(Step step, CChannel* channel)
    {
        const char* title = ChannelTitleUtf8(channel);
        std::vector<char>& titles = m_recording.titles;
        // Titles lie end to end with their terminators, and entries keep offsets because the
        // buffer can move as it grows: RPM followed by Speed gives offsets 0 and 4.
        const auto offset = static_cast<std::uint32_t>(titles.size());
        titles.insert(titles.end(), title, title + std::strlen(title) + 1);
        Add(step, channel, offset);
    }

    Recording& m_recording;
};

CChannelTitleIndex::~CChannelTitleIndex()
{
    Invalidate();
}

void CChannelTitleIndex::Invalidate()
{
    while (!m_recordings.empty()) Forget(m_recordings.size() - 1, true);
}

void CChannelTitleIndex::Forget(size_t index, bool unsubscribe)
{
    // Done before the erase, since the root is read from the recording being removed.
    if (unsubscribe) m_recordings[index].root->Unsubscribe(this, kNotifyDestroyed);
    m_recordings.erase(m_recordings.begin() + static_cast<std::ptrdiff_t>(index));
}

void CChannelTitleIndex::OnNotify(ISubject* subject, DWORD events)
{
    if (!(events & kNotifyDestroyed)) return;
    // The block is going away with its notifier: nothing to unsubscribe.
    for (size_t i = 0; i < m_recordings.size(); ++i) {
        if (static_cast<ISubject*>(m_recordings[i].root) == subject) {
            Forget(i, false);
            return;
        }
    }
}

void CChannelTitleIndex::Record(Recording& recording)
{
    recording.entries.clear();
    recording.titles.clear();
    // Read before the walk: should the revision change during it, the next lookup records again.
    recording.revision = recording.root->GetRevision();
    CRecorder recorder(recording);
    recording.root->Accept(&recorder);
}

// The reference points into m_recordings and holds only until a recording is added or removed.
CChannelTitleIndex::Recording& CChannelTitleIndex::CurrentRecording(CChannelBlock* root)
{
    for (Recording& recording : m_recordings) {
        if (recording.root != root) continue;
        if (recording.revision != root->GetRevision()) Record(recording);
        return recording;
    }
    // Told at once when the block goes away, so that no recording keeps its
    // channels.
    root->Subscribe(this, kNotifyDestroyed);
    m_recordings.push_back(Recording{root, 0, {}, {}});
    Record(m_recordings.back());
    return m_recordings.back();
}

void CChannelTitleIndex::Accept(CChannelBlock* root, const CSearchWords& words, IChannelAction* action)
{
    if (!root || !action) return;
    const Recording& recording = CurrentRecording(root);
    const bool all = words.IsEmpty();
    const char* titles = recording.titles.data();
    // Depth of blocks the action declined to enter, counted while skipping.
    int skipping = 0;
    for (const Entry& entry : recording.entries) {
        // A declined block with another one inside it counts 1, 2, 1, 0: the inner Leave is
        // swallowed, while the Leave that reaches 0 belongs to the declined block itself and is
        // still passed on.
        if (skipping > 0) {
            if (entry.step == Step::Enter) ++skipping;
            else if (entry.step == Step::Leave && --skipping == 0)
                action->LeaveBlock(static_cast<CChannelBlock*>(entry.item));
            continue;
        }
        switch (entry.step) {
        case Step::Enter:
            // Only kVisitContents is looked at here; the order was fixed when the recorder asked
            // for index order.
            if (!(action->EnterBlock(static_cast<CChannelBlock*>(entry.item)) & kVisitContents)) skipping = 1;
            break;
        case Step::Leave:
            action->LeaveBlock(static_cast<CChannelBlock*>(entry.item));
            break;
        default:
            if (!all && !words.MatchesUtf8(titles + entry.title)) break;
            auto* channel = static_cast<CChannel*>(entry.item);
            if (entry.step == Step::Channel) action->VisitChannel(channel);
            else if (entry.step == Step::StringDetail) action->VisitStringDetail(channel);
            else action->VisitNumericDetail(channel);
            break;
        }
    }
}
