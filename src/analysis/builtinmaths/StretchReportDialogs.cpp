/*
 * Reports how far the distance of each lap or split was stretched, for one log picked from a combo
 * box. A shared base class fills the combo, finds the chosen log's "Corr Dist" channel and runs
 * the refill, while the lap and split dialogs supply the columns and turn the record attached to
 * that channel into rows. Opening a dialog goes through Refresh, which settles the source first
 * because the headings and the rows both depend on it. A later change of source goes straight to
 * FillList.
 */
#include "analysis/builtinmaths/StretchReportDialogs.h"

#include <cmath>

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlStatic.h"

namespace {

// The distance's descriptor unit: values are shown in it.
IUnit* DisplayUnit(CChannel* distance)
{
    CChannelDescriptor* descriptor = distance ? distance->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetUnit() : nullptr;
}

float Shown(IUnit* unit, float metres)
{
    // Without a unit the metres are shown unconverted; UnitSuffix adds no unit name in the same
    // case.
    return unit ? unit->FromSI(metres) : metres;
}

int Decimals(CChannel* distance)
{
    CChannelDescriptor* descriptor = distance ? distance->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

}  // namespace

// The two dialogs differ in layout, caption and list name, so these come in as arguments. A
// control that is missing from the layout leaves a null pointer, which the methods below check
// before use.
CStretchReportDialog::CStretchReportDialog(const wchar_t* layout, const char* componentName, unsigned caption,
                                           const char* listName, CSessionChannelProfile* profile)
    : CVxlLayoutDialog(layout), m_profile(profile)
{
    m_allowResize.Assign(true);
    m_defaultCX.Assign(360);
    m_defaultCY.Assign(360);
    m_componentName.Assign(componentName);
    SetLabel(LoadResourceString(caption).c_str());
    m_sources = dynamic_cast<CVxlComboBox*>(FindControl("DataSourceCombo"));
    m_list = dynamic_cast<CVxlListView*>(FindControl(listName));
    if (m_sources) m_sources->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CStretchReportDialog::OnSourceChanged));
}

bool CStretchReportDialog::OnInitDialog()
{
    // The base class initialises the dialog before Refresh, since FillList does nothing until the
    // list has a window.
    const bool result = CVxlLayoutDialog::OnInitDialog();
    Refresh();
    return result;
}

// The order matters: UnitSuffix reads the distance channel of the selected source, so the combo
// must be filled first, and the rows need the columns to be in place.
void CStretchReportDialog::Refresh()
{
    FillSources();
    BuildColumns(UnitSuffix());
    FillList();
}

void CStretchReportDialog::FillSources()
{
    // The combo is filled once. A later Refresh finds items in it and leaves the user's selection
    // alone.
    if (!m_sources || m_sources->GetItemCount() > 0 || !m_profile) return;
    HWND combo = m_sources->GetHwnd();
    // Redrawing is held back while items are added and the selection is set, and switched on again
    // at the end.
    if (combo) ::SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    int active = -1;
    for (CSessionChannelProfile::CLoggedItem* log : m_profile->GetAttachedLogs()) {
        CDataSource* source = log->GetDataSource();
        if (!source) continue;
        const int index = m_sources->AddItem(source->GetName(), source);
        // The index comes from AddItem because logs without a data source are passed over, so the
        // position in the loop need not match the position in the combo. If the active log is one
        // of those, active stays -1 and nothing is selected here.
        if (log == m_profile->GetActiveItem()) active = index;
    }
    if (active >= 0) m_sources->SetCurSel(active);
    if (combo) ::SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
}

CChannel* CStretchReportDialog::FindDistance() const
{
    // The cast relies on FillSources, which stores a CDataSource pointer with each item. The combo
    // does not own these, so the logs have to stay loaded while the dialog uses them.
    auto* source = m_sources ? static_cast<CDataSource*>(m_sources->GetSelectedData()) : nullptr;
    CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
    CChannelBlock* maths = layer ? layer->GetMathsChannelBlock() : nullptr;
    CChannel* distance = nullptr;
    if (!maths || !maths->FindChannel(CQualifiedName("Corr Dist"), &distance)) return nullptr;
    return distance;
}

tstring CStretchReportDialog::UnitSuffix() const
{
    IUnit* unit = DisplayUnit(FindDistance());
    return unit ? L" (" + unit->GetDisplay() + L")" : tstring();
}

