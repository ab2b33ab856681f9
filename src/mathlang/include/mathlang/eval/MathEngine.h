#pragma once
// The calculation engine: one per process, with a queue of calculation
// requests and a worker thread at idle priority, started by the first
// request queued. Maths items calculate through RequestCalculation, which
// pauses the worker (if there is one) and runs the job at once on the calling
// thread; the worker only runs what QueueJob queues.

#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TextConversion.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/syntax/MathNode.h"
#include "platform/Handles.h"
#include "platform/Lock.h"

class CMathExpression;

// One calculation: parse, check, choose the rate, evaluate, store.
class CMathCalcJob {
public:
    enum Outcome { kDone = 0, kPending = 1, kFailed = 2 };

    // Marks the calculation as running, parses and checks the script.
    CMathCalcJob(CMathExpression* item, const CMathEvalContext& context);
    // Removes the running mark, if this job made it.
    ~CMathCalcJob();
    CMathCalcJob(const CMathCalcJob&) = delete;
    CMathCalcJob& operator=(const CMathCalcJob&) = delete;

    bool Parse();
    bool Check(const std::string& dataTypeName);
    Outcome Run();
    // The item's fixed rate; else the fastest input rate (at least 1); 0
    // when the script did not parse or check.
    double GetSampleRate();
    // The ids of the channels read, in evaluation order.
    void GetDependencies(std::vector<CQualifiedName>& names);

    int GetError() const { return m_error; }
    const tstring& GetErrorText() const { return m_errorText; }
    CMathNode* GetTree() const { return m_tree.get(); }

private:
    const CMathEvalContext m_context;
    CMathExpression* m_item;   // not owned
    std::unique_ptr<CMathNode> m_tree;
    int m_error = 0;
    tstring m_errorText;
    bool m_marked = false;
};

// A queued request: an item and its own copy of the context.
class CMathJobEntry {
public:
    CMathJobEntry(CMathExpression* item, const CMathEvalContext& context) : m_item(item), m_context(context) {}

    // 0 done, 1 failed, 2 pending.
    int Run();
    bool IsSame(const CMathExpression* item, const CMathEvalContext& context) const
    {
        return m_item == item && m_context.Equals(context);
    }
    CMathExpression* GetItem() const { return m_item; }

private:
    CMathExpression* m_item;   // not owned
    CMathEvalContext m_context;
};

class CMathEngine {
public:
    CMathEngine();
    ~CMathEngine();
    CMathEngine(const CMathEngine&) = delete;
    CMathEngine& operator=(const CMathEngine&) = delete;

    void QueueJob(CMathExpression* item, const CMathEvalContext& context);
    // Calculates at once on the calling thread; true when a result was
    // stored.
    bool RequestCalculation(CMathExpression* item, const CMathEvalContext& context);
    bool CancelJobs(CMathExpression* item);
    void Stop();
    size_t GetQueueLength();
    bool HasWorker() const { return static_cast<bool>(m_worker); }

    bool PauseWorker();
    void ResumeWorker();
    DWORD WorkerLoop();

private:
    void StartWorker();   // under the queue lock
    void RemoveJob(CMathJobEntry* entry);
    // Takes the entry out of the queue and out of its item's count; under
    // the queue lock.
    void LeaveQueue(std::list<std::unique_ptr<CMathJobEntry>>::iterator entry);
    CMathJobEntry* FindJob(const CMathExpression* item, const CMathEvalContext& context);

    platform::KernelHandle m_worker;
    DWORD m_workerId = 0;
    volatile LONG m_stopped = 1;
    platform::EventHandle m_workEvent{true, false};
    platform::EventHandle m_quitEvent{true, false};
    platform::EventHandle m_idleEvent{true, true};
    platform::Lock m_queueLock;
    std::list<std::unique_ptr<CMathJobEntry>> m_queue;
    // The jobs queued for each item, so that cancelling the jobs of an item
    // that has none leaves the worker alone.
    std::unordered_map<const CMathExpression*, size_t> m_queuedItems;
    // Set while a caller has paused the worker; the worker takes no job.
    volatile LONG m_paused = 0;
};

CMathEngine* GetMathEngine();
void DestroyMathEngine();

// The dependency and rate visitors: channel references only.
class CMathDependencyVisitor : public CMathNodeVisitor {
public:
    explicit CMathDependencyVisitor(std::vector<CQualifiedName>& names) : m_names(names) {}
    void VisitChannelNode(CChannelNode* node) override;

private:
    std::vector<CQualifiedName>& m_names;
};

class CFastestSampleRate : public CMathNodeVisitor {
public:
    void VisitChannelNode(CChannelNode* node) override;
    double GetRate() const { return m_rate; }

private:
    double m_rate = 1.0;
};

// The maths library's part of plug-in start and end: at the start the data
// model's XML files learn to carry maths; at the end the function registry
// goes, then the engine.
void InitialiseMaths();
void FinaliseMaths();
