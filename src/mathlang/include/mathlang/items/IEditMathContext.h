#pragma once
// What a maths editor is handed to reach the session that opened it: its
// mode (bit 1 adds an Apply button, bit 2 keeps channel browsing off), and
// the step after an edit (save the edited maths file, refresh the profile).
// Channel dialogs only pass it on to the maths channel they edit.

class CDataBlock;

class IEditMathContext {
public:
    virtual void SetMode(int mode) = 0;
    virtual int GetMode() = 0;
    // The maths of the data block changed.
    virtual void OnMathsChanged(CDataBlock* block) = 0;

protected:
    ~IEditMathContext() = default;
};
