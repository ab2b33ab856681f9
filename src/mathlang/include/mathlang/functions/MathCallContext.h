#pragma once
// What a function implementation receives besides its arguments: for which
// output channel and range it computes, at which rate, how to make its
// result in the shape the calculation needs, and where errors go.

#include <string>

#include "core/tstring.h"

class CArrayOperand;
class CChannel;
class COperand;
class CRange;
class CScalarOperand;
struct IDataArray;

// The error sink of an evaluation.
class IMathError {
public:
    virtual int GetError() = 0;
    virtual void SetError(int code) = 0;
    virtual tstring GetErrorText() = 0;
    virtual void SetErrorText(const tstring& text) = 0;

protected:
    ~IMathError() = default;
};

// One calculation: the output channel and the range evaluated over. Owns
// neither.
class CMathEvalContext {
public:
    CMathEvalContext(CChannel* channel = nullptr, CRange* range = nullptr) : m_channel(channel), m_range(range) {}

    CChannel* GetChannel() const { return m_channel; }
    CRange* GetRange() const { return m_range; }
    // The range "All" of the layer that holds the evaluation range.
    CRange* GetLogRange() const;
    bool Equals(const CMathEvalContext& other) const
    {
        return m_channel == other.m_channel && m_range == other.m_range;
    }

private:
    CChannel* m_channel;   // not owned
    CRange* m_range;       // not owned
};

class CMathCallContext {
public:
    CMathCallContext(const CMathEvalContext& evalContext, double rate, IMathError* errors)
        : m_evalContext(evalContext), m_rate(rate), m_errors(errors)
    {
    }
    CMathCallContext(const CMathCallContext&) = delete;
    CMathCallContext& operator=(const CMathCallContext&) = delete;

    const CMathEvalContext& GetEvalContext() const { return m_evalContext; }
    double GetRate() const { return m_rate; }

    // Replaces the sink's code; the text is left alone.
    void SetError(int code);
    // Appends to the sink's text, one blank between texts.
    void AppendErrorText(const tstring& text);
    void AppendErrorText(const wchar_t* text) { AppendErrorText(tstring(text)); }

    // The results belong to the caller; array results are null without an
    // evaluation range (except those shaped like an array argument).
    CScalarOperand* CreateScalarResult(const std::string& typeName);
    CArrayOperand* CreateArrayResult(const std::string& typeName);
    // Overwritten: the caller writes every value and flag (storage not
    // cleared first).
    CArrayOperand* CreateArrayResult(const std::string& typeName, double rate, bool overwritten = false);
    CArrayOperand* CreateArrayResultLike(const COperand* operand);
    CArrayOperand* CreateArrayResultFrom(const std::string& typeName, IDataArray* array);

private:
    // A copy: callers often build the evaluation context in place, and a
    // reference would outlive it.
    CMathEvalContext m_evalContext;
    double m_rate;
    IMathError* m_errors;   // not owned, may be null
};
