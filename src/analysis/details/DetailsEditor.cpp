/*
 * Moves named log details between a data source's details layer and the controls of an editor
 * page. Each Load method looks a detail up by name, shows its text in a control and offers that
 * control for the focus; the Save method of the same kind writes the content back. The wanted
 * focus runs through shared state: a load whose name matches m_focusDetail sets m_focusField, and
 * TakeFocusField hands that window over once. Date pickers also rely on m_loadedTimes, filled by
 * LoadDateTime and read by SaveDateTime to tell an untouched picker from a changed one.
 */
#include "analysis/details/DetailsEditor.h"

#include <commctrl.h>
#include <oleauto.h>

#include <cwchar>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlDateTime.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/units/UnitCombo.h"

namespace {

// Null when there is no source or the source has no profile, so callers test the result before
// they look up a unit or quantity.
IQuantityMgr* QuantitiesOf(CDataSource* source)
{
    CChannelProfile* profile = source ? source->GetProfile() : nullptr;
    return profile ? profile->GetQuantityMgr() : nullptr;
}

// Compares down to the second; milliseconds and the day of the week are left out.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

} // namespace

// Trailing text is accepted: "12.5 kg" gives 12.5 and true. With "abc" or an empty string wcstod
// consumes nothing, so end stays at start and the result is false with value 0.
bool ReadLeadingNumber(const tstring& text, double& value)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    value = std::wcstod(start, &end);
    return end != start;
}

// Both members are cleared, so a second call gives null and later loads no longer match the old
// detail name.
HWND CDetailsEditor::TakeFocusField()
{
    HWND field = m_focusField;
    m_focusField = nullptr;
    m_focusDetail.clear();
    return field;
}

// Null covers three cases alike: no source, no channel of that name, or a channel that is not a
// detail channel.
CDetailChannel* CDetailsEditor::FindDetail(const tstring& name) const
{
    if (!m_source) return nullptr;
    CQualifiedName id;
    id.SetW(name);
    return dynamic_cast<CDetailChannel*>(m_source->GetDetailsLayer()->FindChannel(id));
}

// The comparison ignores case and converts the UTF-8 m_focusDetail first. A null window is never
// stored, and a later match replaces an earlier one.
void CDetailsEditor::OfferFocus(const tstring& name, HWND field)
{
    if (field && !m_focusDetail.empty() && _wcsicmp(FromUtf8(m_focusDetail).c_str(), name.c_str()) == 0)
        m_focusField = field;
}

bool CDetailsEditor::SetStringDetail(const tstring& name, const tstring& value)
{
    return m_source && m_source->GetDetailsLayer()->SetStringDetail(name, value, true);
}

void CDetailsEditor::ShowValue(const tstring& name, CVxlStatic* value)
{
    if (!value) return;
    tstring text;
    // A missing detail leaves the text empty, which clears what the label showed for an earlier
    // log.
    if (CDetailChannel* detail = FindDetail(name)) detail->FormatValue(text);
    value->SetLabel(text.c_str());
}

void CDetailsEditor::LoadText(const tstring& name, CVxlEdit* edit)
{
    if (!edit) return;
    tstring text;
    if (CDetailChannel* detail = FindDetail(name)) detail->FormatValue(text);
    edit->SetText(text);
    OfferFocus(name, edit->GetHwnd());
    // Selecting everything lets typing replace the old value. The null test keeps an edit without
    // a window from matching an unset m_focusField.
    if (m_focusField && m_focusField == edit->GetHwnd()) edit->SetSel(0, -1, true);
}

void CDetailsEditor::SaveText(const tstring& name, CVxlEdit* edit)
{
    if (edit) SetStringDetail(name, edit->GetText());
}

void CDetailsEditor::LoadComboText(const tstring& name, CVxlComboBox* combo)
{
    if (!combo) return;
    tstring text;
    if (CDetailChannel* detail = FindDetail(name)) detail->FormatValue(text);
    if (!text.empty()) {
        // A value outside the offered choices is added first, so that SelectString has an entry to
        // find.
        if (!combo->HasItem(text)) combo->AddItem(text, nullptr);
        combo->SelectString(text);
    } else if (combo->GetHwnd()) {
        // The log has none: the edit part is left empty, not the last log's.
        combo->SetCurSel(-1);
        ::SetWindowTextW(combo->GetHwnd(), L"");
    }
    OfferFocus(name, combo->GetHwnd());
    if (m_focusField && m_focusField == combo->GetHwnd()) combo->SetEditSel(-1, -1);
}

void CDetailsEditor::SaveComboText(const tstring& name, CVxlComboBox* combo)
{
    if (combo) SetStringDetail(name, combo->GetText());
}

