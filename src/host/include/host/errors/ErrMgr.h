#pragma once
// The error manager: a stack of pending errors, reported most recent first
// to the installed presenter, or dropped when there is none.

#include <deque>

#include "interfaces/host/HostServices.h"
#include "core/tstring.h"
#include "platform/com/ComObject.h"

class CError : public platform::ComObject<IError> {
public:
    CError(int id, const tstring& text) : m_id(id), m_text(text) {}

    int STDMETHODCALLTYPE GetId() override { return m_id; }
    const wchar_t* STDMETHODCALLTYPE GetText() override { return m_text.c_str(); }

private:
    const int m_id;
    const tstring m_text;
};

class CErrMgr : public platform::ComObject<IErrorMgr> {
public:
    CErrMgr() = default;

    void STDMETHODCALLTYPE SetReporter(IErrorReporter* reporter) override;
    // The string-table entry of the id, formatted printf-style with the
    // arguments, in full; an id without a string gives an empty text.
    void PushError(int messageId, ...) override;
    void STDMETHODCALLTYPE PopError() override;
    int STDMETHODCALLTYPE GetCount() override { return static_cast<int>(m_errors.size()); }
    bool STDMETHODCALLTYPE Clear() override;
    // The presenter's End answer; true without a presenter. The stack is
    // empty afterwards.
    bool STDMETHODCALLTYPE Report() override;

private:
    ~CErrMgr() override;

    std::deque<IError*> m_errors;                    // one reference each
    platform::ComPtr<IErrorReporter> m_reporter;
};

bool CreateErrMgr(IErrorMgr** out);
