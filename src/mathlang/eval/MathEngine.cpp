/*
 * Calculates maths expressions, either at once on the caller's thread or on an idle-priority
 * worker that takes entries from a queue. A CMathCalcJob parses and checks its script when
 * constructed, and its Run evaluates the typed tree and stores data, status and text in the
 * channel. RequestCalculation pauses the worker around its own job, while QueueJob leaves the work
 * to the worker. The queue and the per-item counts are changed under m_queueLock once the worker
 * runs, and the work, idle and quit events signal between the threads.
 */
#include "mathlang/eval/MathEngine.h"

#include <algorithm>

#include "MathStrings.h"
#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "data/files/DataBlockMathsXml.h"
#include "data/files/XmlDocument.h"
#include "interfaces/host/HostServices.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/eval/ActiveCalculations.h"
#include "mathlang/eval/CodeExecVisitor.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/eval/SyntaxCheckVisitor.h"
#include "mathlang/files/MathsXMLFile.h"
#include "mathlang/functions/BuiltinKernels.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/parse/MathParseState.h"
#include "platform/com/ComPtr.h"
#include "platform/window/WaitPumping.h"

namespace {

CMathEngine* g_engine = nullptr;

constexpr DWORD kPauseTimeoutMs = 30000;
constexpr DWORD kStopTimeoutMs = 2000;
constexpr DWORD kPendingRetryMs = 100;

DWORD WINAPI MathEngineThreadMain(void* parameter)
{
    auto engine = static_cast<CMathEngine*>(parameter);
    return engine ? engine->WorkerLoop() : 1;
}

// A job logs its errors, and a log sink may send them to the window of the
// thread that waits here: what other threads send gets through meanwhile
// (nothing posted runs), so the two never wait for each other.
bool WaitForWorker(HANDLE handle, DWORD milliseconds)
{
    return platform::WaitPumping(handle, milliseconds, QS_SENDMESSAGE) == 0;
}

void LogError(const tstring& text)
{
    IAppContext* context = GetAppContext();
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) log->Log(LogLevel::Error, L"%1!s!", text.c_str());
}

}  // namespace

// ---- calculation job

CMathCalcJob::CMathCalcJob(CMathExpression* item, const CMathEvalContext& context) : m_context(context), m_item(item)
{
    CChannel* channel = m_context.GetChannel();
    // The mark is made before Check, because the name lookup there asks the same registry. A
    // script that leads back to its own channel can then be reported as cyclic.
    if (channel) m_marked = GetActiveCalculations().Add(channel->GetChannelBlock(), channel->GetId());
    Parse();
    // Neither result is tested here. A failure leaves m_tree empty and the reason in m_error and
    // m_errorText, which Run passes on to the channel.
    Check(GetEvalDataTypeName(m_context));
}

CMathCalcJob::~CMathCalcJob()
{
    CChannel* channel = m_context.GetChannel();
    // Only the job that made the mark takes it away; a second job for the
    // same channel leaves the first one's mark alone.
    if (m_marked && channel) GetActiveCalculations().Remove(channel->GetChannelBlock(), channel->GetId());
}

bool CMathCalcJob::Parse()
{
    m_tree.reset();
    m_error = 0;
    m_errorText.clear();
    if (!m_item) return false;
    MathParseOutcome outcome =
        ParseMathScript(m_item->GetScript().c_str(), GetEvalChannelProfile(m_context), m_item->GetDataBlock(),
                        GetEvalDataLayer(m_context));
    if (outcome.errorId) {
        m_error = outcome.errorId;
        // The parser's own wording wins; the resource text for the error id is the fallback.
        m_errorText = outcome.errorText.empty() ? LoadResourceString(outcome.errorId) : outcome.errorText;
        return false;
    }
    m_tree = std::move(outcome.tree);
    if (!m_tree) {
        // An empty script computes nothing; that is said, not hidden.
        m_error = IDS_MATH_EMPTY_SCRIPT;
        m_errorText = LoadResourceString(IDS_MATH_EMPTY_SCRIPT);
    }
    return m_tree != nullptr;
}

