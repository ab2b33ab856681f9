// The calculation engine's queue and worker, the sample rate and the
// dependencies of a job, and channel lookup past running calculations.
#include "ExpressionTestLog.h"

#include "data/ChannelBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/eval/ActiveCalculations.h"
#include "mathlang/eval/MathEngine.h"

TEST_F(ExpressionLogTest, TheQueueHoldsOneEntryPerRequest)
{
    AddExpression("Queued", "'Engine Speed' * 2");
    CMathExpression* other = AddExpression("Other", "'Throttle Pos'");
    m_source->MergeMaths();
    auto item = dynamic_cast<CMathExpression*>(m_source->GetMathBlock()->GetExpressions().GetItem(0));
    CMathEngine engine;
    ASSERT_TRUE(engine.PauseWorker());   // nothing runs while the queue is looked at
    const CMathEvalContext onLap1(Output("Queued"), Lap(1));
    engine.QueueJob(item, onLap1);
    engine.QueueJob(item, CMathEvalContext(Output("Queued"), Lap(1)));
    EXPECT_EQ(engine.GetQueueLength(), 1u);
    engine.QueueJob(item, CMathEvalContext(Output("Queued"), Lap(2)));
    engine.QueueJob(other, CMathEvalContext(Output("Other"), Lap(1)));
    EXPECT_EQ(engine.GetQueueLength(), 3u);
    // A calculation asked for at once takes its request out of the queue.
    EXPECT_TRUE(engine.RequestCalculation(item, onLap1));
    EXPECT_EQ(engine.GetQueueLength(), 2u);
    EXPECT_EQ(Output("Queued")->GetStatus(), 0);
    EXPECT_TRUE(engine.CancelJobs(item));
    EXPECT_EQ(engine.GetQueueLength(), 1u);
    EXPECT_TRUE(engine.CancelJobs(other));
    EXPECT_EQ(engine.GetQueueLength(), 0u);
    engine.ResumeWorker();
}

TEST_F(ExpressionLogTest, TheWorkerCalculatesWhatIsQueued)
{
    // It reads another maths channel, which the worker calculates at once.
    AddExpression("Background", "'Half' + 1");
    AddExpression("Half", "'Engine Speed' / 2");
    m_source->MergeMaths();
    auto item = dynamic_cast<CMathExpression*>(m_source->GetMathBlock()->GetExpressions().GetItem(0));
    CMathEngine engine;
    // Its thread is started by the first job, not with the engine.
    EXPECT_TRUE(engine.RequestCalculation(item, CMathEvalContext(Output("Background"), All())));
    EXPECT_FALSE(engine.HasWorker());
    engine.QueueJob(item, CMathEvalContext(Output("Background"), All()));
    EXPECT_TRUE(engine.HasWorker());
    for (int waited = 0; waited < 10000 && engine.GetQueueLength() != 0; waited += 10) Sleep(10);
    EXPECT_EQ(engine.GetQueueLength(), 0u);
    EXPECT_EQ(Output("Background")->GetStatus(), 0);
    EXPECT_EQ(Output("Half")->GetStatus(), 0);
    engine.Stop();
}

namespace {

// Shows what is logged in an edit control of the test's thread, as the
// program's Messages window does: a message logged on the worker is sent
// across to this thread.
class WindowLogMgr : public TestLogMgr {
public:
    WindowLogMgr(HWND edit, HANDLE entered) : m_edit(edit), m_entered(entered) {}
    void Log(LogLevel, const wchar_t*, ...) override
    {
        SetEvent(m_entered);
        SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"logged\r\n"));
    }

private:
    HWND m_edit;
    HANDLE m_entered;
};

} // namespace

