#pragma once
// What a lookup table exchanges with its editor: the records of the 2D and
// 3D table dialogs, and the editor as a table's Edit drives it. The dialogs
// live with the maths dialogs, which install the factory that makes them.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "core/tstring.h"

class CMathBlock;

// Breakpoints of one input axis, the channel looked up in them and the unit
// symbol they are given in.
struct MathTableAxis {
    std::vector<float> breakpoints;
    CQualifiedName channel;
    std::string unit;
};

struct CMathTable2DData {
    MathTableAxis x;
    std::vector<float> values;
    std::string outputUnit;
};

// Values with X running fastest.
struct CMathTable3DData {
    MathTableAxis x;
    MathTableAxis y;
    std::vector<float> values;
    std::string outputUnit;
};

class IMathTableEditor {
public:
    virtual ~IMathTableEditor() = default;
    virtual void SetTableName(const tstring& name) = 0;
    virtual tstring GetTableName() = 0;
    virtual void SetInterpolate(bool interpolate) = 0;
    virtual bool GetInterpolate() = 0;
    virtual void SetRate(int rate) = 0;
    virtual int GetRate() = 0;
    // An editor serves the record of its own kind; the other kind is ignored.
    virtual void SetTableData(const CMathTable2DData& data) {}
    virtual void GetTableData(CMathTable2DData& data) {}
    virtual void SetTableData(const CMathTable3DData& data) {}
    virtual void GetTableData(CMathTable3DData& data) {}
    // 1 when the user accepted the table.
    virtual INT_PTR DoModal(HWND parent) = 0;
};

// Makes the editor for a table of the block: axes 1 for a 2D table, 2 for a
// 3D table. Null when no editor can be made.
using MathTableEditorFactory = std::unique_ptr<IMathTableEditor> (*)(CMathBlock* block, int axes);
void SetMathTableEditorFactory(MathTableEditorFactory factory);
