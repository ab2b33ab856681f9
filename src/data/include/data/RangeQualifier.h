#pragma once
// Names a range of the current selection: "main", "reference" or "overlay"
// (or the start of one of them) give the first range chosen there. The
// data-select control answers it for the logs it opened; each of those
// logs' data sources keeps it and hands it out (CDataBlock).

class CRange;

class IRangeQualifier {
public:
    // False, with *range null, when the name names no selection that holds
    // a range.
    virtual bool Qualify(const char* name, CRange** range) = 0;

protected:
    ~IRangeQualifier() = default;
};
