#include "analysis/AnalysisLibrary.h"

#include "analysis/channels/SetupSheetEvents.h"
#include "analysis/symbols/FormulaSymbols.h"

void AnalysisInitialise() {}

void AnalysisFinalise()
{
    GetFormulaSymbols()->Reset();
    CSetupSheetFileEvents::UnregisterWindowClass();
}