bool CMathCalcJob::Check(const std::string& dataTypeName)
{
    if (!m_tree) return false;
    CSyntaxCheckVisitor checker(GetEvalDataLayer(m_context), GetEvalChannelProfile(m_context),
                                m_item ? m_item->GetDataBlock() : nullptr);
    m_tree->Accept(checker);
    // The visits pushed newly made nodes on the checker's stack, so the parsed tree can go.
    // GetResult then fills m_tree with the typed tree, or leaves it empty on an error.
    m_tree.reset();
    m_error = checker.GetResult(dataTypeName, m_tree);
    if (!m_error) return m_tree != nullptr;
    m_errorText = checker.GetErrorText();
    // The checker's text is kept for these three errors, where it names the channel or constant
    // concerned. Other errors get the plain resource text of their id.
    if (m_errorText.empty() || (m_error != IDS_MATH_UNKNOWN_CHANNEL && m_error != IDS_MATH_UNKNOWN_CONSTANT &&
                                m_error != IDS_MATH_CYCLIC_REFERENCE))
        m_errorText = LoadResourceString(m_error);
    LogError(m_errorText);
    return false;
}

double CMathCalcJob::GetSampleRate()
{
    const int fixed = m_item ? m_item->GetFixedSampleRate() : 0;
    // A fixed rate of 0 means that none was chosen. The rate then follows the fastest channel in
    // the script: with inputs at 50 and 200 the result is 200.
    if (fixed != 0) return fixed;
    if (!m_tree) return 0.0;
    CFastestSampleRate fastest;
    m_tree->Accept(fastest);
    return fastest.GetRate();
}

void CMathCalcJob::GetDependencies(std::vector<CQualifiedName>& names)
{
    names.clear();
    if (!m_tree) return;
    CMathDependencyVisitor visitor(names);
    m_tree->Accept(visitor);
}

CMathCalcJob::Outcome CMathCalcJob::Run()
{
    CChannel* channel = m_context.GetChannel();
    CRange* range = m_context.GetRange();
    if (!channel) return kFailed;
    if (!m_tree) {
        // The order of these three calls matters. SetDataArray resets the status to kMathNoResult,
        // and a changed status clears the text, so the data goes first and the text last.
        channel->SetDataArray(range, nullptr);
        channel->SetStatus(m_error);
        channel->SetStatusText(m_errorText);
        return kFailed;
    }
    CCodeExecVisitor evaluator(m_context, GetSampleRate());
    m_tree->Accept(evaluator);
    platform::ComPtr<IDataArray> result;
    evaluator.GetResult(&result);
    if (platform::ComPtr<INumericArray> numeric; result && SUCCEEDED(result->QueryInterface(
                                                               __uuidof(INumericArray),
                                                               reinterpret_cast<void**>(&numeric)))) {
        CChannelProfile* profile = GetEvalChannelProfile(m_context);
        IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
        // An empty text is looked up too: it names the unit of unitless
        // values, as for logged channels.
        if (IUnit* unit = units ? units->FindUnit(m_item->GetUnit()) : nullptr) numeric->SetUnit(unit);
    }
    const int error = evaluator.GetError();
    if (error == 0 && result) {
        channel->SetDataArray(range, result.Get());
        channel->SetStatus(0);
        const tstring text = evaluator.GetErrorText();
        // A successful evaluation may still carry a text of its own, which then takes the place of
        // the standard one.
        channel->SetStatusText(text.empty() ? LoadResourceString(IDS_MATH_OK) : text);
        return kDone;
    }
    channel->SetDataArray(range, nullptr);
    if (error == IDS_MATH_DATA_PENDING) {
        // Pending is not stored as an error: with kMathNoResult the next GetDataArray tries again,
        // whereas an error status would be returned as it stands.
        channel->SetStatus(kMathNoResult);
        channel->SetStatusText(evaluator.GetErrorText());
        return kPending;
    }
    // Evaluation that reports no error but yields no array still needs a status other than 0, or
    // the channel would look calculated.
    const int status = error ? error : IDS_MATH_EMPTY_STACK;
    channel->SetStatus(status);
    const tstring text = evaluator.GetErrorText();
    channel->SetStatusText(text.empty() ? LoadResourceString(status) : text);
    return kFailed;
}

