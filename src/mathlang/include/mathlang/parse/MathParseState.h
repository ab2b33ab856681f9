#pragma once
// The one parse state of the process: the context and the results of the
// scanner and the parser, the first error with its place in the script, the
// help texts of the function names being parsed and the units hint. A lock
// (a critical section, private to the process) serialises every parse.

#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "mathlang/parse/MathExprScanner.h"
#include "mathlang/syntax/MathNode.h"
#include "platform/Lock.h"

class CChannelDescriptor;
class CChannelProfile;
class CDataBlock;
class CDataLayer;
class CMathConstant;
class CQualifiedName;
struct MathFunctionName;

class MathParseState {
public:
    MathParseState();
    ~MathParseState();
    MathParseState(const MathParseState&) = delete;
    MathParseState& operator=(const MathParseState&) = delete;

    // Holds the parse lock for its lifetime.
    class Lock {
    public:
        explicit Lock(MathParseState& state) : m_guard(state.m_lock) {}

    private:
        platform::LockGuard m_guard;
    };

    // With a layer, channel names are those of that layer (the one a
    // calculation runs for); without one, those of the profile's active log.
    void BeginMathParse(const char* script, CChannelProfile* profile, CDataBlock* dataBlock,
                        CDataLayer* layer = nullptr);
    void SetParseResult(CMathNode* root);
    void SetParseError(int id);
    void ReportParseError(int id, const MathToken& token);
    void ReportParseErrorAtName(int id, const MathFunctionName& name);
    void OnMathSyntaxError(const char* message);
    void PushFunctionHelp(const std::string& name);
    // A complete call removes the texts its name pushed (one per part of a
    // dotted name), so the enclosing call's help is on top again.
    void PopFunctionHelp(int count = 1);
    void SetUnitsHint(CMathNode* reference);

    CChannelDescriptor* FindChannelDescriptor(const CQualifiedName& name) const;
    // The data block's maths and their child blocks, then the profile's
    // global maths. The checker and the evaluator use the same rule.
    CMathConstant* FindConstant(const std::string& name) const;

    // Scanner bookkeeping.
    void RecordTokenSpan(int position, int length);
    void OnUnknownCharacter();
    CMathExprScanner& GetScanner() { return m_scanner; }

    // Results; the caller takes the tree over.
    std::unique_ptr<CMathNode> TakeResult();
    int GetErrorId() const { return m_errorId; }
    const tstring& GetErrorText() const { return m_errorText; }
    int GetPosition() const { return m_position; }
    int GetLength() const { return m_length; }
    const tstring& GetUnitsHint() const { return m_unitsHint; }
    tstring GetFunctionHelp() const { return m_helpStack.empty() ? tstring() : m_helpStack.back(); }
    size_t GetHelpDepth() const { return m_helpStack.size(); }

private:
    std::unique_ptr<CMathNode> m_result;
    CChannelProfile* m_profile = nullptr;   // not owned
    CDataBlock* m_dataBlock = nullptr;      // not owned
    CDataLayer* m_layer = nullptr;          // not owned
    const char* m_script = nullptr;         // not owned
    int m_position = 0;
    int m_length = 0;
    bool m_unknownCharacters = false;
    int m_errorId = 0;
    tstring m_errorText;
    std::vector<tstring> m_helpStack;
    tstring m_unitsHint;
    platform::Lock m_lock;
    CMathExprScanner m_scanner;
};

// The process-wide parse state, made on first use.
MathParseState& GetMathParseState();
void DestroyMathParseState();

// The scanner and parser of the parse state. Call them only under its lock.
void MathExprScanString(const char* text);
int MathExprLex(int& tokenIndex);
// 0 accepted, 1 ended at an error, 2 the parser's stacks overflowed.
int MathExprParse();

// What a parse leaves for its caller.
struct MathParseOutcome {
    // Null for an empty script or at an error, except that an accepted
    // expression before an unknown character stays beside error 3010.
    std::unique_ptr<CMathNode> tree;
    int errorId = 0;
    tstring errorText;
    int position = 0;
    int length = 0;
    tstring unitsHint;      // for "Incomplete units."
    tstring functionHelp;   // for "Missing function arguments..."
};

// The whole parse protocol under the lock; the results are copied out
// before it is released.
MathParseOutcome ParseMathScript(const char* script, CChannelProfile* profile, CDataBlock* dataBlock,
                                 CDataLayer* layer = nullptr);