void CDetailsEditor::SetQuantity(CUnitCombo* units, const char* symbol)
{
    IQuantityMgr* quantities = QuantitiesOf(m_source);
    if (units) units->SetQuantity(quantities ? quantities->FindQuantity(symbol) : nullptr);
}

// A detail stored as something other than a numeric channel counts as missing: the edit is emptied
// and the unit falls back to defaultUnit, or to an empty name if that is null.
void CDetailsEditor::LoadNumber(const tstring& name, CVxlEdit* edit, CUnitCombo* units, const char* defaultUnit)
{
    IQuantityMgr* quantities = QuantitiesOf(m_source);
    auto* detail = dynamic_cast<CNumericDetailChannel*>(FindDetail(name));
    tstring text;
    if (detail) detail->GetValueText(text);
    if (edit) edit->SetText(text);
    if (units && quantities) {
        const std::string unit = detail ? detail->GetUnitName() : std::string(defaultUnit ? defaultUnit : "");
        units->SetUnit(quantities->FindUnit(unit));
    }
    if (edit) {
        OfferFocus(name, edit->GetHwnd());
        if (m_focusField && m_focusField == edit->GetHwnd()) edit->SetSel(0, -1, true);
    }
}

// The text decides between three outcomes. A leading number is stored as a float with the chosen
// unit's symbol, so "12.5 kg" stores 12.5 in the combo's unit; an empty edit removes the detail;
// other text, such as "abc" or blanks, leaves the detail as it was.
void CDetailsEditor::SaveNumber(const tstring& name, CVxlEdit* edit, CUnitCombo* units)
{
    if (!edit || !m_source) return;
    std::string unitName;
    if (IUnit* unit = units ? units->GetUnit() : nullptr) unitName = unit->GetSymbol();
    const tstring text = edit->GetText();
    double value = 0;
    if (ReadLeadingNumber(text, value))
        m_source->GetDetailsLayer()->SetNumericDetail(name, static_cast<float>(value), unitName, true);
    else if (text.empty())
        m_source->GetDetailsLayer()->RemoveDetail(name);
}

void CDetailsEditor::LoadDateTime(const tstring& name, CVxlDateTime* control, bool timeOnly)
{
    if (!control || !control->GetHwnd()) return;
    LoadedTime& loaded = m_loadedTimes[control];
    // The entry is reused for each load of this picker, so it is reset lest existed carry over
    // from the previous log.
    loaded = LoadedTime{};
    if (CDetailChannel* detail = FindDetail(name)) {
        tstring text;
        detail->FormatValue(text);
        DATE date = 0;
        SYSTEMTIME time{};
        const ULONG flags = timeOnly ? VAR_TIMEVALUEONLY : VAR_DATEVALUEONLY;
        // The text is read by the user's locale, the one SaveDateTime writes in. If it cannot be
        // parsed, existed stays false, as though the log had no such detail.
        if (SUCCEEDED(::VarDateFromStr(const_cast<OLECHAR*>(text.c_str()), LOCALE_USER_DEFAULT, flags, &date)) &&
            ::VariantTimeToSystemTime(date, &time)) {
            if (timeOnly) {
                // A time alone reads as 30 December 1899, which the picker
                // refuses; its date part is not shown anyway.
                SYSTEMTIME today{};
                ::GetLocalTime(&today);
                time.wYear = today.wYear;
                time.wMonth = today.wMonth;
                time.wDay = today.wDay;
                time.wDayOfWeek = today.wDayOfWeek;
            }
            control->SetSystemTime(GDT_VALID, &time);
            loaded.existed = true;
        }
    }
    // Read back from the picker even when nothing was set, because SaveDateTime compares against
    // what the control showed after loading.
    control->GetSystemTime(&loaded.time);
    OfferFocus(name, control->GetHwnd());
}

void CDetailsEditor::SaveDateTime(const tstring& name, CVxlDateTime* control, bool timeOnly)
{
    if (!control || !control->GetHwnd()) return;
    SYSTEMTIME time{};
    // A picker without a valid date leaves the detail unchanged rather than removing it.
    if (control->GetSystemTime(&time) != GDT_VALID) return;
    const auto found = m_loadedTimes.find(control);
    // A picker shows some date even for a log that has none. If it showed 4 March at load and
    // still does, nothing is written; once the user picks 5 March, the detail is created.
    if (found != m_loadedTimes.end() && !found->second.existed && SameTime(found->second.time, time)) return;
    wchar_t text[32] = {};
    // Times are written without seconds, so 14:05:37 is stored as hours and minutes only.
    const int written = timeOnly ? ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 32)
                                 : ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 32);
    // Both formatting calls return 0 on failure, and the old detail is then kept.
    if (written > 0) SetStringDetail(name, text);
}
