#pragma once
// What a maths editor is handed to reach the session: its mode, and the
// step after an edit (save the edited maths file, refresh the profile).

class CDataBlock;
class CDelvarSession;

class IEditMathContext {
public:
    virtual void SetMode(int mode) = 0;
    virtual int GetMode() = 0;
    // The maths of the data block changed.
    virtual void OnMathsChanged(CDataBlock* block) = 0;

protected:
    ~IEditMathContext() = default;
};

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
