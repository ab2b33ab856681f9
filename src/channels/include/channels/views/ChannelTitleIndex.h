#pragma once
// What a walk of channel blocks visits, kept between search keystrokes: the
// blocks entered and left and the channels in logged order, with every
// channel's title (without unit, UTF-8) copied into one contiguous buffer.
// A keystroke then reads a few pages of titles instead of a channel, a
// descriptor and a name object per channel, and hands the action only the
// channels whose titles match.
//
// A recording is used while its block's revision stands still (a channel
// or block added or removed, or a title or index changed, moves it at once)
// and dropped when the block goes away. A title changed through its
// descriptor moves the revision only when the notice arrives: an owner that
// has just changed channels calls Invalidate.

#include <cstdint>
#include <vector>

#include "interfaces/notify/Subject.h"

class CChannel;
class CChannelBlock;
class CSearchWords;
class IChannelAction;

class CChannelTitleIndex : public IObserver {
public:
    CChannelTitleIndex() = default;
    ~CChannelTitleIndex();
    CChannelTitleIndex(const CChannelTitleIndex&) = delete;
    CChannelTitleIndex& operator=(const CChannelTitleIndex&) = delete;

    // Walks the block as its Accept does for an action that asks for
    // logged order, entering and leaving every block, but visits only the
    // channels whose titles the words match. A block whose entry answers
    // without kVisitContents is left without its content.
    void Accept(CChannelBlock* root, const CSearchWords& words, IChannelAction* action);
    // Forgets every recording: the next walks record their blocks again.
    void Invalidate();

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    enum class Step : std::uint8_t { Enter, Leave, Channel, StringDetail, NumericDetail };
    struct Entry {
        Step step;
        std::uint32_t title;   // offset of a channel's title in the buffer
        void* item;            // the block or the channel
    };
    struct Recording {
        CChannelBlock* root;   // not owned
        unsigned revision;
        std::vector<Entry> entries;
        std::vector<char> titles;   // each title ends with a zero
    };
    class CRecorder;

    Recording& CurrentRecording(CChannelBlock* root);
    static void Record(Recording& recording);
    void Forget(size_t index, bool unsubscribe);

    std::vector<Recording> m_recordings;
};