// A job on the worker that logs its error while this thread asks for a
// calculation: the pause lets the worker's message through instead of
// waiting for a worker that waits for it.
TEST_F(ExpressionLogTest, APauseLetsThroughWhatTheWorkerLogs)
{
    CMathExpression* broken = AddExpression("Broken", "'Broken' + 1");   // reads itself
    CMathExpression* wanted = AddExpression("Wanted", "'Engine Speed' * 2");
    m_source->MergeMaths();
    HWND edit = CreateWindowExW(0, L"EDIT", L"", ES_MULTILINE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    const HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto log = platform::MakeComObject<WindowLogMgr>(edit, entered);
    GetAppContext()->SetLogMgr(log.Get());
    {
        CMathEngine engine;
        engine.QueueJob(broken, CMathEvalContext(Output("Broken"), All()));
        ASSERT_EQ(WaitForSingleObject(entered, 10000), static_cast<DWORD>(WAIT_OBJECT_0)) << "the worker logged nothing: " << Output("Broken")->GetStatus();
        EXPECT_TRUE(engine.RequestCalculation(wanted, CMathEvalContext(Output("Wanted"), All())));
        EXPECT_EQ(Output("Wanted")->GetStatus(), 0);
        engine.Stop();
    }
    GetAppContext()->SetLogMgr(m_log.Get());
    EXPECT_GT(GetWindowTextLengthW(edit), 0);
    DestroyWindow(edit);
    CloseHandle(entered);
}

TEST_F(ExpressionLogTest, JobsChooseTheRateAndListTheirInputs)
{
    struct Case {
        const char* name;
        const char* script;
        int fixed;
        double rate;
    };
    const Case cases[] = {
        {"Fixed", "'Engine Speed' + 'Wheel Speed'", 50, 50.0},
        {"Fastest", "'Engine Speed' + 'Wheel Speed'", 0, 20.0},
        {"Constant", "2 * 3", 0, 1.0},
        {"Broken", "2 *", 0, 0.0},
    };
    for (const Case& c : cases) AddExpression(c.name, c.script)->SetSampleRate(c.fixed);
    AddExpression("Inputs", "'Engine Speed' + 'Throttle Pos' * 'Engine Speed'");
    m_source->MergeMaths();
    for (const Case& c : cases) {
        CMathChannel* channel = Output(c.name);
        EXPECT_EQ(channel->GetRate(), c.rate) << c.name;
        // Asking for the rate left no running mark behind.
        EXPECT_TRUE(GetActiveCalculations().Add(channel->GetChannelBlock(), channel->GetId())) << c.name;
        GetActiveCalculations().Remove(channel->GetChannelBlock(), channel->GetId());
    }
    auto inputs = dynamic_cast<CMathExpression*>(Output("Inputs")->GetItem());
    CMathCalcJob job(inputs, CMathEvalContext(Output("Inputs"), All()));
    std::vector<CQualifiedName> names;
    job.GetDependencies(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].GetNameA(), "Engine Speed");
    EXPECT_STREQ(names[1].GetNameA(), "Throttle Pos");
    EXPECT_STREQ(names[2].GetNameA(), "Engine Speed");
}

TEST_F(ExpressionLogTest, ChannelsResolvePastRunningCalculations)
{
    // "Engine Speed" in the local maths block (listed before the logged
    // block) while the local one is being calculated.
    AddExpression("Engine Speed", "1");
    m_source->MergeMaths();
    CActiveCalculations& running = GetActiveCalculations();
    CChannel* local = Output("Engine Speed");
    ASSERT_NE(local, nullptr);
    const CQualifiedName name("Engine Speed");
    EXPECT_EQ(running.FindChannel(m_layer, name), local);
    ASSERT_TRUE(running.Add(local->GetChannelBlock(), name));
    EXPECT_FALSE(running.Add(local->GetChannelBlock(), CQualifiedName("engine speed")));
    CChannel* logged = running.FindChannel(m_layer, name);
    ASSERT_NE(logged, nullptr);
    EXPECT_NE(logged, local);
    EXPECT_EQ(logged->GetChannelBlock(), m_layer->GetLoggedChannelBlock());
    EXPECT_TRUE(running.Remove(local->GetChannelBlock(), name));
    EXPECT_FALSE(running.Remove(local->GetChannelBlock(), name));
    // A qualifier starts the search at the block it names.
    EXPECT_EQ(running.FindChannel(m_layer, CQualifiedName("Logged:Engine Speed")), logged);
    EXPECT_EQ(running.FindChannel(m_layer, CQualifiedName("Nowhere:Engine Speed")), local);
}

TEST_F(ExpressionLogTest, FinalisingDropsTheEngineAndTheRegistry)
{
    AddExpression("After", "'Engine Speed' * 2");
    m_source->MergeMaths();
    FinaliseMaths();
    FinaliseMaths();   // nothing left to destroy
    // Both come back on the next use.
    int status = -1;
    EXPECT_EQ(Samples(Output("After"), All(), &status).size(), kEngineSpeed.size());
    EXPECT_EQ(status, 0);
}
