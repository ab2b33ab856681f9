#pragma once
// The session's maths-editing context.

#include "mathlang/items/IEditMathContext.h"

class CDelvarSession;

class CEditMathContext : public IEditMathContext {
public:
    explicit CEditMathContext(CDelvarSession* session) : m_session(session) {}

    void SetMode(int mode) override { m_mode = mode; }
    int GetMode() override { return m_mode; }
    // Saves the channel-profile item of the block, if any, then has the
    // analysis profile re-read the channel profile.
    void OnMathsChanged(CDataBlock* block) override;

private:
    CDelvarSession* m_session;   // not owned; outlives the editing call
    int m_mode = 0;
};