// ---- dependencies and rate

void CMathDependencyVisitor::VisitChannelNode(CChannelNode* node)
{
    // Unbound nodes are skipped and duplicates are kept: a script that uses one channel twice
    // lists its name twice.
    if (CChannel* channel = node->GetChannel()) m_names.push_back(channel->GetId());
}

void CFastestSampleRate::VisitChannelNode(CChannelNode* node)
{
    CChannel* channel = node->GetChannel();
    if (!channel) return;
    const double rate = channel->GetRate();
    if (rate > m_rate) m_rate = rate;
}

// ---- queue entry

int CMathJobEntry::Run()
{
    // The job is built for this run alone, so a retry parses and checks the script again and sees
    // channels that have appeared since. Its mark in the active calculations is gone once this
    // function returns.
    CMathCalcJob job(m_item, m_context);
    switch (job.Run()) {
    case CMathCalcJob::kDone: return 0;
    // WorkerLoop keeps an entry that returns 2 and drops it for other values.
    case CMathCalcJob::kPending: return 2;
    default: return 1;
    }
}

// ---- engine

CMathEngine::CMathEngine() = default;

void CMathEngine::StartWorker()
{
    // Without the events, no worker: calculations still run on their callers.
    // Nor once the engine has been stopped.
    if (m_worker || m_workEvent.IsNull() || m_quitEvent.IsNull() || m_idleEvent.IsNull()) return;
    if (WaitForSingleObject(m_quitEvent, 0) == WAIT_OBJECT_0) return;
    // PauseWorker compares m_workerId with the current thread to recognise calls made from inside
    // a job.
    m_worker.Attach(CreateThread(nullptr, 0, &MathEngineThreadMain, this, 0, &m_workerId));
    if (m_worker) SetThreadPriority(m_worker, THREAD_PRIORITY_IDLE);
}

CMathEngine::~CMathEngine()
{
    Stop();
    if (m_worker) {
        // The engine is not freed under a running job.
        WaitForWorker(m_worker, INFINITE);
    }
    // The worker has ended by now, so the queue can be emptied without the lock.
    m_queue.clear();
    m_queuedItems.clear();
}

CMathEngine* GetMathEngine()
{
    if (!g_engine) g_engine = new CMathEngine();
    return g_engine;
}

void DestroyMathEngine()
{
    delete g_engine;
    g_engine = nullptr;
}

namespace {

void WriteDataBlockMaths(CDataBlock* block, xmlNodePtr element)
{
    CMathBlock* maths = block ? block->GetMathBlock() : nullptr;
    // A block without items gets no "Maths" element at all.
    if (!maths || maths->HasNoItems()) return;
    CMathsXMLExporter exporter;
    exporter.SetBlock(maths);
    exporter.WriteContent(AddXmlChild(element, "Maths"));
}

void ReadDataBlockMaths(CDataBlock* block, xmlNodePtr element)
{
    CMathBlock* maths = block ? block->GetMathBlock() : nullptr;
    if (!maths) return;
    CMathsXMLImporter importer;
    importer.SetBlock(maths);
    importer.ReadContent(element);
}

const DataBlockMathsXml kDataBlockMaths = {&WriteDataBlockMaths, &ReadDataBlockMaths};

}  // namespace

void InitialiseMaths()
{
    // The data block code reaches maths through this table of two functions; FinaliseMaths takes
    // the pointer away again.
    SetDataBlockMathsXml(&kDataBlockMaths);
}

