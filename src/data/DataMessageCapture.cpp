#include "data/DataMessageCapture.h"

namespace {

// Plain pointer, no destructor: the captures live on the stack.
thread_local CDataMessageCapture* t_current = nullptr;

} // namespace

CDataMessageCapture::CDataMessageCapture() : m_outer(t_current)
{
    t_current = this;
}

CDataMessageCapture::~CDataMessageCapture()
{
    t_current = m_outer;
}

void CDataMessageCapture::Add(const tstring& message)
{
    if (!m_text.empty()) m_text += L"\n";
    m_text += message;
}

CDataMessageCapture* CDataMessageCapture::Current()
{
    return t_current;
}
