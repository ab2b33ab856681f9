/*
 * Links the analysis code to the rest of the program at start-up and unlinks it at the end.
 * AnalysisInitialise installs the maths editors, registers window classes and report controls, and
 * hands out callbacks for drawing note symbols, finding a worksheet's report profile and adding
 * graph pages. AnalysisFinalise takes the symbol and graph-page callbacks back by setting them to
 * null and unregisters the report parts.
 */
#include "analysis/AnalysisLibrary.h"

#include "analysis/editors/RangeGroupSelect.h"
#include "analysis/graphpages/XYDisplayPP.h"
#include "analysis/maths/MathConstDialog.h"
#include "analysis/maths/MathExprDialog.h"
#include "analysis/maths/MathTableDialog.h"
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/symbols/FormulaSymbols.h"
#include "mathlang/tables/MathTableEditor.h"
#include "reports/ReportControl.h"
#include "tdgraph/control/XYControl.h"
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

// The analysis profile of the session that holds a worksheet.
const IReportProfile* ProfileOfWorksheet(IControlContainer* worksheet)
{
    // The result is null when the worksheet has no session, a session of another type, or a
    // session without a profile.
    auto* session = worksheet ? dynamic_cast<CDelvarSession*>(worksheet->GetSession()) : nullptr;
    CDelvarProfile* profile = session ? session->GetProfile() : nullptr;
    return profile ? profile->GetReportProfile() : nullptr;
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
    RegisterReportTableFonts();
    RegisterReportControls(&ProfileOfWorksheet);
    CXYControl::SetPagesProvider(&AddXYGraphPages);
}

void AnalysisFinalise()
{
    CXYControl::SetPagesProvider(nullptr);
    UnregisterReportControls();
    UnregisterReportTableFonts();
    // The painter goes before the symbols are reset, since DrawNoteSymbol reaches for them through
    // GetFormulaSymbols.
    SetNoteSymbolPainter(nullptr);
    GetFormulaSymbols()->Reset();
    SetMathTableEditorFactory(nullptr);
    CMathsDialog::ForgetRememberedBlock();
}
