#include "analysis/AnalysisLibrary.h"

#include "analysis/maths/MathConstDialog.h"
#include "analysis/maths/MathExprDialog.h"
#include "analysis/maths/MathTableDialog.h"
#include "mathlang/tables/MathTableEditor.h"
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/symbols/FormulaSymbols.h"

void AnalysisInitialise()
{
    CMathConstDialog::InstallEditor();
    CMathExprDialog::InstallEditor();
    CMathTableDialog::InstallEditorFactory();
    CMathScaleOffsetDialog::InstallEditor();
    CMathFilterDialog::InstallEditor();
    // Layouts name the session tree by its class name.
    RegisterSessionTreeWindowClass();
}

void AnalysisFinalise()
{
    GetFormulaSymbols()->Reset();
    SetMathTableEditorFactory(nullptr);
    CMathsDialog::ForgetRememberedBlock();
}