void FinaliseMaths()
{
    SetDataBlockMathsXml(nullptr);
    DestroyMathFunctionRegistry();
    DestroyMathEngine();
    // What the worker and the parser kept, now that neither runs.
    DestroyActiveCalculations();
    DestroyMathParseState();
    DestroyMathsFileFormats();
    DestroyBuiltinKernels();
    DestroyMathItemEditors();
}

DWORD CMathEngine::WorkerLoop()
{
    InterlockedExchange(&m_stopped, 0);
    // The quit event comes first because WaitForMultipleObjects reports the lowest signalled
    // index: when both events are set, quitting wins over more work.
    const HANDLE handles[] = {m_quitEvent, m_workEvent};
    while (!m_stopped) {
        const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        // Index 1 is the work event. Other outcomes, a failed wait included, end the loop.
        if (woken != WAIT_OBJECT_0 + 1) {
            InterlockedExchange(&m_stopped, 1);
            break;
        }
        CMathJobEntry* entry = nullptr;
        {
            platform::LockGuard lock(m_queueLock);
            // Leaving the idle state under the queue lock closes the gap in
            // which a pause could see an idle worker about to start a job.
            if (m_paused || m_queue.empty()) {
                // Resetting under the queue lock loses no wake-up: QueueJob and ResumeWorker set
                // the event under the same lock, so they come either before this test or after the
                // reset.
                m_workEvent.ResetSignal();
                continue;
            }
            m_idleEvent.ResetSignal();
            // The entry stays at the front of the queue while it runs without the lock. New
            // entries go behind it, and other threads pause the worker before they remove
            // anything, which makes them wait for the idle event.
            entry = m_queue.front().get();
        }
        const int outcome = entry->Run();
        {
            platform::LockGuard lock(m_queueLock);
            if (outcome == 2) {
                // The entry moves to the back without being copied or recounted. With A, B and C
                // queued and A pending, the order becomes B, C, A, so A does not hold up the
                // others.
                m_queue.splice(m_queue.end(), m_queue, m_queue.begin());
            } else {
                LeaveQueue(m_queue.begin());
                if (m_queue.empty()) m_workEvent.ResetSignal();
            }
            // Idle is signalled after the finished entry has left the queue, so a thread that
            // waited in PauseWorker no longer finds that entry.
            m_idleEvent.Set();
        }
        // A request whose input is still pending is not retried at once:
        // the worker would spin on it.
        if (outcome == 2 && WaitForSingleObject(m_quitEvent, kPendingRetryMs) == WAIT_OBJECT_0) break;
    }
    return 0;
}

bool CMathEngine::PauseWorker()
{
    {
        platform::LockGuard lock(m_queueLock);
        // Pauses are counted and may nest or overlap between threads. The count goes up even if
        // the wait below times out, so ResumeWorker has to follow whatever this function returns.
        InterlockedIncrement(&m_paused);
        m_workEvent.ResetSignal();
    }
    // A job on the worker that reads another maths channel calculates that
    // one at once; the worker is between nothing, so there is no wait.
    if (!m_worker || m_stopped || GetCurrentThreadId() == m_workerId) return true;
    // The idle event is clear while a job runs, so this waits for the current job to end, for at
    // most 30 seconds.
    return WaitForWorker(m_idleEvent, kPauseTimeoutMs);
}

void CMathEngine::ResumeWorker()
{
    platform::LockGuard lock(m_queueLock);
    // With two pauses open, the first resume takes the count from 2 to 1 and leaves the worker
    // asleep; the second reaches 0 and wakes it if entries are waiting.
    if (InterlockedDecrement(&m_paused) == 0 && !m_queue.empty()) m_workEvent.Set();
}

