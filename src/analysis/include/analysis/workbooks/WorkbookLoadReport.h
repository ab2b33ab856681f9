#pragma once
// What the reading of one workbook file left out or changed, gathered while
// it reads and said once at the end, a line for each kind: worksheets not
// loaded (named, with why), worksheets past the most a workbook gives,
// worksheet names cut to their bound, and components left out because their
// worksheet already held one of their name.

#include <vector>

#include "core/tstring.h"

class CWorkbookLoadReport {
public:
    enum class SheetProblem { NoName, NameWithColon, NameTaken, Unreadable };

    // Each worksheet chunk of the file in turn: its place, from 1.
    int NextSheet() { return ++m_sheets; }
    // A worksheet the workbook keeps in its file but does not show; one
    // without a name is told by its place.
    void SheetNotLoaded(int place, const tstring& name, SheetProblem problem);
    void SheetPastLimit(int limit);
    void NameCut() { ++m_namesCut; }
    void ComponentsLeftOut(const tstring& sheet, const std::vector<tstring>& components);

    // None when the file was read whole.
    std::vector<tstring> Lines(const tstring& workbook) const;

private:
    // Names a few of what it counts, so that a damaged file of thousands
    // still gives a line that can be read.
    class CNamedCount {
    public:
        void Add(const tstring& what);
        int GetCount() const { return m_count; }
        // "a, b, c and 4 more"
        tstring Text() const;

    private:
        std::vector<tstring> m_named;
        int m_count = 0;
    };

    int m_sheets = 0;
    CNamedCount m_notLoaded;
    int m_pastLimit = 0;
    int m_limit = 0;
    int m_namesCut = 0;
    CNamedCount m_componentsLeftOut;
};
