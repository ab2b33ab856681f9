#include "analysis/AnalysisLibrary.h"

#include "analysis/channels/SetupSheetEvents.h"
#include "analysis/maths/MathConstDialog.h"
#include "analysis/symbols/FormulaSymbols.h"

void AnalysisInitialise()
{
    CMathConstDialog::InstallEditor();
}

void AnalysisFinalise()
{
    GetFormulaSymbols()->Reset();
    CSetupSheetFileEvents::UnregisterWindowClass();
}