void CStretchReportDialog::FillList()
{
    // This check covers the whole refill, which is why AddRow can use m_list without testing it
    // again.
    if (!m_list || !m_list->GetHwnd()) return;
    const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    ::SendMessageW(m_list->GetHwnd(), WM_SETREDRAW, FALSE, 0);
    // Old rows go before the channel is looked up, so a source without a distance channel shows an
    // empty list rather than the previous log's rows.
    m_list->DeleteAllItems();
    if (CChannel* distance = FindDistance()) {
        // Asking for the data brings the calculation and its record up to date.
        IDataArray* array = nullptr;
        CChannelBlock* block = distance->GetChannelBlock();
        // The array itself is not wanted and is released at once; the request is made for its
        // effect on the record that FillRows reads next, so it must stay ahead of that call.
        if (distance->GetDataArray(block ? block->GetLayerRange() : nullptr, &array) == 0 && array) array->Release();
        FillRows(distance);
    }
    if (m_list->GetItemCount() > 0) m_list->GetColumns()->FitColumns();
    ::SendMessageW(m_list->GetHwnd(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_list->GetHwnd(), nullptr, TRUE);
    ::SetCursor(previous);
}

// The first cell creates the row and the others fill its further columns, so the cells must be in
// the order in which BuildColumns added the headings.
void CStretchReportDialog::AddRow(const std::vector<tstring>& cells)
{
    if (cells.empty()) return;
    const int row = m_list->InsertItem(m_list->GetItemCount(), cells[0].c_str());
    // A negative index means that the row was not inserted, and there is nothing to attach the
    // other cells to.
    if (row < 0) return;
    for (size_t column = 1; column < cells.size(); ++column)
        m_list->SetItemText(row, static_cast<int>(column), cells[column].c_str());
}

int CStretchReportDialog::OnSourceChanged(INT_PTR, INT_PTR, INT_PTR)
{
    FillList();
    return 0;
}

// ---- laps ----

CLapStretchDialog::CLapStretchDialog(CSessionChannelProfile* profile)
    : CStretchReportDialog(L"lapstretchdlg.ui", "LapStretchDialog", IDS_BUILTIN_LAP_STRETCH_CAPTION, "LapList", profile)
{
    m_lapDistance = dynamic_cast<CVxlFloatEdit*>(FindControl("LapDistEdit"));
    m_units = dynamic_cast<CVxlStatic*>(FindControl("LapDistUnitsLabel"));
}

// The suffix, such as " (m)", labels the lap distance edit as well as the length column. The old
// columns are removed first, so the method can run again without doubling them.
void CLapStretchDialog::BuildColumns(const tstring& suffix)
{
    if (m_units) m_units->SetLabel(suffix.c_str());
    CVxlListView* list = GetList();
    if (!list) return;
    CVxlListViewColumns* columns = list->GetColumns();
    columns->BeginUpdate();
    columns->RemoveAllColumns();
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(L"Lap Name", CVxlListViewColumn::kFitHeader, 0));
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(L"Actual Length" + suffix, CVxlListViewColumn::kFitHeader, 0));
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(L"% Stretch", CVxlListViewColumn::kFitHeader, 0));
    columns->EndUpdate();
}

// The attachment may be absent or of another type; the cast then gives null and the list stays
// empty. The percentage is worked out from the unconverted lengths, which is fine because a ratio
// does not depend on the unit. With a track of 5000 and a measured lap of 4950 it is 50 * 100 /
// 4950, shown as "1.01"; a lap measured longer than the track gives a negative figure. Laps that
// were not stretched show the reason instead, and the last text serves any status not tested
// before it.
void CLapStretchDialog::FillRows(CChannel* distance)
{
    const auto* record = dynamic_cast<const CCircuitStretchInfo*>(distance->GetAttachment());
    if (!record) return;
    IUnit* unit = DisplayUnit(distance);
    const int decimals = Decimals(distance);
    if (m_lapDistance) {
        m_lapDistance->SetDecimalPlaces(1);
        m_lapDistance->SetValue(Shown(unit, record->GetTrackLength()));
    }
    const float track = record->GetTrackLength();
    for (const CCircuitStretchInfo::Lap& lap : record->GetLaps()) {
        tstring stretch;
        if (lap.stretched)
            stretch = FormatString(L"%.2f", (track - lap.measuredLength) * 100.0 / lap.measuredLength);
        else if (lap.status == CCircuitStretchInfo::kStretchingOff)
            stretch = L"Lap stretching disabled";
        else if (lap.status == CCircuitStretchInfo::kUntrusted)
            stretch = L"Untrusted lap";
        else
            stretch = L"Stretch exceeded percent limit";
        AddRow({lap.name, FormatString(L"%.*f", decimals, Shown(unit, lap.measuredLength)), stretch});
    }
}

// ---- splits ----

CSplitStretchDialog::CSplitStretchDialog(CSessionChannelProfile* profile)
    : CStretchReportDialog(L"splitstretchdlg.ui", "SplitStretchDialog", IDS_BUILTIN_SPLIT_STRETCH_CAPTION, "SplitList", profile)
{
}

// Four length columns carry the unit and the percentage does not. FillRows passes its five cells
// in this same order.
void CSplitStretchDialog::BuildColumns(const tstring& suffix)
{
    CVxlListView* list = GetList();
    if (!list) return;
    CVxlListViewColumns* columns = list->GetColumns();
    columns->BeginUpdate();
    columns->RemoveAllColumns();
    for (const wchar_t* title : {L"Split Start", L"Split End", L"Split Len", L"Calc Len"})
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(title + suffix, CVxlListViewColumn::kFitHeader, 0));
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(L"% Stretch", CVxlListViewColumn::kFitHeader, 0));
    columns->EndUpdate();
}

// Start, end and measured length are converted first, and the percentage is taken from the
// converted values. For a split from 0 to 200 that measured 196 it is 4 * 100 / 196, shown as
// "2.0".
void CSplitStretchDialog::FillRows(CChannel* distance)
{
    const auto* record = dynamic_cast<const CDragStretchInfo*>(distance->GetAttachment());
    if (!record) return;
    IUnit* unit = DisplayUnit(distance);
    const int decimals = Decimals(distance);
    for (const CDragStretchInfo::Split& split : record->GetSplits()) {
        const float start = Shown(unit, split.startDistance);
        const float end = Shown(unit, split.endDistance);
        const float measured = Shown(unit, split.measuredLength);
        // A split that measured nothing was left as it was.
        tstring stretch = L"Split stretching disabled";
        // The test for zero also keeps the division below from running on an empty measurement;
        // such a split keeps the default text.
        if (record->GetAligned() && measured != 0.0f)
            stretch = FormatString(L"%.1f", (end - start - measured) * 100.0 / measured);
        AddRow({FormatString(L"%.1f", start), FormatString(L"%.1f", end), FormatString(L"%.1f", end - start),
                FormatString(L"%.*f", decimals, measured), stretch});
    }
}
