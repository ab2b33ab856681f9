#include "analysis/AnalysisLibrary.h"

#include "analysis/channels/SetupSheetEvents.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/symbols/FormulaSymbols.h"

void AnalysisInitialise()
{
    // Layouts name the session tree by its class name.
    RegisterSessionTreeWindowClass();
}

void AnalysisFinalise()
{
    GetFormulaSymbols()->Reset();
    CSetupSheetFileEvents::UnregisterWindowClass();
}