void CMathEngine::Stop()
{
    if (m_workEvent) m_workEvent.ResetSignal();
    if (m_quitEvent) m_quitEvent.Set();
    // A running job is not interrupted: the worker looks at the quit event between jobs. This wait
    // ends after two seconds in any case, and the destructor goes on waiting for as long as the
    // job takes.
    if (m_worker) WaitForWorker(m_worker, kStopTimeoutMs);
}

size_t CMathEngine::GetQueueLength()
{
    platform::LockGuard lock(m_queueLock);
    return m_queue.size();
}

CMathJobEntry* CMathEngine::FindJob(const CMathExpression* item, const CMathEvalContext& context)
{
    // The caller holds m_queueLock, and the pointer returned is good for as long as the entry
    // stays in the queue.
    for (const auto& entry : m_queue) {
        if (entry->IsSame(item, context)) return entry.get();
    }
    return nullptr;
}

void CMathEngine::RemoveJob(CMathJobEntry* entry)
{
    // The caller holds m_queueLock and has paused the worker, because the entry at the front may
    // otherwise be the one running.
    auto found = std::find_if(m_queue.begin(), m_queue.end(), [entry](const auto& queued) { return queued.get() == entry; });
    if (found != m_queue.end()) LeaveQueue(found);
    if (m_queue.empty()) m_workEvent.ResetSignal();
}

void CMathEngine::LeaveQueue(std::list<std::unique_ptr<CMathJobEntry>>::iterator entry)
{
    // The count is looked up before the erase, which destroys the entry and with it the way to its
    // item. For an item queued twice the count goes from 2 to 1, and the second departure removes
    // it from the map.
    auto count = m_queuedItems.find((*entry)->GetItem());
    if (count != m_queuedItems.end() && --count->second == 0) m_queuedItems.erase(count);
    m_queue.erase(entry);
}

void CMathEngine::QueueJob(CMathExpression* item, const CMathEvalContext& context)
{
    platform::LockGuard lock(m_queueLock);
    // The same request is queued once. An entry that is running still counts, since it leaves the
    // queue after its run.
    if (FindJob(item, context)) return;
    // The worker exists only once there is work for it.
    StartWorker();
    m_queue.push_back(std::make_unique<CMathJobEntry>(item, context));
    ++m_queuedItems[item];
    // While paused, the entry just waits in the queue; the last ResumeWorker sets the event for
    // it.
    if (!m_paused) m_workEvent.Set();
}

bool CMathEngine::RequestCalculation(CMathExpression* item, const CMathEvalContext& context)
{
    if (!PauseWorker()) {
        // The failed pause was counted too and has to be undone, or the worker would stay paused
        // for good.
        ResumeWorker();
        return false;
    }
    {
        platform::LockGuard lock(m_queueLock);
        // The calculation below answers the queued request as well, so leaving it would do the
        // work twice.
        if (CMathJobEntry* queued = FindJob(item, context)) RemoveJob(queued);
    }
    bool stored = false;
    {
        // The inner scope ends the job, and with it its mark in the active calculations, before
        // the worker may start again.
        CMathCalcJob job(item, context);
        // A pending input counts as not stored, and the request is not queued for a retry here.
        stored = job.Run() == CMathCalcJob::kDone;
    }
    ResumeWorker();
    return stored;
}

bool CMathEngine::CancelJobs(CMathExpression* item)
{
    {
        // Most items never had a job: they leave the worker alone.
        platform::LockGuard lock(m_queueLock);
        // A running entry is still counted, so an item whose job is under way goes on to the pause
        // and waits for it.
        if (!m_queuedItems.count(item)) return true;
    }
    if (PauseWorker()) {
        platform::LockGuard lock(m_queueLock);
        m_queue.remove_if([item](const auto& queued) { return queued->GetItem() == item; });
        // The entries were removed past LeaveQueue, so the item's count is dropped as a whole
        // here.
        m_queuedItems.erase(item);
        if (m_queue.empty()) m_workEvent.ResetSignal();
    }
    ResumeWorker();
    return true;
}
