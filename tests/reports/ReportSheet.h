/*
 * Gives report tests a worksheet with known data and short ways to use it. SetUp registers the
 * table fonts and the report types before the base fixture starts, then fills the log; TearDown
 * ends the base fixture first, so the types are still registered while it cleans up. A test places
 * a component with Add, lets Paint bring its table up to date and then reads texts with Cell.
 */
#pragma once
// Report components on a real worksheet over a log built by the test: an
// outing of three laps of three sections, a second outing of one lap, and a
// "Speed" channel.
#include "../tdgraph/GraphFixture.h"
#include "ReportLog.h"
#include "core/AppContext.h"
#include "frame/fonts/VxlFontMgr.h"
#include "reports/ChanReportGen.h"
#include "reports/ReportControl.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"

inline const CReportProfileRules kCircuit(CReportProfileRules::Kind::Circuit);

inline const IReportProfile* CircuitProfile(IControlContainer*) { return &kCircuit; }

// Answers the worksheet chooser's state for the whole tree.
class CChooserHost : public CTestRoot {
public:
    bool IsWorksheetSelectOpen() override { return open; }
    bool open = false;
};

class ReportSheet : public GraphSheet {
protected:
    void SetUp() override
    {
        GetAppContext()->SetFontMgr(new CVxlFontMgr);
        RegisterReportTableFonts();
        RegisterReportControls(&CircuitProfile);
        GraphSheet::SetUp();
        CMarker* first = log.Outing(0.0);
        laps = log.AddLaps(first, 5.0, {{20.0, 30.5, 25.0}, {19.5, 31.0, 24.0}, {19.8, 30.2, 24.6}}, 1);
        CMarker* second = log.Outing(300.0);
        other = log.AddLaps(second, 305.0, {{19.0, 30.0, 26.0}}, 4).front();
        // 4000 samples at ten a second fill the log's 400 seconds.
        std::vector<float> speed(4000);
        for (size_t i = 0; i < speed.size(); ++i) speed[i] = static_cast<float>(i % 100);
        log.Add("Speed", 10.0, speed, 1);
    }
    void TearDown() override
    {
        GraphSheet::TearDown();
        UnregisterReportControls();
        UnregisterReportTableFonts();
        GetAppContext()->SetFontMgr(nullptr);
    }
    // Null means that the type could not be created or that the control is not a report.
    CReportControl* Add(const char* type, const wchar_t* name, RECT grid)
    {
        IControl* control = nullptr;
        if (!sheet->CreateControl(type, &control) || !control) return nullptr;
        control->Initialise();
        return dynamic_cast<CReportControl*>(PlaceControl(sheet, control, name, grid));
    }
    // Messages are pumped first so that waiting changes are handled before the window is painted,
    // and again for whatever the painting posts.
    void Paint(CReportControl* report)
    {
        Pump();
        ::UpdateWindow(report->GetWindow());
        Pump();
    }
    // The indexes count leaf headings. A text of (none) means an index outside the table, while a
    // missing cell gives an empty text.
    tstring Cell(CReportControl* report, size_t row, size_t column)
    {
        std::vector<CRptTblHeaderCell*> rows, columns;
        report->GetTable().GetRowLeafCells(rows);
        report->GetTable().GetColumnLeafCells(columns);
        if (row >= rows.size() || column >= columns.size()) return L"(none)";
        tstring text;
        if (CRptTblBodyCell* cell = report->GetTable().FindBodyCell(rows[row], columns[column])) cell->GetText(text);
        return text;
    }

    CChooserHost chooser;
    CReportLog log{400.0};
    std::vector<CRange*> laps;
    CRange* other = nullptr;
};

