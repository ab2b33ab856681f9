#pragma once
// Keeps the messages the data files give (a section outside a cut-short
// file, a record that cannot be read) while it lives, beside the log
// manager that always gets them, so that the code opening a file can tell
// the user what was wrong with it. One capture at a time, on the thread
// that reads the files.

#include "core/tstring.h"

class CDataMessageCapture {
public:
    CDataMessageCapture();
    ~CDataMessageCapture();
    CDataMessageCapture(const CDataMessageCapture&) = delete;
    CDataMessageCapture& operator=(const CDataMessageCapture&) = delete;

    // The messages given meanwhile, one a line.
    const tstring& GetText() const { return m_text; }
    void Add(const tstring& message);

    // The capture of this thread; none.
    static CDataMessageCapture* Current();

private:
    tstring m_text;
    CDataMessageCapture* m_outer;   // restored when this one ends
};
