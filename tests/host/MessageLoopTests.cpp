// The message loop: idle processing, message filters and the exit code.
#include <gtest/gtest.h>

#include <vector>

#include "host/app/VxlMessageLoop.h"

namespace {

// Wants idle calls until the count reaches a limit; records every count.
class CountingFrame : public CIdleForwarder {
public:
    explicit CountingFrame(int wantedCalls) : m_wanted(wantedCalls) {}
    BOOL ForwardIdle(int idleCount) override
    {
        counts.push_back(idleCount);
        return idleCount + 1 < m_wanted;
    }
    std::vector<int> counts;

private:
    int m_wanted;
};

class RecordingFilter : public CMessageFilter {
public:
    RecordingFilter(std::vector<char>* order, char name, UINT consumed) : m_order(order), m_name(name), m_consumed(consumed) {}
    BOOL PreTranslateMessage(MSG* message) override
    {
        if (message->message < WM_APP) return FALSE;
        m_order->push_back(m_name);
        return message->message == m_consumed;
    }

private:
    std::vector<char>* m_order;
    char m_name;
    UINT m_consumed;
};

void DrainQueue()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(MessageLoop, EndsWithTheQuitCode)
{
    DrainQueue();
    CountingFrame frame(1);
    CVxlMessageLoop loop(&frame);
    PostQuitMessage(3);
    EXPECT_EQ(3, loop.Run());
}

// Without a session that asks for more, one idle call per burst of
// messages; a session asking for three gets counts 0, 1, 2.
TEST(MessageLoop, IdleCallsFollowWhatTheFrameAsksFor)
{
    struct Case {
        int wanted;
        std::vector<int> counts;
    };
    const Case cases[] = {{1, {0, 0}}, {3, {0, 1, 2, 0, 1, 2}}};
    for (const Case& c : cases) {
        DrainQueue();
        CountingFrame frame(c.wanted);
        // Idle before the first message, then again after the burst of two
        // posted messages; the quit is posted from the second idle round.
        struct Quitter : CIdleForwarder {
            CountingFrame* frame;
            int rounds = 0;
            BOOL ForwardIdle(int idleCount) override
            {
                const BOOL more = frame->ForwardIdle(idleCount);
                if (!more && ++rounds == 1) {
                    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
                    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
                } else if (!more) {
                    PostQuitMessage(0);
                }
                return more;
            }
        } quitter;
        quitter.frame = &frame;
        CVxlMessageLoop driven(&quitter);
        EXPECT_EQ(0, driven.Run());
        EXPECT_EQ(c.counts, frame.counts);
    }
}

TEST(MessageLoop, FiltersAreAskedNewestFirstUntilOneConsumes)
{
    DrainQueue();
    std::vector<char> order;
    RecordingFilter older(&order, 'o', WM_APP + 1);
    RecordingFilter newer(&order, 'n', WM_APP + 2);
    CVxlMessageLoop loop(nullptr);
    loop.AddMessageFilter(&older);
    loop.AddMessageFilter(&newer);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
    PostQuitMessage(0);
    EXPECT_EQ(0, loop.Run());
    EXPECT_EQ((std::vector<char>{'n', 'o', 'n', 'n', 'o'}), order);
    loop.RemoveMessageFilter(&newer);
}

TEST(MessageLoop, MouseMovesAndPaintingDoNotRestartIdleProcessing)
{
    for (UINT message : {WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_PAINT, 0x0118}) {
        EXPECT_FALSE(CVxlMessageLoop::IsIdleMessage(MSG{nullptr, message}));
    }
    for (UINT message : {WM_KEYDOWN, WM_TIMER, WM_LBUTTONDOWN, WM_APP}) {
        EXPECT_TRUE(CVxlMessageLoop::IsIdleMessage(MSG{nullptr, message}));
    }
}

} // namespace
