#pragma once
// One line of a comma-separated text file: cells separated by commas, each
// cell that holds text enclosed in double quotes with every quote inside it
// doubled, empty cells left empty, ended by CR LF.

#include <string>

#include "core/tstring.h"

class CCsvLine {
public:
    // An empty text gives an empty cell.
    CCsvLine& AddCell(const std::string& utf8);
    CCsvLine& AddCell(const tstring& text);
    CCsvLine& AddEmpty();
    bool IsEmpty() const { return m_cells == 0; }
    // The line with its CR LF.
    std::string Finish() const { return m_text + "\r\n"; }

private:
    void Separate();

    std::string m_text;
    int m_cells = 0;
};
