#include "analysis/AnalysisLibrary.h"

#include "analysis/channels/SetupSheetEvents.h"
#include "analysis/editors/RangeGroupSelect.h"
#include "analysis/maths/MathConstDialog.h"
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/symbols/FormulaSymbols.h"

void AnalysisInitialise()
{
    CMathConstDialog::InstallEditor();
    CMathScaleOffsetDialog::InstallEditor();
    CMathFilterDialog::InstallEditor();
    // Layouts name the session tree and the range-group choice by their
    // class names.
    RegisterSessionTreeWindowClass();
    RegisterRangeGroupSelectCtrl();
}

void AnalysisFinalise()
{
    GetFormulaSymbols()->Reset();
    CMathsDialog::ForgetRememberedBlock();
    CSetupSheetFileEvents::UnregisterWindowClass();
}
