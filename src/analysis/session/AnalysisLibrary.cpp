#include "analysis/AnalysisLibrary.h"

#include "analysis/editors/RangeGroupSelect.h"
#include "analysis/maths/MathConstDialog.h"
#include "analysis/maths/MathExprDialog.h"
#include "analysis/maths/MathTableDialog.h"
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/symbols/FormulaSymbols.h"
#include "mathlang/tables/MathTableEditor.h"
#include "tracks/map/MapTexts.h"

namespace {

// Note lines of the track map show the symbols of report formulas.
void DrawNoteSymbol(HDC dc, int symbol, POINT at, bool printing)
{
    if (printing)
        GetFormulaSymbols()->DrawTransparent(symbol, dc, at.x, at.y);
    else
        GetFormulaSymbols()->Draw(symbol, dc, at.x, at.y);
}

} // namespace

void AnalysisInitialise()
{
    SetNoteSymbolPainter(&DrawNoteSymbol);
    CMathConstDialog::InstallEditor();
    CMathExprDialog::InstallEditor();
    CMathTableDialog::InstallEditorFactory();
    CMathScaleOffsetDialog::InstallEditor();
    CMathFilterDialog::InstallEditor();
    // Layouts name the session tree and the range-group choice by their
    // class names.
    RegisterSessionTreeWindowClass();
    RegisterRangeGroupSelectCtrl();
}

void AnalysisFinalise()
{
    SetNoteSymbolPainter(nullptr);
    GetFormulaSymbols()->Reset();
    SetMathTableEditorFactory(nullptr);
    CMathsDialog::ForgetRememberedBlock();
}
