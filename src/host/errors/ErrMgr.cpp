/*
 * Turns message ids and their arguments into error objects and keeps them on a stack until they
 * are reported or dropped. New errors go to the back, and PopError is the one place where they
 * leave and lose the manager's reference. Clear, Report and the destructor all empty the stack
 * through it, and Report pops an error only after the reporter has seen it.
 */
#include "host/errors/ErrMgr.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Formats twice, first to measure and then to write, each time on its own copy because using a
// va_list consumes it. The length excludes the terminator: "ab%d" with 42 measures 4 and needs a
// buffer of 5. An empty result or a formatting error gives an empty string.
tstring FormatInFull(const wchar_t* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = _vscwprintf(format, measure);
    va_end(measure);
    if (length <= 0) return tstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    va_list write;
    va_copy(write, args);
    _vsnwprintf(buffer.data(), buffer.size(), format, write);
    va_end(write);
    buffer.back() = L'\0';
    return tstring(buffer.data());
}

} // namespace

CErrMgr::~CErrMgr()
{
    Clear();
}

void CErrMgr::SetReporter(IErrorReporter* reporter)
{
    m_reporter = reporter;
}

void CErrMgr::PushError(int messageId, ...)
{
    tstring format;
    format.LoadFromResource(static_cast<unsigned>(messageId));
    va_list args;
    va_start(args, messageId);
    const tstring text = FormatInFull(format.c_str(), args);
    va_end(args);
    IError* error = nullptr;
    // On failure the stack is left as it was; on success the reference received here passes to the
    // stack.
    if (FAILED(platform::CreateComInstance<CError>(&error, messageId, text))) return;
    m_errors.push_back(error);
}

void CErrMgr::PopError()
{
    if (m_errors.empty()) return;
    m_errors.back()->Release();
    m_errors.pop_back();
}

bool CErrMgr::Clear()
{
    while (!m_errors.empty()) PopError();
    return true;
}

bool CErrMgr::Report()
{
    if (!m_reporter) return Clear();
    // The presenter may drop itself while reporting: hold it.
    platform::ComPtr<IErrorReporter> reporter = m_reporter;
    reporter->Begin();
    while (!m_errors.empty()) {
        reporter->ReportError(m_errors.back());
        PopError();
    }
    return reporter->End();
}

bool CreateErrMgr(IErrorMgr** out)
{
    return out && SUCCEEDED(platform::CreateComInstance<CErrMgr>(out));
}
